// What keys and mouse actions in the command window put into its event
// queue: the translation of a key press into an extended code or a stop
// request, and of a left-button action into a mouse code and a cell.
#pragma once

#include <cstdint>

namespace kestrawn::environment {

// Extended key codes of the queue (the second word of an extended entry).
enum ExtendedKey : std::uint16_t {
  kKeyCtrlF1 = 30,
  kKeyCloseWindow = 45,
  kKeyF1 = 59,
  kKeyF9 = 67,
  kKeyF10 = 68,
  kKeyF12 = 70,
  kKeyHome = 71,
  kKeyUp = 72,
  kKeyPageUp = 73,
  kKeyLeft = 75,
  kKeyPaste = 76,
  kKeyRight = 77,
  kKeyEnd = 79,
  kKeyDown = 80,
  kKeyPageDown = 81,
  kKeyInsert = 82,
  kKeyDelete = 83,
  kKeyAltF9 = 112,
  kKeyCtrlLeft = 115,
  kKeyCtrlRight = 116,
  kKeyCtrlUp = 117,
  kKeyCtrlDown = 118,
  kKeyCut = 130,
  kKeyCopy = 131,
};

// The Shift bit of a queue word.
inline constexpr std::uint16_t kShiftBit = 256;

struct CommandKey {
  enum class Kind { None, Extended, Stop };
  Kind kind = Kind::None;
  // For an extended key: Shift (256) plus the key code.
  std::uint16_t code = 0;
};

// A key pressed in the command window (its virtual-key code). [running]: a
// program runs; [fkeysVariant]: the running accelerator variant (option
// fkeys). F12 queues its code 70 under variant 12 and otherwise stops a
// running program; Ctrl+Break stops a running program; under variant 1 the
// function keys F1 to F11 queue nothing without Ctrl.
CommandKey TranslateCommandKey(std::uint16_t virtualKey, bool shift, bool ctrl, bool running,
                               std::uint8_t fkeysVariant);

// The mouse code of a left press (a double click without Shift or Ctrl is
// 132, any other press counts as a single one) and of a move with the
// button down into another cell (134 in the drag that a double click began).
std::uint16_t MousePressCode(bool shift, bool ctrl, bool doubleClick);
std::uint16_t MouseDragCode(bool afterDoubleClick);

// The 1-based grid cell of a point of the view: the row the point lies in,
// and the column of the character boundary nearest to it, both clamped
// into the grid.
struct GridCell {
  int row = 1;
  int column = 1;
};
GridCell CellAtPoint(int x, int y, int charWidth, int lineHeight, int scrollColumn, int scrollRow, int columns,
                     int rows);

}  // namespace kestrawn::environment
