// The dot, background and turtle-text primitives: single marks and text put
// into the drawing at the turtles, and the background colour.
//
// Dots and text are drawn on the window and the canvas at once; the turtle
// images are then rebuilt over them. A turtle's text runs along its heading
// turned a quarter turn (left to right at heading 0, downward at heading
// 90), in its own font: a face, a size in points, a weight, italic, and two
// options, an opaque cell and the turtle's point on the baseline.
#pragma once

#include <cstdint>
#include <string>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// dot and dotcolor.
void DotAtTurtles(core::Interp& L);
core::Node DotColor(core::Interp& L);

// setbackground with [given] (1 or 2) inputs on the value stack: a colour
// and a mode, 1 (the default) to clear the drawing to the colour, 0 to
// record it only, 2 for the main window's own background (the empty list
// there meaning none). background answers the recorded colour.
void SetBackgroundPrimitive(core::Interp& L, std::uint8_t given);
core::Node BackgroundValueOf(core::Interp& L);

// ttext with [given] inputs on the value stack, all taken off.
void TurtleText(core::Interp& L, std::uint8_t given);
// setttext: the font of the active turtles, or of the turtles still to be
// made when none is active.
void SetTurtleFont(core::Interp& L, core::Node face, core::Node numbers);
// textsize: [width height ascent leading] of a text in the current
// turtle's font.
core::Node TurtleTextSize(core::Interp& L, core::Node text);

// [value] as print shows it (a list without its brackets), cut at [limit]
// characters.
std::string PrintedText(core::Interp& L, core::Node value, std::size_t limit);

}  // namespace kestrawn::graphics
