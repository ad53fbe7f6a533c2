// Rectangle arguments: a Logo list read as a rectangle of canvas pixels.
//
// The forms: [] the whole canvas; [x y] from the point to the bottom-right
// corner; [x1 y1 [x2 y2]] or [[x1 y1] [x2 y2]] two corners in turtle
// coordinates; [x y w h] or [[x y] w h] a point and a size in pixels, where a
// positive h goes down the screen and a negative size reaches left or up
// from the point. Every number is an integer in -10000..10000; the corners
// are clamped into the graphics bounds.
#pragma once

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

struct PixelRect;

// Reads [input] into [rect] (left <= right, top <= bottom). False with the
// error set: 0x0602 for no list, 0x0C02 for a malformed one, 6 for an
// element that is no number or out of range; [rect] is then unchanged.
bool ReadRectList(core::Interp& L, core::Node input, PixelRect& rect);

// One number of a rectangle list: [rest] must not be empty (0x0C02 with
// [whole] as datum); its first element must be an integer in
// -10000..10000; [rest] moves on by one element.
bool ReadRectNumber(core::Interp& L, core::Node& rest, core::Node whole, int& value);

}  // namespace kestrawn::graphics
