// The editor window's model: the line buffer, the text for the owner,
// painting, scrolling and the caret.
#include "environment/editor/EditorWindow.h"

#include <algorithm>

#include "platform/raster/ColorBitmap.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/FontLibrary.h"
#include "environment/MainWindow.h"
#include "platform/system/Beep.h"
#include "platform/window/LogoApplication.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

constexpr std::uint32_t kEditorStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL;
constexpr int kCaretWidth = 2;
constexpr raster::ColorRef kPrimitiveColor = raster::Rgb(0, 128, 128);

// The editor that had the focus last.
WindowId lastFocusedEditor = 0;

}  // namespace

// Delegates to the protected constructor with scroll bars on, so both kinds of editor share one
// set-up path.
TEditorWindow::TEditorWindow(Window* parent, std::string title, Rect rect, int skipLines, EditorOptions options)
    : TEditorWindow(parent, std::move(title), kEditorStyle, rect, skipLines, std::move(options), true) {}

// Members are initialized in the order the class declares them. options_ comes first, so the later
// initializers must read options_ and not the parameter, which has been moved from by then. A
// negative skipLines counts as 0.
TEditorWindow::TEditorWindow(Window* parent, std::string title, std::uint32_t style, Rect rect, int skipLines,
                             EditorOptions options, bool scrollBars)
    : TOwnerWindow(parent, std::move(title), style, rect),
      options_(std::move(options)),
      hasScrollBars_(scrollBars),
      autoIndent_(options_.autoIndent),
      highlight_(options_.highlight),
      store_(std::make_unique<TTextStore>(options_.storeLimit)),
      skipLines_(std::max(skipLines, 0)) {
  // A new editor holds one empty line with its line break, so that every
  // edit finds the text ending in CR LF.
  store_->EnsureFinalLineBreak();
  marginX_ = marginY_ = hasScrollBars_ ? 3 : 1;
  // Needs options_.fonts, and runs before any size is known; OnSize later divides by the cell it
  // sets.
  MeasureFont();
}

// Forgetting the id here keeps ActiveEditor from looking up an editor that is gone.
TEditorWindow::~TEditorWindow() {
  alive_ = false;
  if (lastFocusedEditor == Id()) lastFocusedEditor = 0;
}

// The table is built once, on the first call, with the owner window's table as its parent. A
// handler that still needs the base behaviour must call Inherited itself, as OnDestroy does.
const MessageTable& TEditorWindow::Table() {
  static const MessageTable table = MessageTable::Of<TEditorWindow>(
      &TOwnerWindow::Table(), {{WM_SETFOCUS, &TEditorWindow::OnSetFocus},
                               {WM_KILLFOCUS, &TEditorWindow::OnKillFocus},
                               {WM_SIZE, &TEditorWindow::OnSize},
                               {WM_GETMINMAXINFO, &TEditorWindow::OnGetMinMaxInfo},
                               {WM_VSCROLL, &TEditorWindow::OnVScroll},
                               {WM_HSCROLL, &TEditorWindow::OnHScroll},
                               {WM_SETCURSOR, &TEditorWindow::OnSetCursor},
                               {WM_KEYDOWN, &TEditorWindow::OnKeyDown},
                               {WM_CHAR, &TEditorWindow::OnChar},
                               {WM_LBUTTONDOWN, &TEditorWindow::OnLButtonDown},
                               {WM_MOUSEMOVE, &TEditorWindow::OnMouseMove},
                               {WM_LBUTTONUP, &TEditorWindow::OnLButtonUp},
                               {WM_LBUTTONDBLCLK, &TEditorWindow::OnLButtonDblClk},
                               {WM_RBUTTONDOWN, &TEditorWindow::OnRButtonDown},
                               {WM_TIMER, &TEditorWindow::OnTimer},
                               {WM_COMMAND, &TEditorWindow::OnCommand},
                               {WM_INITMENU, &TEditorWindow::OnInitMenu},
                               {WM_TYPETEXT, &TEditorWindow::OnTypeText},
                               {WM_DESTROY, &TEditorWindow::OnDestroy}});
  return table;
}

WindowClass TEditorWindow::GetWindowClass() const {
  WindowClass c;
  c.name = "LogoProcWindow";
  c.background = std::nullopt;  // Paint covers every pixel
  // Asks for double-click messages, which the WM_LBUTTONDBLCLK entry of the table depends on.
  c.doubleClicks = true;
  c.cursor = Qt::IBeamCursor;
  return c;
}

// Takes the cell from the stock fixed font. The width of 'M' stands for every column, so column
// arithmetic holds only for fixed-pitch text. Without fonts the cell stays 8 by 15. Both sizes are
// kept at 1 or more because OnSize divides by them.
void TEditorWindow::MeasureFont() {
  if (options_.fonts == nullptr) return;
  font_ = options_.fonts->Stock(raster::StockFont::SystemFixed);
  if (font_.IsNull()) return;  // no fonts without a GUI: the default cell
  const raster::TextMetrics& tm = font_.Metrics();
  charWidth_ = std::max(1, font_.Advance('M'));
  lineHeight_ = std::max(1, tm.height + tm.externalLeading);
}

// Puts caret and view at the first line and loads it, whatever text was stored before the window
// existed; the skipped lines are applied by ResetCaret alone. Load comes before OnSize because the
// scroll limits also look at the line buffer.
void TEditorWindow::SetupWindow() {
  TOwnerWindow::SetupWindow();
  scrollX_ = topRow_ = 0;
  curLinePos_ = 1;
  caretRow_ = caretCol_ = desiredCol_ = 0;
  Load();
  // OnSize is called directly with a made-up message, so that the text rectangle, the limits and
  // the scroll bars are set without waiting for a real WM_SIZE.
  Message size{WM_SIZE, SIZE_RESTORED, 0};
  OnSize(size);
}

void TEditorWindow::ReportEditorError(int errorNumber) {
  // Set before the hook runs, so the flag already stands while the hook shows its error.
  cancelTracking_ = true;
  if (options_.reportError) {
    options_.reportError(*this, errorNumber);
  } else {
    MessageBeep(0);
  }
}

// ---- the line buffer ----

bool TEditorWindow::Commit() {
  // After AppendText the current position may lie at the end of the text,
  // where an empty buffer stands for no line at all.
  if (curLinePos_ >= store_->End() && lineBuffer_.empty()) return true;
  // An unchanged line is not written again. Equal text alone is not enough: a CR must also follow
  // it in the store, otherwise the line goes through ReplaceLine.
  if (curLinePos_ < store_->End() && store_->LineAt(curLinePos_) == lineBuffer_ &&
      store_->At(curLinePos_ + static_cast<int>(lineBuffer_.size())) == '\r') {
    return true;
  }
  if (store_->ReplaceLine(curLinePos_, lineBuffer_)) return true;
  ReportEditorError(kErrEditorNoRoom);
  return false;
}

// Overwrites the buffer, so edits not yet committed are lost; callers that leave an edited line
// must Commit first.
void TEditorWindow::Load() { lineBuffer_ = std::string(store_->LineAt(curLinePos_)); }

// Starts from the nearer end. With the caret in row 10, row 3 is found from the start (3 < 7),
// while row 8 is reached by two steps back from the current line. The walk stops early when the
// store has no further line, so a row past the end gives the last position reached.
int TEditorWindow::PositionOfRow(int row) {
  if (row < std::abs(row - caretRow_)) return store_->LinePos(row);
  int pos = curLinePos_;
  for (int r = caretRow_; r > row && store_->PrevLine(pos); --r) {
  }
  for (int r = caretRow_; r < row && store_->NextLine(pos); ++r) {
  }
  return pos;
}

// Staying on the same row neither commits nor reloads, so the buffer keeps its edits. When the
// commit fails, position, row and buffer are all left as they were, and the user stays on the line
// that did not fit.
bool TEditorWindow::GoToRow(int row) {
  row = std::clamp(row, 0, LineCount() - 1);
  if (row == caretRow_) return true;
  if (!Commit()) return false;
  curLinePos_ = PositionOfRow(row);
  caretRow_ = row;
  Load();
  return true;
}

// Reloads the buffer without committing, so the store must already hold the wanted text.
// desiredCol_ is left to the caller.
void TEditorWindow::SetCaretPos(int pos) {
  pos = std::clamp(pos, 1, store_->End());
  curLinePos_ = store_->LineStart(pos);
  caretRow_ = store_->LineIndexOf(curLinePos_);
  Load();
  // A position inside the line break is pulled back to the line's end: in a line that starts at 11
  // with 5 characters, position 17 (the LF) would be column 6 and becomes 5.
  caretCol_ = std::clamp(pos - curLinePos_, 0, static_cast<int>(lineBuffer_.size()));
}

// For the caret's row [pos] is ignored, since the store's copy may be out of date. The answer is a
// view, not a copy, so it must not be kept across an edit, a Load or a Commit.
std::string_view TEditorWindow::RowText(int row, int pos) {
  if (row == caretRow_) return lineBuffer_;
  return store_->LineAt(pos);
}

// ---- the text, for the owner ----

bool TEditorWindow::ClearText() {
  // The snapshot belongs to the text that is being thrown away, so undo must not outlive it.
  undo_.Clear();
  store_ = std::make_unique<TTextStore>(options_.storeLimit);
  lineBuffer_.clear();
  // Clearing counts as a change; an owner that refills the text and wants it unmodified calls
  // ClearModified afterwards.
  modified_ = true;
  hasSelection_ = false;
  undoGroup_ = 0;
  curLinePos_ = 1;
  caretRow_ = caretCol_ = desiredCol_ = 0;
  return true;
}

// Writes straight to the store and leaves the line buffer alone, so it expects the empty buffer
// that ClearText leaves. After the last call ResetCaret brings current line, caret and buffer back
// into step.
bool TEditorWindow::AppendText(std::string_view text) {
  if (!store_->InsertText(curLinePos_, text)) {
    ReportEditorError(kErrEditorNoRoom);
    return false;
  }
  // Advances by the length after line breaks are normalized, which can differ from the length of
  // [text]; using the raw length would put the next piece in the wrong place.
  curLinePos_ += static_cast<int>(NormalizeLineBreaks(text).size());
  return true;
}

bool TEditorWindow::EnsureFinalLineBreak() {
  if (!Commit()) return false;
  if (store_->EnsureFinalLineBreak()) return true;
  ReportEditorError(kErrEditorNoRoom);
  return false;
}

void TEditorWindow::ResetCaret() {
  curLinePos_ = 1;
  caretCol_ = caretRow_ = desiredCol_ = 0;
  // caretRow_ counts only the steps that succeeded, so a text shorter than skipLines_ leaves the
  // caret on its last line.
  for (int i = 0; i < skipLines_ && store_->NextLine(curLinePos_); ++i) ++caretRow_;
  // Without scroll bars the view starts at the first line after the skipped ones, which keeps
  // those out of sight.
  if (!hasScrollBars_) topRow_ = skipLines_;
  Load();
  if (IsCreated()) {
    ScrollToCaret();
    RepaintAll();
  }
}

int TEditorWindow::LineCount() { return store_->LineCount(); }

int TEditorWindow::LineStartPos(int row) {
  // Offsets count in the store, so the current line is written back first.
  Commit();
  // Store positions start at 1 and the owner's offsets at 0, hence the difference of one, which
  // CopyRange adds back.
  return PositionOfRow(row) - 1;
}

// The caret's row is measured in the buffer, because the store does not know its uncommitted
// edits.
int TEditorWindow::LineLengthOf(int row) {
  if (row == caretRow_) return static_cast<int>(lineBuffer_.size());
  return store_->LineLengthAt(PositionOfRow(row));
}

std::string TEditorWindow::CopyRange(int from, int to) {
  if (!Commit()) return {};
  return store_->CopyOut(from + 1, to + 1);
}

// An empty answer can also mean that the commit failed; that error has been reported by then.
std::string TEditorWindow::WholeText() {
  if (!Commit()) return {};
  return std::string(store_->Text());
}

// ---- scrolling ----

void TEditorWindow::ComputeLimits() {
  // The current line may have grown in the buffer beyond what the store has recorded, so both
  // lengths count.
  const int longest = std::max(store_->MaxLineLength(), static_cast<int>(lineBuffer_.size()));
  maxScrollX_ = std::max(0, longest - clientCols_);
  maxScrollY_ = std::max(0, LineCount() - clientRows_);
}

void TEditorWindow::UpdateScrollBars() {
  if (!hasScrollBars_ || !IsCreated()) return;
  // The range is never empty, so the bars never vanish.
  SetScrollRange(ScrollBar::Horizontal, 0, std::max(1, maxScrollX_));
  SetScrollPos(ScrollBar::Horizontal, scrollX_);
  SetScrollRange(ScrollBar::Vertical, 0, std::max(1, maxScrollY_));
  SetScrollPos(ScrollBar::Vertical, topRow_);
}

// Compares the old limits with the new ones so that typing within the same limits does not touch
// the bars.
void TEditorWindow::RefreshLimits() {
  const int oldX = maxScrollX_, oldY = maxScrollY_;
  ComputeLimits();
  if (oldX != maxScrollX_ || oldY != maxScrollY_) UpdateScrollBars();
}

// Moves the existing pixels and repaints what is uncovered. The target is clamped to the current
// limits, so a caller that needs to go further must raise them first, as ScrollToCaret does.
void TEditorWindow::ScrollTo(int column, int row) {
  if (!alive_) return;
  column = std::clamp(column, 0, maxScrollX_);
  row = std::clamp(row, 0, maxScrollY_);
  if (column == scrollX_ && row == topRow_) return;
  if (hasScrollBars_) {
    SetScrollPos(ScrollBar::Horizontal, column);
    SetScrollPos(ScrollBar::Vertical, row);
  }
  const bool dropShown = dropShown_;
  // The drop mark and the caret are taken off before the pixels move, otherwise they would be
  // carried along and left behind in the wrong place. Both are put back at the new position.
  if (dropShown) ToggleDropMark();
  HideCaret();
  // The shift is taken from the old position, so scrollX_ and topRow_ change only afterwards. From
  // row 10 to row 12 with a height of 15 it is 15 * (10 - 12) = -30, which moves the text up.
  if (IsCreated()) Scroll(charWidth_ * (scrollX_ - column), lineHeight_ * (topRow_ - row), textRect_);
  scrollX_ = column;
  topRow_ = row;
  // Must follow the new scrollX_ and topRow_, because painting places the rows by them.
  if (IsCreated()) Update();
  if (dropShown) ToggleDropMark();
  ShowCaret();
}

void TEditorWindow::ScrollToCaret() {
  // The smallest move that makes the caret visible. With 80 columns, scrollX_ 0 and the caret at
  // 100, this is max(21, 0) = 21; going back to column 10 gives max(-69, 10) = 10. A caret behind
  // the last character of the longest line needs one column more than ComputeLimits allows.
  const int column = std::max(caretCol_ - clientCols_ + 1, std::min(scrollX_, caretCol_));
  // A window below one row still shows the caret's row.
  const int row = std::max(caretRow_ - std::max(clientRows_, 1) + 1, std::min(topRow_, caretRow_));
  // Comes before the two limits are raised below, since recomputing them afterwards would undo
  // that.
  RefreshLimits();
  // The caret's own line may be longer than any the limits have seen yet.
  maxScrollX_ = std::max(maxScrollX_, column);
  maxScrollY_ = std::max(maxScrollY_, row);
  ScrollTo(column, row);
  PlaceCaret();
}

LResult TEditorWindow::OnSize(Message&) {
  const Rect c = ClientRect();
  // Only whole cells count: a client width of 646 with margins of 3 and a cell of 8 gives 640 / 8
  // = 80 columns.
  clientCols_ = std::max(0, (c.Width() - 2 * marginX_) / charWidth_);
  clientRows_ = std::max(0, (c.Height() - 2 * marginY_) / lineHeight_);
  // The bottom is cut to whole rows, with at least one; the right edge is not cut to whole
  // columns, so a part of a character may show there.
  textRect_ = Rect{c.left + marginX_, c.top + marginY_, std::max(c.left + marginX_, c.right - marginX_),
                   c.top + marginY_ + std::max(clientRows_, 1) * lineHeight_};
  // The image may be new: a caret it held is no longer known to be there.
  caretShown_.reset();
  ComputeLimits();
  scrollX_ = std::min(scrollX_, maxScrollX_);
  topRow_ = std::min(topRow_, maxScrollY_);
  UpdateScrollBars();
  Invalidate(std::nullopt, false);
  ScrollToCaret();
  ShowCaret();
  return 0;
}

// An editor without scroll bars (the box editor) cannot be dragged
// smaller than the smallest size its owner set; one with scroll bars has
// the default limits.
LResult TEditorWindow::OnGetMinMaxInfo(Message& m) {
  if (!hasScrollBars_) reinterpret_cast<MinMaxInfo*>(m.lParam)->minTrackSize = {minTrackWidth_, minTrackHeight_};
  return 0;
}

LResult TEditorWindow::OnHScroll(Message& m) {
  // With no target for the message the view stays where it is.
  if (const auto to = ScrollTarget(m.wParam, scrollX_, clientCols_ / 2, maxScrollX_)) ScrollTo(*to, topRow_);
  return 0;
}

LResult TEditorWindow::OnVScroll(Message& m) {
  if (const auto to = ScrollTarget(m.wParam, topRow_, std::max(1, clientRows_ - 1), maxScrollY_)) ScrollTo(scrollX_, *to);
  return 0;
}

// ---- painting ----

Point TEditorWindow::PointOf(int row, int column) const {
  return {charWidth_ * (column - scrollX_) + marginX_, lineHeight_ * (row - topRow_) + marginY_};
}

// Draws [count] rows, each into a bitmap one row high that is reused, then copies it to the
// surface. [pos] must be the store position of row topRow_ + screenRow, because the rows after it
// are found by stepping on from there.
void TEditorWindow::PaintRows(Surface& surface, const Rect& clip, int screenRow, int pos, int count) {
  const Rect area = clip.Intersect(surface.Bounds());
  if (area.IsEmpty()) return;
  const int width = surface.Width();
  const ColorRef window = GetSysColor(COLOR_WINDOW);
  const ColorRef text = GetSysColor(COLOR_WINDOWTEXT);
  auto bitmap = raster::ColorBitmap::Create(std::max(1, width), lineHeight_, window);
  if (!bitmap) return;
  auto shared = std::make_shared<raster::ColorBitmap>(std::move(*bitmap));
  raster::DeviceContext dc(shared);
  if (!font_.IsNull()) dc.SelectFont(font_);
  dc.SetBkMode(raster::BkMode::Opaque);
  dc.SetTextAlign(raster::kTaTop | raster::kTaLeft);
  const raster::Brush clear = raster::Brush::Solid(window);
  // A row's pixels go to the surface inside the text rectangle only, so the
  // margins keep the window colour.
  auto present = [&](int y) {
    const Rect rowRect = Rect{textRect_.left, y, textRect_.right, y + lineHeight_}.Intersect(area).Intersect(textRect_);
    PixelView view = surface.View();
    for (int py = rowRect.top; py < rowRect.bottom; ++py) {
      const std::uint32_t* source = shared->Row(py - y);
      std::uint32_t* target = view.pixels + static_cast<std::size_t>(py) * view.stride;
      for (int px = rowRect.left; px < rowRect.right; ++px) target[px] = PixelOf(source[px]);
    }
  };
  const bool selecting = hasSelection_;
  int row = topRow_ + screenRow;
  // The caret's row is drawn even when its position is at the end of the store, since its text
  // comes from the buffer. Rows after the last line are still cleared and copied, which erases
  // what stood there.
  bool more = pos < store_->End() || row == caretRow_;
  for (int i = 0; i < count; ++i, ++row) {
    const int y = marginY_ + (screenRow + i) * lineHeight_;
    if (y >= textRect_.bottom) break;
    dc.FillRect({0, 0, width, lineHeight_}, clear);
    if (more && y + lineHeight_ > area.top && y < area.bottom) {
      const std::string_view line = RowText(row, pos);
      // A line that ends left of the view has nothing to draw, and its row stays blank.
      if (static_cast<int>(line.size()) > scrollX_) {
        std::string mask;
        if (highlight_ && options_.isPrimitive) mask = PrimitiveMask(line, options_.isPrimitive);
        const std::vector<TextRun> runs =
            LineRuns(line, row, selecting ? &sel_ : nullptr, scrollX_, mask.empty() ? nullptr : &mask);
        for (const TextRun& run : runs) {
          // The bitmap is as wide as the surface, so x is the same in both and present can copy
          // column for column.
          const int x = (run.column - scrollX_) * charWidth_ + marginX_;
          if (run.kind == RunKind::Selected) {
            dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
            dc.SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
          } else {
            dc.SetTextColor(run.kind == RunKind::Primitive ? kPrimitiveColor : text);
            dc.SetBkColor(window);
          }
          const std::string_view part = line.substr(static_cast<std::size_t>(run.column),
                                                    static_cast<std::size_t>(run.length));
          // The cell of every character is filled, whatever the glyphs cover.
          dc.FillRect({x, 0, x + run.length * charWidth_, lineHeight_}, raster::Brush::Solid(dc.BkColor()));
          dc.TextOut(x, 0, part);
        }
      }
    }
    present(y);
    // Steps on for rows outside the clip too, otherwise the rows after them would show the wrong
    // lines.
    if (more && !store_->NextLine(pos)) more = false;
  }
}

void TEditorWindow::Paint(PaintContext& pc) {
  // Hidden before any pixel is drawn: inverting the caret's place after the repaint would leave a
  // false bar there instead of removing one.
  HideCaret();
  Surface& s = pc.surface;
  const Rect clip = pc.rect.Intersect(s.Bounds());
  // The margins and the strip below the last whole row.
  const ColorRef window = GetSysColor(COLOR_WINDOW);
  const Rect c = ClientRect();
  for (const Rect& r : {Rect{c.left, c.top, c.right, textRect_.top}, Rect{c.left, textRect_.top, textRect_.left, c.bottom},
                        Rect{textRect_.right, textRect_.top, c.right, c.bottom},
                        Rect{textRect_.left, textRect_.bottom, textRect_.right, c.bottom}}) {
    const Rect part = r.Intersect(clip);
    if (!part.IsEmpty()) s.Fill(part, window);
  }
  PaintRows(s, clip, 0, PositionOfRow(topRow_), clientRows_);
  ShowCaret();
}

// Paints at once into the backing image and presents the strip, without invalidating. Rows past
// the text rectangle are cut off.
void TEditorWindow::PaintLines(int screenRow, int pos, int count) {
  if (!IsCreated() || count <= 0) return;
  HideCaret();
  const Rect r{0, marginY_ + screenRow * lineHeight_, ClientRect().right,
               std::min(textRect_.bottom, marginY_ + (screenRow + count) * lineHeight_)};
  PaintRows(Backing(), r, screenRow, pos, count);
  Present(r);
  ShowCaret();
}

// A positive [n] repaints n rows from the caret's row down; zero or a negative one repaints the
// caret's row and up to -n rows above it. With n = -2 and the caret in screen row 1, only one row
// lies above, so two rows are painted from screen row 0.
void TEditorWindow::RepaintFromCaret(int n) {
  RefreshLimits();
  HideCaret();
  const int caretScreenRow = caretRow_ - topRow_;
  if (n > 0) {
    PaintLines(caretScreenRow, curLinePos_, n);
  } else {
    const int above = std::min(-n, std::max(caretScreenRow, 0));
    PaintLines(caretScreenRow - above, PositionOfRow(caretRow_ - above), above + 1);
  }
  ShowCaret();
  ScrollToCaret();
}

void TEditorWindow::RepaintAll() {
  // The limits are kept up to date even before the window is created.
  RefreshLimits();
  if (!IsCreated()) return;
  Invalidate(std::nullopt, false);
  Update();
}

// Takes text rows and keeps the visible ones: with topRow_ 10 and 20 rows shown, rows 5 to 12
// become 10 to 12, that is three rows from screen row 0.
void TEditorWindow::RepaintRows(int firstRow, int lastRow) {
  const int first = std::max(firstRow, topRow_);
  const int last = std::min(lastRow, topRow_ + clientRows_ - 1);
  if (first > last) return;
  PaintLines(first - topRow_, PositionOfRow(first), last - first + 1);
}

// [n] is a screen row. It and the rows below move down one line; the caret is hidden so that its
// inverted pixels do not move with them.
void TEditorWindow::OpenRowBelow(int n) {
  if (!IsCreated()) return;
  const Rect part{textRect_.left, textRect_.top + n * lineHeight_, textRect_.right, textRect_.bottom};
  HideCaret();
  if (!part.IsEmpty() && part.top < part.bottom) Scroll(0, lineHeight_, part);
  // Painting reads the buffer and the store as they are at this moment.
  Update();
  ShowCaret();
}

// The reverse of OpenRowBelow: the rows below screen row [n] move up over it, and the last row is
// the one left to repaint.
void TEditorWindow::CloseRowBelow(int n) {
  if (!IsCreated()) return;
  const Rect part{textRect_.left, textRect_.top + n * lineHeight_, textRect_.right, textRect_.bottom};
  HideCaret();
  if (!part.IsEmpty() && part.top < part.bottom) Scroll(0, -lineHeight_, part);
  Update();
  ShowCaret();
}

// ---- the selection ----

void TEditorWindow::UpdateSelection(bool extend) {
  const bool had = hasSelection_;
  const EditorSelection old = sel_;
  if (extend) {
    if (!hasSelection_) {
      // The anchor is set only when a selection begins; later extensions keep it, so the selection
      // can turn round. With the anchor at (2, 5), a caret at (1, 3) selects (1, 3) to (2, 5), and
      // moving it to (3, 0) selects (2, 5) to (3, 0).
      sel_.anchorRow = savedRow_;
      sel_.anchorCol = savedCol_;
    }
    if (CaretBefore(sel_.anchorRow, sel_.anchorCol, caretRow_, caretCol_)) {
      sel_.startRow = sel_.anchorRow, sel_.startCol = sel_.anchorCol;
      sel_.endRow = caretRow_, sel_.endCol = caretCol_;
      hasSelection_ = true;
    } else if (CaretBefore(caretRow_, caretCol_, sel_.anchorRow, sel_.anchorCol)) {
      sel_.startRow = caretRow_, sel_.startCol = caretCol_;
      sel_.endRow = sel_.anchorRow, sel_.endCol = sel_.anchorCol;
      hasSelection_ = true;
    } else {
      // Back on the anchor there is nothing between the two ends, and an empty selection counts as
      // none.
      hasSelection_ = false;
    }
  } else {
    hasSelection_ = false;
  }
  // Only the rows whose drawing changed are painted again.
  if (had && hasSelection_) {
    // Covers the old and the new range, because rows that left the selection must lose their
    // highlight too.
    RepaintRows(std::min(old.startRow, sel_.startRow), std::max(old.endRow, sel_.endRow));
  } else if (hasSelection_) {
    RepaintRows(sel_.startRow, sel_.endRow);
  } else if (had) {
    RepaintRows(old.startRow, old.endRow);
  }
}

void TEditorWindow::NoSelection() {
  if (hasSelection_) UpdateSelection(false);
}

void TEditorWindow::SelectRange(int from, int to) {
  // The positions refer to the store, and SetCaretPos reloads the buffer, so pending edits must be
  // written first.
  if (!Commit()) return;
  from = std::clamp(from, 1, store_->End());
  const int anchorLine = store_->LineStart(from);
  savedRow_ = store_->LineIndexOf(anchorLine);
  savedCol_ = from - anchorLine;
  SetCaretPos(to);
  // Dropping the old selection makes the extension below take its anchor from [from]. When [to]
  // lies before [from] the caret ends up at the start; when they are equal nothing is selected.
  hasSelection_ = false;
  UpdateSelection(false);
  UpdateSelection(true);
  ScrollToCaret();
  RepaintAll();
  desiredCol_ = caretCol_;
}

// ---- the caret ----

std::optional<Rect> TEditorWindow::CaretRect() const {
  // No caret without focus, after the window's end, or when its cell is scrolled out of the text
  // rectangle.
  if (!focused_ || !alive_ || !IsCreated()) return std::nullopt;
  const Point p = PointOf(caretRow_, caretCol_);
  Rect r = Rect::FromSize(p.x, p.y, kCaretWidth, lineHeight_).Intersect(textRect_);
  if (r.IsEmpty()) return std::nullopt;
  return r;
}

void TEditorWindow::HideCaret() {
  if (!caretShown_) return;
  // Uses the rectangle that was drawn, not the caret's present place, which may have changed
  // since.
  const Rect r = *caretShown_;
  caretShown_.reset();
  Surface& s = Backing();
  const Rect area = r.Intersect(s.Bounds());
  PixelView view = s.View();
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      std::uint32_t& p = view.pixels[static_cast<std::size_t>(y) * view.stride + x];
      // Inverting twice gives the old colour back: 0xFFFFFFFF becomes 0xFF000000 and then
      // 0xFFFFFFFF again. The top byte is kept at FF both times.
      p = 0xFF000000u | (~p & 0x00FFFFFFu);
    }
  }
  Present(area);
}

void TEditorWindow::ShowCaret() {
  // A second inversion would erase the caret, so nested hide and show pairs rely on this test.
  if (caretShown_) return;
  const std::optional<Rect> r = CaretRect();
  if (!r) return;
  // A paint is pending over the caret's place: it shows the caret itself.
  if (!InvalidRect().Intersect(*r).IsEmpty()) return;
  caretShown_ = r;
  Surface& s = Backing();
  const Rect area = r->Intersect(s.Bounds());
  PixelView view = s.View();
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      std::uint32_t& p = view.pixels[static_cast<std::size_t>(y) * view.stride + x];
      p = 0xFF000000u | (~p & 0x00FFFFFFu);
    }
  }
  Present(area);
}

void TEditorWindow::PlaceCaret() {
  // Nothing to do when the caret already stands in its place, or when none is shown and none is
  // due.
  if (CaretRect() == caretShown_) return;
  HideCaret();
  ShowCaret();
}

// The editor is remembered by id and looked up each time, so no pointer to a closed window is
// held. A target that is not an editor gives nullptr.
TEditorWindow* ActiveEditor() { return dynamic_cast<TEditorWindow*>(MessageTarget::FromId(lastFocusedEditor)); }

const AcceleratorTable* TEditorWindow::KeyTable() const {
  const TMainWindow* main = TMainWindow::Instance();
  return main != nullptr ? main->CurrentAccelerators() : nullptr;
}

LResult TEditorWindow::OnSetFocus(Message&) {
  // Must be set before ShowCaret, since CaretRect answers nothing without the focus.
  focused_ = true;
  lastFocusedEditor = Id();
  if (TLogoApplication* app = Application()) app->SetAcceleratorTarget(this, KeyTable());
  ShowCaret();
  return 0;
}

// lastFocusedEditor stays as it is, so ActiveEditor still finds this window while another one has
// the focus.
LResult TEditorWindow::OnKillFocus(Message&) {
  HideCaret();
  focused_ = false;
  return 0;
}

LResult TEditorWindow::OnDestroy(Message& m) {
  // Cleared first, so that scrolling and caret drawing stop before the timer and the mouse capture
  // are given up and the base class ends the window.
  alive_ = false;
  KillTimer(1);
  if (Window::Capture() == this) ReleaseCapture();
  return Inherited(TOwnerWindow::Table(), m);
}

}  // namespace kestrawn::environment
