// The command window's key and mouse translation.
#include "environment/CommandKeys.h"

#include <algorithm>

#include "platform/system/Messages.h"

namespace kestrawn::environment {

namespace vk = platform::vk;

namespace {

// Plain, with Ctrl, and with Shift; 0 queues nothing. Shift with the plain
// code adds the Shift bit.
struct KeyRow {
  std::uint16_t virtualKey;
  std::uint16_t plain;
  std::uint16_t withCtrl;
  std::uint16_t withShift;
};

// The Shift column repeats the plain code except for Insert and Delete, where Shift selects
// another one: Shift+Insert gives 76 + 256 = 332.
constexpr KeyRow kKeys[] = {
    {vk::Prior, kKeyPageUp, 0, kKeyPageUp},     {vk::Next, kKeyPageDown, 0, kKeyPageDown},
    {vk::End, kKeyEnd, 0, kKeyEnd},             {vk::Home, kKeyHome, 0, kKeyHome},
    {vk::Left, kKeyLeft, kKeyCtrlLeft, kKeyLeft}, {vk::Up, kKeyUp, kKeyCtrlUp, kKeyUp},
    {vk::Right, kKeyRight, kKeyCtrlRight, kKeyRight}, {vk::Down, kKeyDown, kKeyCtrlDown, kKeyDown},
    {vk::Insert, kKeyInsert, kKeyCopy, kKeyPaste}, {vk::Delete, kKeyDelete, 0, kKeyCut},
};

CommandKey Extended(std::uint16_t code, bool shift) {
  if (code == 0) return {};
  return {CommandKey::Kind::Extended, static_cast<std::uint16_t>(code + (shift ? kShiftBit : 0))};
}

}  // namespace

CommandKey TranslateCommandKey(std::uint16_t virtualKey, bool shift, bool ctrl, bool running,
                               std::uint8_t fkeysVariant) {
  if (virtualKey == vk::Cancel) {
    if (!shift && running) return {CommandKey::Kind::Stop, 0};
    return {};
  }
  // F12 is taken out before the range test below, which ends at F11.
  if (virtualKey == vk::F1 + 11) {
    if (ctrl || shift) return {};
    if (fkeysVariant == 12) return Extended(kKeyF12, false);
    if (running) return {CommandKey::Kind::Stop, 0};
    return {};
  }
  if (virtualKey >= vk::F1 && virtualKey <= vk::F1 + 10) {
    const int n = virtualKey - vk::F1;  // 0 for F1
    if (ctrl) return n == 0 ? Extended(kKeyCtrlF1, shift) : CommandKey{};
    if (shift || fkeysVariant == 1) return {};
    // The codes run on from 59 in key order, so F1 is 59, F10 is 68 and F11 is 69.
    return Extended(static_cast<std::uint16_t>(kKeyF1 + n), false);
  }
  for (const KeyRow& row : kKeys) {
    if (row.virtualKey != virtualKey) continue;
    // Ctrl is tested before Shift, and Shift then only adds its bit: Ctrl+Shift+Left gives 115 +
    // 256 = 371. A 0 in the row queues nothing, even with Shift.
    if (ctrl) return Extended(row.withCtrl, shift);
    if (shift) return Extended(row.withShift, true);
    return Extended(row.plain, false);
  }
  return {};
}

std::uint16_t MousePressCode(bool shift, bool ctrl, bool doubleClick) {
  // With Shift or Ctrl a double click falls through to the single codes: 385 with Shift, 133 with
  // Ctrl, 389 with both.
  if (doubleClick && !shift && !ctrl) return 132;
  std::uint16_t code = ctrl ? 133 : 129;
  return static_cast<std::uint16_t>(code + (shift ? kShiftBit : 0));
}

std::uint16_t MouseDragCode(bool afterDoubleClick) { return afterDoubleClick ? 134 : 385; }

GridCell CellAtPoint(int x, int y, int charWidth, int lineHeight, int scrollColumn, int scrollRow, int columns,
                     int rows) {
  // Keeps the divisions below from dividing by zero.
  charWidth = std::max(charWidth, 1);
  lineHeight = std::max(lineHeight, 1);
  // Adding half a cell rounds to the nearest boundary: at width 8, x = 3 gives 0 and x = 4 gives
  // 1. The row below is not rounded this way.
  int boundary = (std::max(x, 0) + charWidth / 2) / charWidth;
  GridCell cell;
  cell.column = std::clamp(boundary + scrollColumn + 1, 1, std::max(columns, 1));
  cell.row = std::clamp(std::max(y, 0) / lineHeight + scrollRow + 1, 1, std::max(rows, 1));
  return cell;
}

}  // namespace kestrawn::environment
