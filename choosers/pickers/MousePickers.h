// The mouse pickers: small captioned windows above the graphics window
// that capture the mouse, show the value under it as it moves, and answer
// Logo text (a point, a distance or a rectangle) when the user clicks or
// presses Enter; and the host that runs a popup menu the same modal way.
//
// A picker is a modeless window run modally: its runner waits for events
// (sleeping, never spinning) and lets them through until the picker has
// closed. Where the display cannot move the real pointer, the arrow keys
// move the platform's virtual one and the picker follows it as it would
// the real one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system/Geometry.h"
#include "platform/window/WindowBases.h"

namespace kestrawn::core {
struct Interp;
}
namespace kestrawn::environment {
class TMainWindow;
}
namespace kestrawn::platform {
class Menu;
}

namespace kestrawn::choosers {

// What a picker run reports back to its runner.
struct PickerRun {
  bool done = false;
  bool cancelled = false;
};

// The forms of the rectangle picker's text.
enum class RectForm : std::uint8_t { Size = 0, Corners = 1, FromTurtle = 2 };

// The rectangle text: [first] the first corner, [current] the point under
// the mouse, [turtle] the turtle's position (form FromTurtle), while
// [waiting] for the first corner or not (turtle coordinates).
std::string RectangleText(RectForm form, bool waiting, platform::Point first, platform::Point current,
                          platform::Point turtle);

// The point form 2 holds the current point to: within 254 units right of
// and below the first corner, never left of or above it.
platform::Point HoldWithinImage(platform::Point first, platform::Point current);

// The runners answer the chooser results: 2 cancelled, 1 insert, 107 run.
// A point or distance answers 1 when [okEnabled], else 107; the rectangle
// always 1.
int RunPointPicker(core::Interp& L, environment::TMainWindow& main, std::uint16_t code, std::string& text,
                   bool okEnabled);
int RunDistancePicker(core::Interp& L, environment::TMainWindow& main, std::uint16_t code, std::string& text,
                      bool okEnabled);
int RunRectPicker(core::Interp& L, environment::TMainWindow& main, std::uint16_t code, std::string& text);

// Tracks [menu] at the mouse; answers the command chosen, 0 when the menu
// was dismissed.
int RunPopupMenu(environment::TMainWindow& main, platform::Menu& menu);

}  // namespace kestrawn::choosers
