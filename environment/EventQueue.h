// The command window's event queue: 64 words of keys, mouse actions and the
// control codes that the main window puts in, taken first in, first out.
//
// Entries, one to four words each:
//   character     1 word: the character in the low byte, bit 8 when Shift
//                 was down;
//   extended key  2 words: 0, then Shift (256) plus the key code;
//   mouse         4 words: 0, the mouse code (Shift in bit 8 as for keys),
//                 then the cell's 1-based grid row and 1-based column.
// The cell travels in two words of its own, so every size of grid can say
// where a click was.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace kestrawn::environment {

// Extended codes of the mouse entries.
enum MouseCode : std::uint16_t {
  kMouseDown = 129,
  kMouseShiftDown = 385,
  kMouseCtrlDown = 133,
  kMouseCtrlShiftDown = 389,
  kMouseDrag = 385,
  kMouseDoubleClick = 132,
  kMouseWordDrag = 134,
};

// Whether an extended code (without the Shift bit) is a mouse code, so that
// two position words follow it.
constexpr bool IsMouseCode(std::uint16_t code) {
  code &= 0xFF;
  return code == 129 || code == 133 || code == 132 || code == 134;
}

class EventQueue {
 public:
  static constexpr int kCapacity = 64;

  // Appends the entry's words; when fewer places are free than it has words,
  // the whole entry is dropped and the answer is false (the caller beeps).
  bool Queue(std::initializer_list<std::uint16_t> words);
  std::optional<std::uint16_t> Take();
  std::optional<std::uint16_t> Peek(int position = 0) const;
  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  void Clear() { head_ = count_ = 0; }

 private:
  std::array<std::uint16_t, kCapacity> words_{};
  int head_ = 0;
  int count_ = 0;
};

}  // namespace kestrawn::environment
