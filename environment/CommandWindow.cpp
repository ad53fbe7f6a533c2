// The command window.
#include "environment/CommandWindow.h"

#include <algorithm>

#include "environment/CommandKeys.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/StandardColors.h"
#include "platform/system/Beep.h"
#include "platform/system/MessageQueue.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Runs the console between the message loop and the interpreter. Key and mouse handlers only put
// words into the event queue, and ReadKey takes them out while it pumps messages, so input arrives
// inside the wait itself. Output goes the other way: a write changes the grid, the grid reports
// back through the observer methods, and these invalidate or scroll pixels that Paint later fills.
// The caret is drawn into the same image, so each path that moves or repaints pixels has to hide
// it first. After WM_DESTROY alive_ is false and waits end empty.
constexpr std::uint32_t kCommandWindowStyle =
    WS_CHILD | WS_VISIBLE | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL | WS_CLIPSIBLINGS;
constexpr int kCaretWidth = 2;

}  // namespace

TLogoTextWindow::TLogoTextWindow(Window* parent, std::string title, int visibleRows,
                                 const raster::FontLibrary& fonts, int marginWidth)
    : TPaletteWindow(parent, std::move(title), kCommandWindowStyle, Rect{}),
      grid_(1, 1) {
  // Must come first: the cell size it sets divides the screen size below. With the default 8 by 15
  // cell, a 1920 by 1080 screen and no margin give 240 columns and 72 rows.
  MeasureFont(fonts);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  grid_ = TextGrid(std::max(1, (screenWidth - marginWidth) / charWidth_), std::max(2, screenHeight / lineHeight_));
  grid_.SetObserver(this);
  // Just beyond the screen's right edge until the main window lays it out.
  Move(Rect::FromSize(screenWidth, 0, 10, HeightForRows(std::max(visibleRows, 0))), false);
  // Set again after the Move, because OnSize clears it: the next WM_SIZE then does not call the
  // resized hook either.
  skipRelayout_ = true;
}

// The grid is a member and outlives this body, so it is detached before the window it reports to
// is taken apart.
TLogoTextWindow::~TLogoTextWindow() { grid_.SetObserver(nullptr); }

const MessageTable& TLogoTextWindow::Table() {
  // Built on the first call and shared by all windows of this class; it is linked to the base
  // class's table.
  static const MessageTable table = MessageTable::Of<TLogoTextWindow>(
      &TPaletteWindow::Table(), {{WM_KEYDOWN, &TLogoTextWindow::OnKeyDown},
                                 {WM_CHAR, &TLogoTextWindow::OnChar},
                                 {WM_LBUTTONDOWN, &TLogoTextWindow::OnLButtonDown},
                                 {WM_LBUTTONDBLCLK, &TLogoTextWindow::OnLButtonDblClk},
                                 {WM_MOUSEMOVE, &TLogoTextWindow::OnMouseMove},
                                 {WM_LBUTTONUP, &TLogoTextWindow::OnLButtonUp},
                                 {WM_RBUTTONDOWN, &TLogoTextWindow::OnRButtonDown},
                                 {WM_SETFOCUS, &TLogoTextWindow::OnSetFocus},
                                 {WM_KILLFOCUS, &TLogoTextWindow::OnKillFocus},
                                 {WM_SIZE, &TLogoTextWindow::OnSize},
                                 {WM_HSCROLL, &TLogoTextWindow::OnHScroll},
                                 {WM_VSCROLL, &TLogoTextWindow::OnVScroll},
                                 {WM_TYPETEXT, &TLogoTextWindow::OnTypeText},
                                 {WM_DESTROY, &TLogoTextWindow::OnDestroy}});
  return table;
}

WindowClass TLogoTextWindow::GetWindowClass() const {
  WindowClass c;
  c.name = "LogoTextWindow";
  c.background = std::nullopt;  // Paint covers every pixel
  c.doubleClicks = true;
  c.cursor = Qt::IBeamCursor;
  return c;
}

void TLogoTextWindow::MeasureFont(const raster::FontLibrary& fonts) {
  font_ = fonts.Stock(raster::StockFont::SystemFixed);
  // charWidth_ and lineHeight_ keep their initial values here, and Glyph returns blank cells for a
  // null font.
  if (font_.IsNull()) return;  // no fonts without a GUI: the default cell
  const raster::TextMetrics& tm = font_.Metrics();
  charWidth_ = std::max(1, font_.Advance('M'));
  lineHeight_ = std::max(1, tm.height + tm.externalLeading);
}

int TLogoTextWindow::HeightForRows(int rows) const {
  return 2 * GetSystemMetrics(SM_CYFRAME) + rows * lineHeight_;
}

int TLogoTextWindow::TextRowsForHeight(int height) const {
  // The inverse of HeightForRows, with a partial row dropped: with a frame of 4 and lines of 15,
  // 25 rows need 383 pixels, and 397 pixels still hold only 25.
  return std::max(0, (height - 2 * GetSystemMetrics(SM_CYFRAME)) / lineHeight_);
}

void TLogoTextWindow::SetVisibleRows(int rows) {
  // The inner max keeps the upper bound from falling below 2 when the grid has only two rows,
  // since std::clamp needs ordered bounds.
  rows = std::clamp(rows, 2, std::max(2, grid_.Rows() - 1));
  Rect r = WindowRect();
  Move(Rect::FromSize(r.left, r.top, r.Width(), HeightForRows(rows)));
}

// ---- the text services ----

void TLogoTextWindow::WriteChars(std::string_view text) {
  if (!alive_) return;
  grid_.Write(text);
  UpdateCaret();
  Update();
}

void TLogoTextWindow::ClearGrid() {
  grid_.Clear();
  UpdateCaret();
  Invalidate();
}

void TLogoTextWindow::GotoXY(int column, int row) {
  grid_.GotoXY(column, row);
  grid_.KeepCursorVisible();
  UpdateCaret();
}

bool TLogoTextWindow::QueueEvent(std::initializer_list<std::uint16_t> words) {
  if (queue_.Queue(words)) return true;
  MessageBeep(0);
  return false;
}

void TLogoTextWindow::StopRequest() {
  if (hooks_.stop) hooks_.stop();
}

std::optional<std::uint16_t> TLogoTextWindow::ReadKey() {
  if (!alive_) return std::nullopt;
  // The caret shows while the window waits; it goes whichever way the wait
  // ends, the end of the program included.
  struct Waiting {
    TLogoTextWindow& w;
    explicit Waiting(TLogoTextWindow& window) : w(window) {
      w.waiting_ = true;
      w.UpdateCaret();
    }
    ~Waiting() {
      w.waiting_ = false;
      // A window destroyed during the wait has no caret to bring up to date.
      if (w.alive_) w.UpdateCaret();
    }
  } waiting(*this);
  for (;;) {
    // The queue comes before the error test, so words already queued are delivered before the CR
    // that stands for an error.
    if (std::optional<std::uint16_t> word = queue_.Take()) return word;
    if (hooks_.errorPending && hooks_.errorPending()) return std::uint16_t{13};
    PumpPendingMessages();
    if (!alive_) return std::nullopt;
    // Pumping may have queued input or set an error. Both are looked at again before sleeping,
    // otherwise the wait could go on with work already at hand.
    if (!queue_.Empty()) continue;
    if (hooks_.errorPending && hooks_.errorPending()) return std::uint16_t{13};
    WaitForEvents();
  }
}

bool TLogoTextWindow::KeyPressed() {
  PumpPendingMessages();
  return alive_ && !queue_.Empty();
}

std::optional<std::string> TLogoTextWindow::WindowReadLine(std::size_t size) {
  std::string line;
  for (;;) {
    std::optional<std::uint16_t> word = ReadKey();
    if (!word) return std::nullopt;
    // Drops the Shift bit, so Shift+A, queued as 65 + 256 = 321, reads as 65. A zero low byte
    // starts an entry of several words.
    const auto c = static_cast<std::uint8_t>(*word & 0xFF);
    if (c == 0) {
      // An extended key or a mouse action types nothing here.
      std::optional<std::uint16_t> code = ReadKey();
      if (!code) return std::nullopt;
      // A mouse entry has four words: 0, code, row and column. The last two are taken here, or
      // they would be read as typed characters.
      if (IsMouseCode(*code) && (!ReadKey() || !ReadKey())) return std::nullopt;
      continue;
    }
    if (c == '\b') {
      // On an empty line BS echoes nothing, so it cannot erase what stood before the input.
      if (!line.empty()) {
        line.pop_back();
        WriteChars("\b");
      }
    } else if (c == '\r') {
      WriteChars("\r\n");
      // With [size] 10 the eighth character is still taken, as 7 + 2 < 10, and the ninth is
      // dropped without echo.
      return line;
    } else if (c >= 32 && line.size() + 2 < size) {
      line.push_back(static_cast<char>(c));
      WriteChars(std::string_view(&line.back(), 1));
    }
  }
}

// ---- keys and the mouse ----

LResult TLogoTextWindow::OnKeyDown(Message& m) {
  const bool shift = (m.lParam & kKeyShiftDown) != 0;
  const bool ctrl = (m.lParam & platform::kKeyCtrlDown) != 0;
  const bool running = hooks_.programRunning && hooks_.programRunning();
  // Without the hook variant 1 applies, under which F1 to F11 queue nothing unless Ctrl is held.
  const std::uint8_t variant = hooks_.fkeysVariant ? hooks_.fkeysVariant() : 1;
  // One message can stand for several presses of a held key; each becomes its own queue entry, and
  // a count of 0 is taken as 1.
  const int repeats = std::max(1, RepeatCount(m));
  for (int i = 0; i < repeats; ++i) {
    CommandKey key = TranslateCommandKey(static_cast<std::uint16_t>(m.wParam), shift, ctrl, running, variant);
    if (key.kind == CommandKey::Kind::Extended) {
      QueueEvent({0, key.code});
    } else if (key.kind == CommandKey::Kind::Stop) {
      StopRequest();
    }
  }
  return 0;
}

LResult TLogoTextWindow::OnChar(Message& m) {
  const bool shift = (m.lParam & kKeyShiftDown) != 0;
  const auto word = static_cast<std::uint16_t>((m.wParam & 0xFF) | (shift ? kShiftBit : 0));
  const int repeats = std::max(1, RepeatCount(m));
  for (int i = 0; i < repeats; ++i) QueueEvent({word});
  return 0;
}

void TLogoTextWindow::QueueMouse(std::uint16_t code, const Message& m) {
  GridCell cell = CellAtPoint(PointX(m.lParam), PointY(m.lParam), charWidth_, lineHeight_, grid_.ScrollColumn(),
                              grid_.ScrollRow(), grid_.Columns(), grid_.Rows());
  // Row comes before column, both counted from 1.
  QueueEvent({0, code, static_cast<std::uint16_t>(cell.row), static_cast<std::uint16_t>(cell.column)});
  // Remembered for OnMouseMove, which queues again only when the cell differs, and which takes an
  // empty value to mean that no press is in progress here.
  lastMouseCell_ = cell;
}

LResult TLogoTextWindow::OnLButtonDown(Message& m) {
  doubleClickDrag_ = false;
  QueueMouse(MousePressCode(m.wParam & MK_SHIFT, m.wParam & MK_CONTROL, false), m);
  SetCapture();
  return 0;
}

LResult TLogoTextWindow::OnLButtonDblClk(Message& m) {
  const std::uint16_t code = MousePressCode(m.wParam & MK_SHIFT, m.wParam & MK_CONTROL, true);
  // A double click with Shift or Ctrl gets a single press code, so the drag after it reports 385
  // and not 134.
  doubleClickDrag_ = code == kMouseDoubleClick;
  QueueMouse(code, m);
  SetCapture();
  return 0;
}

LResult TLogoTextWindow::OnMouseMove(Message& m) {
  // A move with the button held counts only if the press was seen by this window.
  if (!(m.wParam & MK_LBUTTON) || !lastMouseCell_) return 0;
  GridCell cell = CellAtPoint(PointX(m.lParam), PointY(m.lParam), charWidth_, lineHeight_, grid_.ScrollColumn(),
                              grid_.ScrollRow(), grid_.Columns(), grid_.Rows());
  if (cell.row == lastMouseCell_->row && cell.column == lastMouseCell_->column) return 0;
  QueueMouse(MouseDragCode(doubleClickDrag_), m);
  return 0;
}

LResult TLogoTextWindow::OnLButtonUp(Message&) {
  lastMouseCell_.reset();
  doubleClickDrag_ = false;
  // The capture may have passed to another window since the press; that one keeps it.
  if (Window::Capture() == this) ReleaseCapture();
  return 0;
}

LResult TLogoTextWindow::OnRButtonDown(Message&) {
  // The popup menu of choosers, through the main window's command.
  constexpr std::uint16_t kChooserMenuCommand = 504;
  if (Parent() != nullptr) Parent()->Post(WM_COMMAND, CommandWParam(kChooserMenuCommand, kNotifyMenu), 0);
  return 0;
}

LResult TLogoTextWindow::OnSetFocus(Message&) {
  focused_ = true;
  UpdateCaret();
  return 0;
}

LResult TLogoTextWindow::OnKillFocus(Message&) {
  focused_ = false;
  UpdateCaret();
  return 0;
}

LResult TLogoTextWindow::OnTypeText(Message& m) {
  if (m.lParam == 0) return 0;
  // The text may go while messages are let through, so it is copied first.
  const std::string text(reinterpret_cast<const char*>(m.lParam));
  // The id is kept because pumping may destroy this object. Looking it up touches no member, so it
  // has to come before the test of alive_.
  const WindowId self = Id();
  for (char c : text) {
    PumpPendingMessages();
    if (Window::FromId(self) == nullptr || !alive_) break;
    // Goes through OnChar like a typed key; the 1 is the repeat count, with no Shift flag set.
    Send(WM_CHAR, static_cast<std::uint8_t>(c), 1);
  }
  return 0;
}

LResult TLogoTextWindow::OnDestroy(Message&) {
  alive_ = false;
  return 0;
}

// ---- size and scrolling ----

Rect TLogoTextWindow::RowsArea() const {
  Rect c = ClientRect();
  // Only whole rows are scrolled. A strip below them, lower than a line, holds no text and must
  // not be moved into the rows.
  return {0, 0, c.right, std::min(c.bottom, grid_.VisibleRows() * lineHeight_)};
}

void TLogoTextWindow::UpdateScrollBars() {
  SetScrollRange(ScrollBar::Horizontal, 0, grid_.MaxScrollColumn());
  SetScrollPos(ScrollBar::Horizontal, grid_.ScrollColumn());
  SetScrollRange(ScrollBar::Vertical, 0, grid_.MaxScrollRow());
  SetScrollPos(ScrollBar::Vertical, grid_.ScrollRow());
}

LResult TLogoTextWindow::OnSize(Message&) {
  Rect c = ClientRect();
  // The image may be new: whatever it holds is painted again in full, so a
  // caret it had is no longer known to be there.
  caretShown_.reset();
  // Only whole cells count as visible, and the scroll limits set next depend on this size.
  grid_.SetVisibleSize(c.Width() / charWidth_, c.Height() / lineHeight_);
  UpdateScrollBars();
  Invalidate();
  UpdateCaret();
  if (!skipRelayout_ && hooks_.resized) hooks_.resized();
  skipRelayout_ = false;
  return 0;
}

// The grid follows the thumb while it is dragged.
LResult TLogoTextWindow::OnHScroll(Message& m) {
  // Half the visible width, so paging sideways keeps part of the text in view; the vertical page
  // is a full view.
  const int page = std::max(1, grid_.VisibleColumns() / 2);
  if (const auto to = ScrollTarget(m.wParam, grid_.ScrollColumn(), page, grid_.MaxScrollColumn(), true))
    grid_.ScrollTo(*to, grid_.ScrollRow());
  return 0;
}

LResult TLogoTextWindow::OnVScroll(Message& m) {
  const int page = std::max(1, grid_.VisibleRows());
  if (const auto to = ScrollTarget(m.wParam, grid_.ScrollRow(), page, grid_.MaxScrollRow(), true))
    grid_.ScrollTo(grid_.ScrollColumn(), *to);
  return 0;
}

// ---- the grid's reports ----

void TLogoTextWindow::CellsChanged(int row, int firstColumn, int lastColumn) {
  const int viewRow = row - grid_.ScrollRow();
  // A change outside the view needs no painting now, as Paint reads the grid when the row is
  // scrolled in.
  if (viewRow < 0 || viewRow >= grid_.VisibleRows()) return;
  // The last column is exclusive: cells 5 to 8 with scroll column 2 and width 8 give pixels 24 to
  // 48. Cells left of the view are cut at 0.
  const int x0 = (firstColumn - grid_.ScrollColumn()) * charWidth_;
  const int x1 = (lastColumn - grid_.ScrollColumn()) * charWidth_;
  Invalidate(Rect{std::max(x0, 0), viewRow * lineHeight_, std::max(x1, 0), (viewRow + 1) * lineHeight_}, false);
}

void TLogoTextWindow::RingAdvanced() {
  // Every line moved up by one; so do the pixels of the whole lines, but
  // not the caret, which stays at the cursor cell.
  HideCaret();
  Scroll(0, -lineHeight_, RowsArea());
  UpdateCaret();
}

void TLogoTextWindow::ViewMoved(int oldColumn, int oldRow) {
  // Old minus new, because the pixels move against the view: scrolling from row 3 to row 5 with
  // lines of 15 shifts them by -30.
  const int dx = (oldColumn - grid_.ScrollColumn()) * charWidth_;
  const int dy = (oldRow - grid_.ScrollRow()) * lineHeight_;
  HideCaret();
  Scroll(dx, dy, RowsArea());
  UpdateCaret();
  SetScrollPos(ScrollBar::Horizontal, grid_.ScrollColumn());
  SetScrollPos(ScrollBar::Vertical, grid_.ScrollRow());
}

void TLogoTextWindow::Bell() {
  // Without the hook the bell does sound.
  if (!hooks_.soundOn || hooks_.soundOn()) MessageBeep(0);
}

// ---- painting ----

std::optional<Rect> TLogoTextWindow::CaretRect() const {
  if (!waiting_ || !focused_ || !alive_) return std::nullopt;
  const int x = (grid_.CursorColumn() - grid_.ScrollColumn()) * charWidth_;
  const int y = (grid_.CursorRow() - grid_.ScrollRow()) * lineHeight_;
  Rect r = Rect::FromSize(x, y, kCaretWidth, lineHeight_);
  // The intersection is only a test: the full rectangle is returned, and InvertCaretPixels cuts it
  // to the image.
  if (r.Intersect(ClientRect()).IsEmpty()) return std::nullopt;
  return r;
}

void TLogoTextWindow::InvertCaretPixels(const Rect& rect) {
  Surface& s = Backing();
  const Rect r = rect.Intersect(s.Bounds());
  if (r.IsEmpty()) return;
  PixelView view = s.View();
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      std::uint32_t& p = view.pixels[static_cast<std::size_t>(y) * view.stride + x];
      // Flips the three colour bytes and keeps the pixel opaque, so a second pass restores it:
      // 0xFF000000 becomes 0xFFFFFFFF and then 0xFF000000 again.
      p = 0xFF000000u | (~p & 0x00FFFFFFu);
    }
  }
  Present(r);
}

void TLogoTextWindow::HideCaret() {
  if (!caretShown_) return;
  const Rect r = *caretShown_;
  caretShown_.reset();
  InvertCaretPixels(r);
}

void TLogoTextWindow::ShowCaret() {
  if (caretShown_) return;
  caretShown_ = CaretRect();
  if (caretShown_) InvertCaretPixels(*caretShown_);
}

void TLogoTextWindow::UpdateCaret() {
  // Equal also when both are empty; an unchanged caret is then left alone instead of being
  // inverted twice.
  if (CaretRect() == caretShown_) return;
  HideCaret();
  ShowCaret();
}

const std::vector<std::uint8_t>& TLogoTextWindow::Glyph(std::uint8_t ch) {
  std::vector<std::uint8_t>& glyph = glyphs_[ch];
  if (glyphMade_[ch]) return glyph;
  // Set before the drawing, so a glyph that cannot be made stays blank and is not tried again on
  // every paint.
  glyphMade_[ch] = true;
  glyph.assign(static_cast<std::size_t>(charWidth_) * static_cast<std::size_t>(lineHeight_), 0);
  if (font_.IsNull() || ch < 32) return glyph;
  auto bitmap = raster::ColorBitmap::Create(charWidth_, lineHeight_, raster::kBlack);
  if (!bitmap) return glyph;
  auto surface = std::make_shared<raster::ColorBitmap>(std::move(*bitmap));
  raster::DeviceContext dc(surface);
  dc.SelectFont(font_);
  dc.SetTextColor(raster::kWhite);
  dc.SetBkMode(raster::BkMode::Transparent);
  dc.SetTextAlign(raster::kTaTop | raster::kTaLeft);
  const char c = static_cast<char>(ch);
  dc.TextOut(0, 0, std::string_view(&c, 1));
  for (int y = 0; y < lineHeight_; ++y) {
    for (int x = 0; x < charWidth_; ++x) {
      // The character was drawn white on black, so any other pixel than black is ink. The mask
      // holds no colour and serves every attribute.
      glyph[static_cast<std::size_t>(y) * charWidth_ + x] = surface->Pixel(x, y) != raster::kBlack ? 1 : 0;
    }
  }
  return glyph;
}

void TLogoTextWindow::DrawRun(Surface& s, const Rect& clip, int viewRow, int firstColumn, int lastColumn,
                              std::uint8_t attribute, bool highlighted, int scrollColumn, int scrollRow) {
  // The high four bits choose the background and the low four the text: 0x1F is text 15 on
  // background 1.
  ColorRef back = raster::StandardColor(attribute >> 4);
  ColorRef text = raster::StandardColor(attribute & 0x0F);
  if (highlighted) {
    const ColorRef mark = GetSysColor(COLOR_HIGHLIGHT);
    const ColorRef markText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // A mark in the run's own background colour would not show, so the two highlight colours
    // change places.
    if (mark == back) {
      text = back;
      back = markText;
    } else {
      back = mark;
      text = markText;
    }
  }
  const int y0 = viewRow * lineHeight_;
  const int x0 = (firstColumn - scrollColumn) * charWidth_;
  Rect run = Rect{x0, y0, x0 + (lastColumn - firstColumn) * charWidth_, y0 + lineHeight_}.Intersect(clip);
  if (run.IsEmpty()) return;
  s.Fill(run, back);
  PixelView view = s.View();
  const std::uint32_t ink = PixelOf(text);
  const int gridRow = viewRow + scrollRow;
  for (int column = firstColumn; column < lastColumn; ++column) {
    const auto ch = static_cast<std::uint8_t>(grid_.CharAt(column, gridRow));
    if (ch == ' ') continue;
    const std::vector<std::uint8_t>& glyph = Glyph(ch);
    const int cx = (column - scrollColumn) * charWidth_;
    // The limits cut each glyph to the clipped run, while the mask index still counts from the
    // cell's corner, so a partly covered cell draws its right part.
    for (int y = std::max(y0, run.top); y < std::min(y0 + lineHeight_, run.bottom); ++y) {
      for (int x = std::max(cx, run.left); x < std::min(cx + charWidth_, run.right); ++x) {
        if (glyph[static_cast<std::size_t>(y - y0) * charWidth_ + (x - cx)]) {
          view.pixels[static_cast<std::size_t>(y) * view.stride + x] = ink;
        }
      }
    }
  }
}

void TLogoTextWindow::Paint(PaintContext& pc) {
  Surface& s = pc.surface;
  const Rect clip = pc.rect.Intersect(s.Bounds());
  if (clip.IsEmpty()) return;
  // The caret is hidden while painting, and shown over the new pixels.
  HideCaret();
  const ColorRef background = raster::StandardColor(grid_.Attribute() >> 4);
  // Fills the whole clip first, because the window class has no background and the area beyond the
  // last row or column gets no run.
  s.Fill(clip, background);
  const int firstView = clip.top / lineHeight_;
  const int lastView = std::min((clip.bottom - 1) / lineHeight_, grid_.VisibleRows() - 1);
  const int firstColumn = std::max(0, grid_.ScrollColumn() + clip.left / charWidth_);
  // Rounded up so that a cell cut by the right edge is drawn: at width 8 a clip ending at 17
  // covers 3 columns.
  const int lastColumn = std::min(grid_.Columns(), grid_.ScrollColumn() + (clip.right + charWidth_ - 1) / charWidth_);
  for (int viewRow = firstView; viewRow <= lastView; ++viewRow) {
    const int row = viewRow + grid_.ScrollRow();
    if (row >= grid_.Rows()) break;
    int column = firstColumn;
    while (column < lastColumn) {
      const std::uint8_t attribute = grid_.AttributeAt(column, row);
      const bool marked = grid_.HighlightedAt(column, row);
      int end = column + 1;
      // Joins neighbouring cells that look alike, so each run needs one fill and one choice of
      // colours.
      while (end < lastColumn && grid_.AttributeAt(end, row) == attribute && grid_.HighlightedAt(end, row) == marked) {
        ++end;
      }
      DrawRun(s, clip, viewRow, column, end, attribute, marked, grid_.ScrollColumn(), grid_.ScrollRow());
      column = end;
    }
  }
  ShowCaret();
}

void TLogoTextWindow::PaintWholeGrid(Surface& s) {
  s.Resize(PrintExtent().right, PrintExtent().bottom, raster::kWhite);
  const Rect all = s.Bounds();
  for (int row = 0; row < grid_.Rows(); ++row) {
    int column = 0;
    while (column < grid_.Columns()) {
      const std::uint8_t attribute = grid_.AttributeAt(column, row);
      int end = column + 1;
      while (end < grid_.Columns() && grid_.AttributeAt(end, row) == attribute) ++end;
      // No highlight and no scroll offset, so view rows equal grid rows. The caret cannot appear,
      // since it exists only in the window's own image.
      DrawRun(s, all, row, column, end, attribute, false, 0, 0);
      column = end;
    }
  }
}

}  // namespace kestrawn::environment
