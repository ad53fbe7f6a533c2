// The command window's character grid.
#include "environment/TextGrid.h"

namespace kestrawn::environment {

// Interprets a character stream into a ring of rows and tells the observer which cells need
// repainting. Write sends printable characters through Store, which widens a pending span on the
// cursor's row, and FlushSpan reports that span in one call. The span carries no row of its own,
// so it must be flushed before the cursor changes rows. Offset maps grid rows to ring rows through
// firstLine_, so scrolling moves an index instead of the cells. The minimum of one row keeps its
// modulo valid.
TextGrid::TextGrid(int columns, int rows)
    : columns_(std::max(columns, 1)), rows_(std::max(rows, 1)),
      chars_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), ' '),
      attrs_(chars_.size(), kDefaultAttribute), marks_(chars_.size(), 0) {}

void TextGrid::Store(char c) {
  std::size_t at = Offset(cursorColumn_, cursorRow_);
  chars_[at] = c;
  attrs_[at] = attribute_;
  marks_[at] = highlighting_ ? 1 : 0;
  // -1 marks an empty span; without this test the minimum below would stay at -1.
  if (spanFirst_ < 0) spanFirst_ = cursorColumn_;
  spanFirst_ = std::min(spanFirst_, cursorColumn_);
  spanLast_ = std::max(spanLast_, cursorColumn_ + 1);
}

void TextGrid::FlushSpan() {
  if (spanFirst_ >= 0 && observer_ != nullptr) observer_->CellsChanged(cursorRow_, spanFirst_, spanLast_);
  spanFirst_ = spanLast_ = -1;
}

void TextGrid::LineFeed() {
  // The report uses cursorRow_, so it has to go out before the row changes.
  FlushSpan();
  if (cursorRow_ + 1 < rows_) {
    ++cursorRow_;
    return;
  }
  // The oldest line leaves the ring and its row becomes the new last line.
  firstLine_ = (firstLine_ + 1) % rows_;
  // With firstLine_ already advanced, the last grid row maps to the storage of the dropped line:
  // with 3 rows and firstLine_ going from 0 to 1, row 2 maps to (2 + 1) % 3 = 0.
  for (int c = 0; c < columns_; ++c) {
    std::size_t at = Offset(c, rows_ - 1);
    chars_[at] = ' ';
    attrs_[at] = attribute_;
    marks_[at] = 0;
  }
  if (observer_ != nullptr) observer_->RingAdvanced();
}

void TextGrid::Write(std::string_view text) {
  for (char c : text) {
    // Where char is signed, codes from 128 up would be negative and be taken for control
    // characters.
    auto u = static_cast<unsigned char>(c);
    if (u >= 32) {
      Store(c);
      if (++cursorColumn_ >= columns_) {
        LineFeed();
        cursorColumn_ = 0;
      }
      continue;
    }
    switch (u) {
      case '\r':
        FlushSpan();
        cursorColumn_ = 0;
        break;
      case '\n':
        // The column stays as it is; only CR or a wrap returns it to 0.
        LineFeed();
        break;
      case '\b':
        if (cursorColumn_ > 0) {
          --cursorColumn_;
          std::size_t at = Offset(cursorColumn_, cursorRow_);
          // The cell keeps its colour attribute; only the character and the highlight mark are
          // reset.
          chars_[at] = ' ';
          marks_[at] = 0;
          if (spanFirst_ < 0) spanFirst_ = cursorColumn_;
          spanFirst_ = std::min(spanFirst_, cursorColumn_);
          spanLast_ = std::max(spanLast_, cursorColumn_ + 1);
        }
        break;
      case '\a':
        if (observer_ != nullptr) observer_->Bell();
        break;
      default:
        break;
    }
  }
  FlushSpan();
  KeepCursorVisible();
}

void TextGrid::Clear() {
  std::fill(chars_.begin(), chars_.end(), ' ');
  std::fill(attrs_.begin(), attrs_.end(), attribute_);
  std::fill(marks_.begin(), marks_.end(), 0);
  firstLine_ = 0;
  cursorColumn_ = cursorRow_ = 0;
  // The pending span is dropped unreported, because every row is reported below.
  spanFirst_ = spanLast_ = -1;
  ScrollTo(0, 0);
  if (observer_ != nullptr) {
    for (int r = 0; r < rows_; ++r) observer_->CellsChanged(r, 0, columns_);
  }
}

void TextGrid::GotoXY(int column, int row) {
  FlushSpan();
  cursorColumn_ = std::clamp(column, 1, columns_) - 1;
  cursorRow_ = std::clamp(row, 1, rows_) - 1;
}

void TextGrid::ScrollTo(int column, int row) {
  // The old position is kept for the observer, which is called after the new one is in place and
  // only if clamping left a real change.
  int oldColumn = scrollColumn_, oldRow = scrollRow_;
  scrollColumn_ = std::clamp(column, 0, MaxScrollColumn());
  scrollRow_ = std::clamp(row, 0, MaxScrollRow());
  if ((oldColumn != scrollColumn_ || oldRow != scrollRow_) && observer_ != nullptr) {
    observer_->ViewMoved(oldColumn, oldRow);
  }
}

void TextGrid::KeepCursorVisible() {
  // Moves the view no further than needed. With 10 visible rows and scroll row 0, a cursor on row
  // 12 gives max(12 - 10 + 1, 0) = 3; with scroll row 5, a cursor on row 2 gives 2.
  int column = std::max(cursorColumn_ - visibleColumns_ + 1, std::min(scrollColumn_, cursorColumn_));
  int row = std::max(cursorRow_ - visibleRows_ + 1, std::min(scrollRow_, cursorRow_));
  ScrollTo(column, row);
}

void TextGrid::SetVisibleSize(int columns, int rows) {
  // Compared before visibleRows_ is overwritten below.
  const bool grew = rows > visibleRows_;
  visibleColumns_ = std::max(columns, 0);
  visibleRows_ = std::max(rows, 0);
  if (grew) {
    // The cursor row goes to the bottom line, so the lines above it come
    // into view.
    int column = std::max(cursorColumn_ - visibleColumns_ + 1, std::min(scrollColumn_, cursorColumn_));
    ScrollTo(column, cursorRow_ - visibleRows_ + 1);
  } else {
    // The new size may have lowered the maxima, so the old position is clamped again before the
    // cursor is brought into sight.
    ScrollTo(scrollColumn_, scrollRow_);
    KeepCursorVisible();
  }
}

}  // namespace kestrawn::environment
