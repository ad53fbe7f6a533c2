// The primitives that relate turtles to each other, to rectangles and to
// the mouse, that change the drawing order, and that leave turtle images
// and pictures behind in the canvas: touched, mouse, mousestate, inside?,
// outside?, overlap?, overlapped, shapepos, reorder, stamp and putimage.
//
// A turtle shows a shape when it is visible and its shape has an image. Its
// rectangle is then its image's bounds; otherwise the one pixel at its
// position. Two rectangles meet when they share a pixel or touch along an
// edge (all edges are inclusive).
#pragma once

#include <cstdint>
#include <functional>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// The mouse as the graphics window sees it now: buttons (1 left, 2 right,
// 4 middle), keys (1 Ctrl, 2 Shift) and the canvas pixel under the cursor.
struct MouseNow {
  int buttons = 0;
  int keys = 0;
  int x = 0;
  int y = 0;
};

core::Node TouchedTurtle(core::Interp& L);
core::Node MousePosition(core::Interp& L);
core::Node MouseState(core::Interp& L);
// inside? (inside true) and outside? with [given] (1 or 2) inputs on the
// value stack; nil with the error set, else whether the subject's rectangle
// meets (inside?) or misses (outside?) the rectangle.
core::Node TestInside(core::Interp& L, std::uint8_t given, bool inside);
core::Node OverlapTest(core::Interp& L, core::Node names);
core::Node OverlappedNames(core::Interp& L, std::uint8_t given);
core::Node ShapePosition(core::Interp& L);
// The named turtles go to the bottom of the drawing order in the order
// given, the others keeping their order above them.
void Reorder(core::Interp& L, core::Node names);
void StampTurtles(core::Interp& L);
void PutImage(core::Interp& L, core::Node picture);

}  // namespace kestrawn::graphics
