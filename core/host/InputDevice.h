// Keys and mouse events as the key primitives take them.
#pragma once

#include <cstdint>
#include <optional>

namespace kestrawn::core {

// The graphics window's mouse events: kind 0 press, 1 move while pressed,
// 2 release, 3 a box value changed by the mouse; the point in canvas pixels
// and in turtle coordinates (y up).
struct MouseEvent {
  std::uint8_t kind = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  double turtleX = 0;
  double turtleY = 0;
};

// The command window's key queue and the graphics window's mouse events.
// Without one (Host::Input() null) key? answers false and a key read finds
// that no key can ever come, which ends the console's session.
class InputDevice {
 public:
  virtual ~InputDevice() = default;

  // Whether a key waits (letting window events through first), the next
  // queue word (waiting; nullopt when no key can come any more, or when an
  // error set meanwhile ended the wait), and emptying the queue. An extended
  // key is the word 0 followed by a word holding Shift (256) plus the key
  // code.
  virtual bool KeyPressed() = 0;
  virtual std::optional<std::uint16_t> ReadKey() = 0;
  virtual void ClearKeys() = 0;
  // Keys typed ahead of the next line are dropped (after an error report).
  virtual void ClearTypeAhead() = 0;

  virtual std::optional<MouseEvent> TakeMouseEvent() = 0;
  virtual bool MouseEventPending() = 0;
  virtual void ClearMouseEvents() = 0;

  // Waits, letting window events through, until a key or a mouse event may
  // be waiting or an error was set; false when neither can come any more.
  virtual bool WaitForKeyOrMouse() = 0;
};

}  // namespace kestrawn::core
