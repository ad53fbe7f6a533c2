// The command window's character grid: cells with colour attributes, kept as
// a ring of lines, with the output cursor and the part of the grid on view.
//
// The grid knows nothing of windows. It reports what changed to its
// observer, which repaints: cells of a row, the ring moving up by a line,
// and the view moving over the grid. Rows and columns here are 0-based grid
// coordinates (row 0 is the oldest line kept); the services that the
// interpreter sees (GotoXY, WhereX, WhereY) are 1-based, as its primitives
// count.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrawn::environment {

class TextGridObserver {
 public:
  virtual ~TextGridObserver() = default;
  // Cells [firstColumn, lastColumn) of grid row [row] changed.
  virtual void CellsChanged(int row, int firstColumn, int lastColumn) {}
  // The ring advanced: every line moved up by one and the last row is new.
  virtual void RingAdvanced() {}
  // The view moved to its new scroll position from (oldColumn, oldRow).
  virtual void ViewMoved(int oldColumn, int oldRow) {}
  // A BEL was written.
  virtual void Bell() {}
};

class TextGrid {
 public:
  // Attribute of a new window: black text (index 0) on white (index 15).
  static constexpr std::uint8_t kDefaultAttribute = 0xF0;

  // A grid of at least 1 x 1 cells, all blanks in the default attribute.
  TextGrid(int columns, int rows);

  void SetObserver(TextGridObserver* observer) { observer_ = observer; }

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Ring index of grid row 0.
  int FirstLine() const { return firstLine_; }

  char CharAt(int column, int row) const { return chars_[Offset(column, row)]; }
  std::uint8_t AttributeAt(int column, int row) const { return attrs_[Offset(column, row)]; }
  // Whether the cell was written while highlighting was on.
  bool HighlightedAt(int column, int row) const { return marks_[Offset(column, row)] != 0; }

  // --- output at the cursor (WriteChars) ---
  // Characters from 32 up are stored with the current attribute and advance
  // the cursor, wrapping after the last column; CR returns to column 0, LF
  // feeds a line, BS moves left over a blank (never past column 0), BEL
  // rings; other control characters are ignored. At the end the view keeps
  // the cursor in sight.
  void Write(std::string_view text);
  // Blanks every cell with the current attribute; the cursor, the ring and
  // the view go back to the start.
  void Clear();

  // --- the cursor, 0-based ---
  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  // 1-based, clamped into the grid (GotoXY).
  void GotoXY(int column, int row);
  int WhereX() const { return cursorColumn_ + 1; }
  int WhereY() const { return cursorRow_ + 1; }

  // --- attributes: background in the high nibble, text in the low ---
  std::uint8_t Attribute() const { return attribute_; }
  void SetAttribute(std::uint8_t attribute) { attribute_ = attribute; }
  void SetHighlighting(bool on) { highlighting_ = on; }
  bool Highlighting() const { return highlighting_; }

  // --- the view ---
  int VisibleColumns() const { return visibleColumns_; }
  int VisibleRows() const { return visibleRows_; }
  int ScrollColumn() const { return scrollColumn_; }
  int ScrollRow() const { return scrollRow_; }
  int MaxScrollColumn() const { return std::max(0, columns_ - visibleColumns_); }
  int MaxScrollRow() const { return std::max(0, rows_ - visibleRows_); }
  // The window shows this many whole cells. When more rows fit than before,
  // the cursor row goes to the bottom line; otherwise the cursor stays in
  // sight.
  void SetVisibleSize(int columns, int rows);
  // Scrolls to the position, clamped to 0 .. the maxima.
  void ScrollTo(int column, int row);
  void KeepCursorVisible();

 private:
  std::size_t Offset(int column, int row) const {
    return static_cast<std::size_t>(column) +
           static_cast<std::size_t>((row + firstLine_) % rows_) * static_cast<std::size_t>(columns_);
  }
  void LineFeed();
  void FlushSpan();
  void Store(char c);

  int columns_;
  int rows_;
  std::vector<char> chars_;
  std::vector<std::uint8_t> attrs_;
  std::vector<std::uint8_t> marks_;
  int firstLine_ = 0;
  int cursorColumn_ = 0;
  int cursorRow_ = 0;
  std::uint8_t attribute_ = kDefaultAttribute;
  bool highlighting_ = false;
  int visibleColumns_ = 0;
  int visibleRows_ = 0;
  int scrollColumn_ = 0;
  int scrollRow_ = 0;
  // The columns written on the cursor's row since the last report.
  int spanFirst_ = -1;
  int spanLast_ = -1;
  TextGridObserver* observer_ = nullptr;
};

}  // namespace kestrawn::environment
