// setmousecursor: the graphics window's mouse cursor from a kind number, a
// shape file or a picture.
#pragma once

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// The cursor kinds of the graphics window: 0 its default, 1..10 the
// system's (wait, cross, I-beam, icon, the four-way and the four two-way
// size arrows, the up arrow), 11..15 the program's own (empty, second
// arrow, question, help, pen).
inline constexpr int kCursorKinds = 16;

// [] the default cursor; the empty picture the empty cursor; a number
// 0..15 a cursor kind; another word a shape file, of which the first two
// phases are read; a picture: its first image while no button is down and
// its second, when it has one, while the left button is.
void SetMouseCursor(core::Interp& L, core::Node cursor);

}  // namespace kestrawn::graphics
