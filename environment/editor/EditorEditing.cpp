// The editor's keyboard and mouse: caret moves, selection by Shift and by
// the mouse, word moves, typing with auto-indent and aligned tabs, line
// splitting and joining, deletion, word selection by double click, and
// moving or copying the selection by dragging it.
//
// The mouse is a state machine over the messages: the press starts a
// selection (or a drag when it lands in the selection) and captures the
// mouse, each move extends it, and the release ends it (dropping a drag).
// While the button is down, the auto-scroll timer scrolls the text when the
// pointer lies outside the window and extends the selection with it. No
// handler waits for the button: every message returns at once.
#include <algorithm>

#include "environment/editor/EditorWindow.h"
#include "platform/system/Beep.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

constexpr std::uint32_t kAutoScrollTimer = 1;
constexpr int kAutoScrollPeriod = 60;
constexpr int kTabStop = 8;

// An empty line counts as blank too, since there is no character to fail the test; a tab or any
// other character makes the line not blank.
bool IsBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' '; });
}

int LeadingSpaces(std::string_view line) {
  int n = 0;
  while (n < static_cast<int>(line.size()) && line[static_cast<std::size_t>(n)] == ' ') ++n;
  return n;
}

}  // namespace

// ---- moves ----

void TEditorWindow::MoveEnded(bool extend) {
  // The selection is extended from savedRow_ and savedCol_, so callers store them before they move
  // the caret.
  UpdateSelection(extend);
  ScrollToCaret();
}

void TEditorWindow::KeyLeft(bool ctrl) {
  if (ctrl) {
    WordLeft();
    return;
  }
  if (caretCol_ > 0) {
    --caretCol_;
  } else if (caretRow_ > 0) {
    // The column is taken only after GoToRow has succeeded, because lineBuffer_ then holds the row
    // above; on failure the caret stays where it was.
    if (!GoToRow(caretRow_ - 1)) return;
    caretCol_ = static_cast<int>(lineBuffer_.size());
  }
}

void TEditorWindow::KeyRight(bool ctrl) {
  if (ctrl) {
    WordRight();
    return;
  }
  if (caretCol_ < static_cast<int>(lineBuffer_.size())) {
    ++caretCol_;
  } else if (!store_->IsLastLine(curLinePos_)) {
    if (!GoToRow(caretRow_ + 1)) return;
    caretCol_ = 0;
  }
}

// The character at a column of the current line; the closing zero byte at
// and beyond its end.
static char CharAt(const std::string& line, int column) {
  return column >= 0 && column < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(column)] : '\0';
}

// Goes back over delimiters first, then over the word before them. In "foo (bar" the caret goes
// from 8 to 5, the "b", and from there over "(" and the space to 0.
void TEditorWindow::WordLeft() {
  if (caretCol_ == 0) {
    KeyLeft(false);
    return;
  }
  int col = caretCol_ - 1;
  while (col > 0 && IsDelimiter(CharAt(lineBuffer_, col))) --col;
  // Only delimiters before the caret: the word left lies on the previous
  // line. A word that starts the line is the word left itself.
  if (col == 0 && IsDelimiter(CharAt(lineBuffer_, 0))) {
    caretCol_ = 0;
    KeyLeft(false);
    return;
  }
  while (col > 0 && !IsDelimiter(CharAt(lineBuffer_, col))) --col;
  // The scan stopped either on the delimiter before the word, which is stepped over, or at column
  // 0 on the word's own first letter, which stays.
  if (IsDelimiter(CharAt(lineBuffer_, col)) && CharAt(lineBuffer_, col) != '\0') ++col;
  caretCol_ = col;
}

// Leaves the current word, then skips the delimiters after it: in "foo (bar" the caret goes from 0
// to 5. The first loop needs no length test, since CharAt gives a zero byte past the end and that
// is a delimiter.
void TEditorWindow::WordRight() {
  const int length = static_cast<int>(lineBuffer_.size());
  if (caretCol_ >= length) {
    KeyRight(false);
    return;
  }
  int col = caretCol_;
  while (!IsDelimiter(CharAt(lineBuffer_, col))) ++col;
  while (col < length && IsDelimiter(CharAt(lineBuffer_, col))) ++col;
  caretCol_ = col;
}

void TEditorWindow::KeyUpDown(int step) {
  if (step < 0 && caretRow_ == 0) return;
  if (step > 0 && store_->IsLastLine(curLinePos_)) return;
  if (!GoToRow(caretRow_ + step)) return;
  // desiredCol_ is not changed here, so a short line doesn't lose the column: from column 20 over
  // a line of 5 characters the caret stands at 5, then at 20 again on the next long line.
  caretCol_ = std::min(desiredCol_, static_cast<int>(lineBuffer_.size()));
}

void TEditorWindow::KeyPage(int direction) {
  // The caret keeps its distance from the top of the window. topRow_ is read again after ScrollTo,
  // and the target row is held to the last line. A page is one row less than the window, so with
  // 20 rows it moves 19 and one row stays in view.
  const int screenRow = std::max(caretRow_ - topRow_, 0);
  ScrollTo(scrollX_, topRow_ + direction * std::max(1, clientRows_ - 1));
  if (!GoToRow(std::min(topRow_ + screenRow, LineCount() - 1))) return;
  caretCol_ = std::min(desiredCol_, static_cast<int>(lineBuffer_.size()));
}

LResult TEditorWindow::OnKeyDown(Message& m) {
  const bool shift = (m.lParam & kKeyShiftDown) != 0;
  const bool ctrl = (m.lParam & kKeyCtrlDown) != 0;
  const auto key = static_cast<std::uint16_t>(m.wParam);
  if (key == vk::Control) {
    // Pressing Ctrl in the middle of a drag turns the move into a copy; DragTo itself reads Ctrl
    // just once, when the drag starts.
    if (dragging_) dragCopy_ = true;
    return 0;
  }
  const int repeats = std::max(1, RepeatCount(m));
  for (int i = 0; i < repeats; ++i) {
    // Delete skips the bookkeeping for moves below, because DeleteAtCaret looks after the undo
    // group and the desired column itself.
    if (key == vk::Delete) {
      if (!ctrl) DeleteAtCaret();
      continue;
    }
    savedRow_ = caretRow_;
    savedCol_ = caretCol_;
    bool keepDesired = false;
    switch (key) {
      case vk::Left: KeyLeft(ctrl); break;
      case vk::Right: KeyRight(ctrl); break;
      case vk::Up:
        if (!ctrl) KeyUpDown(-1);
        keepDesired = true;
        break;
      case vk::Down:
        if (!ctrl) KeyUpDown(1);
        keepDesired = true;
        break;
      case vk::Home:
        if (ctrl && !GoToRow(0)) break;
        caretCol_ = 0;
        break;
      case vk::End:
        if (ctrl && !GoToRow(LineCount() - 1)) break;
        caretCol_ = static_cast<int>(lineBuffer_.size());
        break;
      case vk::Prior: KeyPage(-1); keepDesired = true; break;
      case vk::Next: KeyPage(1); keepDesired = true; break;
      // An unhandled key leaves the whole handler, so neither the selection nor the undo group is
      // touched by it.
      default: return 0;
    }
    if (!keepDesired) desiredCol_ = caretCol_;
    // A plain move to another place ends the undo group.
    if (!shift && (savedRow_ != caretRow_ || savedCol_ != caretCol_)) undoGroup_ = 0;
    MoveEnded(shift);
  }
  return 0;
}

// ---- editing ----

bool TEditorWindow::DeleteSelection() {
  // Having no selection counts as success, so callers can use this as a plain first step before
  // they insert.
  if (!hasSelection_) return true;
  // The positions below are positions in the store, while the line being edited lives in
  // lineBuffer_. It has to be written back first, or they would be reckoned from old text.
  if (!Commit()) return false;
  const int from = PositionOfRow(sel_.startRow) + sel_.startCol;
  const int to = PositionOfRow(sel_.endRow) + sel_.endCol;
  store_->DeleteRange(from, to);
  hasSelection_ = false;
  SetCaretPos(from);
  modified_ = true;
  ScrollToCaret();
  RepaintRows(caretRow_, topRow_ + clientRows_);
  return true;
}

// Keeps the caret place that undo restores at the leftmost point of a run of deletions. Three
// backspaces from position 10 come here at 9, 8 and 7, so undo puts the caret at 7.
void TEditorWindow::LowerUndoStart() {
  const int pos = CaretPos();
  if (pos < undoStart_) undoStart_ = undoEnd_ = pos;
}

void TEditorWindow::DeleteAtCaret() {
  // The copy is taken before anything is removed, and just once per run: while group 2 goes on,
  // further deletions fall under the same undo.
  if (undoGroup_ != 2) {
    if (!SaveUndo()) return;
    undoGroup_ = 2;
  }
  LowerUndoStart();
  const int length = static_cast<int>(lineBuffer_.size());
  if (hasSelection_) {
    if (!DeleteSelection()) return;
  } else if (caretCol_ < length) {
    // Within a line just the buffer changes; the store gets the new text at the next Commit.
    lineBuffer_.erase(static_cast<std::size_t>(caretCol_), 1);
    RepaintRow();
  } else if (!store_->IsLastLine(curLinePos_)) {
    // Joins the next line to this one at the line's end. The buffer must be committed first, as
    // its length is used as an offset into the stored line; Load then fetches the joined line.
    if (!Commit()) return;
    store_->DeleteLine(curLinePos_ + length);
    Load();
    RepaintRow();
    CloseRowBelow(caretRow_ - topRow_ + 1);
    // The row that came up from below the window is painted afresh.
    RepaintRows(topRow_ + clientRows_ - 1, topRow_ + clientRows_ - 1);
    ScrollToCaret();
  } else {
    // At the end of the text there is nothing to delete, so the text isn't marked as modified.
    return;
  }
  modified_ = true;
  desiredCol_ = caretCol_;
}

// Text replacing a selection starts an undo group of its own before the
// selection goes, so that undo brings the selection back.
static bool StartsReplacing(bool hasSelection, std::uint8_t group) { return hasSelection && group == 0; }

void TEditorWindow::SplitLine() {
  // In modes 3 and 6 Enter closes the window instead of splitting the line. The request is posted,
  // so this handler finishes before it is acted on.
  if (mode_ == 3 || mode_ == 6) {
    Post(WM_SYSCOMMAND, SC_CLOSE);
    return;
  }
  if (mode_ == 2) {
    MessageBeep(0);
    return;
  }
  if (StartsReplacing(hasSelection_, undoGroup_)) {
    if (!SaveUndo()) return;
    undoGroup_ = 1;
  }
  if (!DeleteSelection() || !Commit()) return;
  if (undoGroup_ == 0 && !SaveUndo()) return;
  undoGroup_ = 1;
  // Taken before Load replaces the buffer, and limited to the caret column. With 8 leading spaces
  // and the caret at 3 the indent is 3; the 5 spaces right of the caret move down with the text,
  // which therefore stays at column 8.
  const int indent = autoIndent_ ? std::min(LeadingSpaces(lineBuffer_), caretCol_) : 0;
  if (!store_->InsertLine(curLinePos_ + caretCol_, "")) {
    ReportEditorError(kErrEditorNoRoom);
    desiredCol_ = caretCol_;
    return;
  }
  Load();
  RepaintRow();
  // The buffer now holds just the part left of the caret, and the line break takes two characters
  // in the store: a first part of 5 characters at position 1 puts the new line at 8.
  const int next = curLinePos_ + static_cast<int>(lineBuffer_.size()) + 2;
  curLinePos_ = next;
  ++caretRow_;
  Load();
  // The indent is put in the buffer alone, and reaches the store with the next Commit.
  if (indent > 0) lineBuffer_.insert(0, static_cast<std::size_t>(indent), ' ');
  caretCol_ = indent;
  modified_ = true;
  OpenRowBelow(caretRow_ - topRow_);
  RepaintRow();
  ScrollToCaret();
  desiredCol_ = caretCol_;
}

// Removes spaces back to the indent of the nearest line above that is indented less than the
// caret, passing over blank lines. With the caret at 8 and lines above indented by 8 and then 4,
// four spaces go; if no such line exists, the caret goes to column 0. The caller must make sure
// that just spaces stand left of the caret, since they are erased unchecked.
void TEditorWindow::Unindent() {
  if (undoGroup_ != 2) {
    if (!SaveUndo()) return;
    undoGroup_ = 2;
  }
  LowerUndoStart();
  int target = 0;
  int pos = curLinePos_;
  while (store_->PrevLine(pos)) {
    const std::string_view line = store_->LineAt(pos);
    if (line.empty() || IsBlank(line)) continue;
    const int indent = LeadingSpaces(line);
    if (indent < caretCol_) {
      target = indent;
      break;
    }
  }
  lineBuffer_.erase(static_cast<std::size_t>(target), static_cast<std::size_t>(caretCol_ - target));
  caretCol_ = target;
  // On a blank line the spaces right of the caret go as well, so none are left trailing.
  if (IsBlank(lineBuffer_)) lineBuffer_.resize(static_cast<std::size_t>(caretCol_));
  modified_ = true;
  ScrollToCaret();
  RepaintRow();
  desiredCol_ = caretCol_;
}

void TEditorWindow::Backspace() {
  // Positions count from 1, so this is the very start of the text, with nothing before it to
  // delete or join.
  if (curLinePos_ == 1 && caretCol_ == 0 && !hasSelection_) return;
  const int lead = LeadingSpaces(lineBuffer_);
  // Unindenting applies when the caret stands right at the first character that isn't a space, or
  // anywhere past column 0 on a blank line.
  if (autoIndent_ && !hasSelection_ && caretCol_ > 0 && (lead == caretCol_ || IsBlank(lineBuffer_))) {
    Unindent();
    return;
  }
  // KeyLeft is called directly and not through OnKeyDown, so this step doesn't end the undo group.
  // At column 0 it goes to the end of the previous line, where DeleteAtCaret joins the two.
  if (!hasSelection_) KeyLeft(false);
  DeleteAtCaret();
  ScrollToCaret();
}

// Asks for room for the growth since the last Commit plus [extra], as the store doesn't know the
// buffer's changes yet. A stored line of 10 that has grown to 13 in the buffer needs 4 for one
// more character. For a line at the store's end, 2 more are asked for.
bool TEditorWindow::LineHasRoom(int extra) const {
  const int stored = store_->LineLengthAt(curLinePos_) + (curLinePos_ < store_->End() ? 0 : -2);
  return store_->HasRoomFor(static_cast<int>(lineBuffer_.size()) - stored + extra);
}

void TEditorWindow::Tab() {
  if (undoGroup_ == 0 && !SaveUndo()) return;
  undoGroup_ = 1;
  // A tab doesn't replace the selection as a typed character does; the selection is just dropped.
  NoSelection();
  // The next multiple of 8 right of the caret, never the caret's own column: 5 gives 8, and 8
  // gives 16.
  auto nextStop = [this] { return (caretCol_ / kTabStop + 1) * kTabStop; };
  int target = nextStop();
  int pos = curLinePos_;
  std::string_view above;
  bool found = false;
  // Empty lines are passed over, but a line of spaces ends the search; it offers no word to align
  // with, so the fixed tab stop is used.
  while (store_->PrevLine(pos)) {
    above = store_->LineAt(pos);
    if (!above.empty()) {
      found = true;
      break;
    }
  }
  // With "let x = 1" above, a tab at column 0 goes to 4, the "x", and the next one to 6, the "=".
  // Past the last word start it goes to the end of that line's text: from 8 to 9.
  if (found && !IsBlank(above) && caretCol_ < static_cast<int>(above.size())) {
    // The tab aligns with the next word of the line above.
    const int length = static_cast<int>(above.size());
    int col = caretCol_;
    while (col < length && above[static_cast<std::size_t>(col)] != ' ') ++col;
    while (col < length && above[static_cast<std::size_t>(col)] == ' ') ++col;
    if (col < length) {
      target = col;
    } else {
      // Trailing spaces of the line above don't count as text to align with.
      int trimmed = length;
      while (trimmed > 0 && above[static_cast<std::size_t>(trimmed - 1)] == ' ') --trimmed;
      if (trimmed > caretCol_) target = trimmed;
    }
  }
  if (!LineHasRoom(target - caretCol_)) {
    MessageBeep(0);
    return;
  }
  lineBuffer_.insert(static_cast<std::size_t>(caretCol_), static_cast<std::size_t>(target - caretCol_), ' ');
  caretCol_ = target;
  ScrollToCaret();
  RepaintRow();
  modified_ = true;
  desiredCol_ = caretCol_;
}

void TEditorWindow::TypeChar(char c) {
  // Checked before the selection is deleted or an undo copy taken, so a refused character leaves
  // the text as it was.
  if (!LineHasRoom(1)) {
    ReportEditorError(kErrEditorNoRoom);
    return;
  }
  if (StartsReplacing(hasSelection_, undoGroup_)) {
    if (!SaveUndo()) return;
    undoGroup_ = 1;
  }
  if (!DeleteSelection()) return;
  // A copy is taken only when no group runs. Typing right after a deletion thus joins the
  // deletion's group, and one undo takes back both.
  if (undoGroup_ == 0 && !SaveUndo()) return;
  undoGroup_ = 1;
  lineBuffer_.insert(static_cast<std::size_t>(caretCol_), 1, c);
  ++caretCol_;
  RepaintRow();
  modified_ = true;
  desiredCol_ = caretCol_;
}

LResult TEditorWindow::OnChar(Message& m) {
  const int repeats = std::max(1, RepeatCount(m));
  // Kept unsigned, so that characters from 128 up pass the test for 32 and more below; as a signed
  // char they could be negative and get dropped.
  const auto c = static_cast<std::uint8_t>(m.wParam & 0xFF);
  // A key may end the window's life, so alive_ is tested before each repeat.
  for (int i = 0; i < repeats && alive_; ++i) {
    if (c == '\r') SplitLine();
    else if (c == '\b') Backspace();
    else if (c == '\t') Tab();
    else if (c >= 32) TypeChar(static_cast<char>(c));
  }
  return 0;
}

LResult TEditorWindow::OnTypeText(Message& m) {
  if (m.lParam == 0) return 0;
  // lParam points to zero-terminated text, which is copied before the editor changes anything.
  const std::string text(reinterpret_cast<const char*>(m.lParam));
  InsertTextAtCaret(text);
  return 0;
}

// ---- the mouse ----

TEditorWindow::Cell TEditorWindow::CellAt(Point p) const {
  // Half a character is added so that the caret goes to the nearer gap: with characters 8 wide, a
  // point 3 pixels into the text gives column 0 and one 5 pixels in gives column 1.
  const int column = std::clamp((p.x + charWidth_ / 2 - marginX_) / charWidth_, 0, clientCols_);
  const int row = std::clamp(p.y < marginY_ ? 0 : (p.y - marginY_) / lineHeight_, 0, clientRows_);
  Cell c;
  auto* self = const_cast<TEditorWindow*>(this);
  c.row = std::min(row + topRow_, self->LineCount() - 1);
  c.col = std::min(column + scrollX_, self->LineLengthOf(c.row));
  return c;
}

// The start cell belongs to the selection and the end cell does not: a selection from column 3 to
// 6 of one row holds columns 3, 4 and 5.
bool TEditorWindow::CellInSelection(Cell c) const {
  if (!hasSelection_ || c.row < sel_.startRow || c.row > sel_.endRow) return false;
  if (c.row == sel_.startRow && c.col < sel_.startCol) return false;
  if (c.row == sel_.endRow && c.col >= sel_.endCol) return false;
  return true;
}

bool TEditorWindow::PointInSelection(Point p) const {
  if (!hasSelection_ || !textRect_.Contains(p)) return false;
  // No half character is added here, unlike in CellAt: what counts is the character under the
  // pointer, not the nearest gap.
  return CellInSelection({(p.y - marginY_) / lineHeight_ + topRow_, (p.x - marginX_) / charWidth_ + scrollX_});
}

void TEditorWindow::ClickAt(Point p, bool shift, bool ctrl) {
  if (shift && ctrl) return;
  savedRow_ = caretRow_;
  savedCol_ = caretCol_;
  const Cell cell = CellAt(p);
  if (!GoToRow(cell.row)) return;
  caretCol_ = std::min(cell.col, static_cast<int>(lineBuffer_.size()));
  desiredCol_ = caretCol_;
  // A plain click in another place ends the undo group, just as a plain caret move by key does.
  if (!shift && (savedRow_ != caretRow_ || savedCol_ != caretCol_)) undoGroup_ = 0;
  if (ctrl) {
    // The whole line.
    NoSelection();
    // The line's start becomes the saved place and its end the caret, and the click is then
    // handled as an extending one, which selects everything between.
    savedRow_ = caretRow_;
    savedCol_ = 0;
    caretCol_ = static_cast<int>(lineBuffer_.size());
    desiredCol_ = caretCol_;
    shift = true;
  }
  UpdateSelection(shift);
  if (ctrl) ScrollToCaret();
  else PlaceCaret();
}

void TEditorWindow::WordClickAt(Point p, bool shift, bool ctrl) {
  if (shift && ctrl) return;
  savedRow_ = caretRow_;
  savedCol_ = caretCol_;
  // This looks at the caret's old place, so it must come before GoToRow changes the buffer. For a
  // double click that is where the first click put the caret.
  const bool wordHit = !IsDelimiter(CharAt(lineBuffer_, caretCol_));
  if (!hasSelection_ && wordHit) {
    while (savedCol_ > 0 && !IsDelimiter(CharAt(lineBuffer_, savedCol_ - 1))) --savedCol_;
  }
  const Cell cell = CellAt(p);
  if (!GoToRow(cell.row)) return;
  int col = std::min(cell.col, static_cast<int>(lineBuffer_.size()));
  const int length = static_cast<int>(lineBuffer_.size());
  if (hasSelection_ || wordHit) {
    const int anchorRow = hasSelection_ ? sel_.anchorRow : savedRow_;
    const int anchorCol = hasSelection_ ? sel_.anchorCol : savedCol_;
    const bool onDelimiter = IsDelimiter(CharAt(lineBuffer_, col));
    // The moving end snaps to whole words, away from the anchor when it is on a word and back
    // towards it when on a delimiter. In "foo bar" with the caret at 5, the anchor goes back to 4
    // and a hit at 5 moves on to 7, so "bar" is selected.
    if (!CaretBefore(caretRow_, col, anchorRow, anchorCol)) {
      if (onDelimiter) {
        while (col > 0 && IsDelimiter(CharAt(lineBuffer_, col - 1))) --col;
      } else {
        while (col < length && !IsDelimiter(CharAt(lineBuffer_, col))) ++col;
      }
    } else if (onDelimiter) {
      while (col < length && IsDelimiter(CharAt(lineBuffer_, col))) ++col;
    } else {
      while (col > 0 && !IsDelimiter(CharAt(lineBuffer_, col - 1))) --col;
    }
  }
  if (!shift && (savedRow_ != caretRow_ || savedCol_ != col)) undoGroup_ = 0;
  if (!hasSelection_ && caretRow_ == savedRow_) {
    const int from = std::min(col, savedCol_), to = std::max(col, savedCol_);
    // If nothing but delimiters lies between the anchor and the new column, the column returns to
    // the anchor, so that no bare gap gets selected.
    bool onlyDelimiters = true;
    for (int c = from; c < to; ++c) onlyDelimiters = onlyDelimiters && IsDelimiter(CharAt(lineBuffer_, c));
    if (onlyDelimiters) col = savedCol_;
  }
  caretCol_ = col;
  UpdateSelection(hasSelection_ || wordHit);
  PlaceCaret();
  desiredCol_ = caretCol_;
}

// Draws the mark or erases it, so dropRow_ and dropCol_ must not change while it is shown; DragTo
// erases it at the old cell first. dropShown_ flips even when the bar is clipped to nothing, which
// keeps the pairs of calls in step.
void TEditorWindow::ToggleDropMark() {
  if (!IsCreated()) return;
  HideCaret();
  const Point p = PointOf(dropRow_, dropCol_);
  const Rect bar = Rect::FromSize(p.x, p.y, 2, lineHeight_).Intersect(textRect_).Intersect(Backing().Bounds());
  PixelView view = Backing().View();
  // Inverted through a checkerboard, so drawing it twice erases it.
  for (int y = bar.top; y < bar.bottom; ++y) {
    for (int x = bar.left; x < bar.right; ++x) {
      if (((x + y) & 1) != 0) continue;
      std::uint32_t& px = view.pixels[static_cast<std::size_t>(y) * view.stride + x];
      px = 0xFF000000u | (~px & 0x00FFFFFFu);
    }
  }
  if (!bar.IsEmpty()) Present(bar);
  dropShown_ = !dropShown_;
  ShowCaret();
}

void TEditorWindow::DragTo(Point p, bool ctrl) {
  if (!dragging_) {
    // Done once, as the drag starts. If the line can't be committed, no drag begins.
    if (!Commit()) return;
    dragCopy_ = ctrl;
  }
  const Cell cell = CellAt(p);
  if (dragging_ && cell.row == dropRow_ && cell.col == dropCol_) return;
  if (dropShown_) ToggleDropMark();
  dropRow_ = cell.row;
  dropCol_ = cell.col;
  ToggleDropMark();
  dragging_ = true;
}

void TEditorWindow::DropSelection() {
  if (dropShown_) ToggleDropMark();
  dragging_ = false;
  const Cell drop{dropRow_, dropCol_};
  // The end of the selection lies outside it by CellInSelection's rule, so a drop right behind the
  // last selected character isn't taken as a click.
  if (CellInSelection(drop) || !hasSelection_) {
    // A drop on the selection itself is a plain click there.
    NoSelection();
    if (GoToRow(drop.row)) {
      caretCol_ = std::min(drop.col, static_cast<int>(lineBuffer_.size()));
      desiredCol_ = caretCol_;
      undoGroup_ = 0;
      PlaceCaret();
    }
    return;
  }
  // A drop takes its own copy whatever group is running. The positions below are all worked out
  // before the text moves.
  if (!Commit() || !SaveUndo()) return;
  undoGroup_ = 1;
  const int s = PositionOfRow(sel_.startRow) + sel_.startCol;
  const int e = PositionOfRow(sel_.endRow) + sel_.endCol;
  int d = PositionOfRow(drop.row) + drop.col;
  const std::string moved = store_->CopyOut(s, e);
  if (!dragCopy_) {
    if (d < s) {
      // The moved text and the text between it and the target are neighbouring blocks, so swapping
      // them does the move. With the selection at 10 to 14 and the target 4, blocks 4..9 and
      // 10..13 change places, and the moved text starts at 4.
      store_->SwapBlocks(d, s - 1, e - 1);
    } else {
      store_->SwapBlocks(s, e - 1, d - 1);
      // Taking the text out in front of the target shifts it left: with the selection at 10 to 14
      // and the target 20, the moved text starts at 16.
      d -= e - s;
    }
  } else if (!store_->InsertText(d, moved)) {
    ReportEditorError(kErrEditorNoRoom);
    return;
  }
  dragCopy_ = false;
  hasSelection_ = false;
  SetCaretPos(d);
  modified_ = true;
  SelectRange(d, d + (e - s));
}

// The speed grows with the distance: 35 pixels below the window scroll 3 rows a tick, 5 pixels
// still scroll 1, and a windowful of rows is the limit. The result is false when the view couldn't
// move, so at the edge of the text nothing more is tracked.
bool TEditorWindow::AutoScroll(Point p) {
  const Rect c = ClientRect();
  int dx = 0, dy = 0;
  if (p.y < c.top) dy = std::min(-1, std::max(-clientRows_, p.y / 10));
  else if (p.y >= c.bottom) dy = std::max(1, std::min(clientRows_, (p.y - c.bottom) / 10));
  if (p.x < c.left) dx = std::min(-1, std::max(-clientCols_ / 2, p.x / 10));
  else if (p.x >= c.right) dx = std::max(1, std::min(clientCols_, (p.x - c.right) / 10));
  if (dx == 0 && dy == 0) return false;
  const int oldX = scrollX_, oldY = topRow_;
  ScrollTo(scrollX_ + dx, topRow_ + dy);
  return scrollX_ != oldX || topRow_ != oldY;
}

void TEditorWindow::TrackTo(Point p, bool ctrl, bool scrolled) {
  if (dragging_) {
    DragTo(p, ctrl);
  } else if (scrolled || !ctrl) {
    if (wordMode_) WordClickAt(p, true, false);
    else ClickAt(p, true, false);
  }
}

void TEditorWindow::EndTracking() {
  if (!tracking_) return;
  // Cleared before the rest, so that a further call, even one made while this one runs, returns at
  // once and the drop happens just once.
  tracking_ = false;
  KillTimer(kAutoScrollTimer);
  if (Window::Capture() == this) ReleaseCapture();
  if (dragging_) DropSelection();
  wordMode_ = false;
}

LResult TEditorWindow::OnLButtonDown(Message& m) {
  cancelTracking_ = false;
  const Point p{PointX(m.lParam), PointY(m.lParam)};
  const bool shift = (m.wParam & MK_SHIFT) != 0;
  const bool ctrl = (m.wParam & MK_CONTROL) != 0;
  lastPointer_ = p;
  if (!wordMode_ && !shift && PointInSelection(p)) {
    platform::SetCursor(QCursor(Qt::DragMoveCursor));
    DragTo(p, ctrl);
  } else if (wordMode_) {
    WordClickAt(p, shift, ctrl);
  } else {
    ClickAt(p, shift, ctrl);
  }
  // If cancelTracking_ was set while the press was handled, the drag and word states are cleared,
  // and neither the capture nor the timer is started.
  if (cancelTracking_) {
    dragging_ = false;
    if (dropShown_) ToggleDropMark();
    wordMode_ = false;
    return 0;
  }
  tracking_ = true;
  SetCapture();
  SetTimer(kAutoScrollTimer, kAutoScrollPeriod);
  return 0;
}

LResult TEditorWindow::OnLButtonDblClk(Message& m) {
  if ((m.wParam & (MK_SHIFT | MK_CONTROL)) != 0) return 0;
  // Set before the press is handled, so that a double click inside a selection picks words instead
  // of starting a drag. It lasts until tracking ends, which makes the moves in between go by
  // words.
  wordMode_ = true;
  return OnLButtonDown(m);
}

LResult TEditorWindow::OnMouseMove(Message& m) {
  if (!tracking_) return 0;
  if (cancelTracking_) {
    EndTracking();
    return 0;
  }
  const Point p{PointX(m.lParam), PointY(m.lParam)};
  lastPointer_ = p;
  TrackTo(p, (m.wParam & MK_CONTROL) != 0, false);
  return 0;
}

LResult TEditorWindow::OnLButtonUp(Message&) {
  EndTracking();
  return 0;
}

LResult TEditorWindow::OnTimer(Message& m) {
  if (m.wParam != kAutoScrollTimer) return 0;
  if (!tracking_ || cancelTracking_) {
    EndTracking();
    return 0;
  }
  // A pointer held still outside the window sends no moves, so its last place is used again. A
  // timer message carries no key flags either, hence the direct look at Ctrl.
  if (AutoScroll(lastPointer_)) TrackTo(lastPointer_, IsKeyDown(vk::Control), true);
  return 0;
}

LResult TEditorWindow::OnSetCursor(Message& m) {
  if (LowWord(static_cast<std::uintptr_t>(m.lParam)) != HTCLIENT || m.wParam != Id()) {
    return Inherited(TOwnerWindow::Table(), m);
  }
  const Point p = ScreenToClient(GetCursorPos());
  if (dragging_) {
    platform::SetCursor(QCursor(Qt::DragMoveCursor));
  } else if (!tracking_ && PointInSelection(p)) {
    platform::SetCursor(QCursor(Qt::ArrowCursor));
  } else {
    platform::SetCursor(QCursor(Qt::IBeamCursor));
  }
  return 1;
}

}  // namespace kestrawn::environment
