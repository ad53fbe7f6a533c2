// The motion and pen-state primitives: moving, turning and placing the
// active turtles, the position and heading of the current turtle, and the
// pen state.
//
// Every command acts on all members of the active set in drawing order,
// inside one turtle batch: each turtle's old image is marked, the turtle is
// moved (its pen line drawn at once), its new image is marked, and the
// flush recomposes the marked areas after all lines are on the canvas. With
// no active turtle a command does nothing; a query raises error 32.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"
#include "core/values/Numbers.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// forward and back (with the input negated); [code] is the primitive's.
void MoveTurtles(core::Interp& L, const core::NumberRecord& distance, std::uint16_t code);
// left and right.
void TurnTurtles(core::Interp& L, const core::NumberRecord& angle, bool right, std::uint16_t code);
void SetTurtlesHeading(core::Interp& L, const core::NumberRecord& heading);
// Every active turtle goes to its home point, drawing; the heading stays.
void HomeTurtles(core::Interp& L);
// setxy and setpos; setx and sety keep the other coordinate. The values are
// clamped into the range of the stored reals first.
void SetTurtlesXY(core::Interp& L, const core::NumberRecord& x, const core::NumberRecord& y);
void SetTurtlesX(core::Interp& L, const core::NumberRecord& x);
void SetTurtlesY(core::Interp& L, const core::NumberRecord& y);
// pendown, penup, penreverse and penerase.
void SetPenStateAll(core::Interp& L, std::uint8_t state);
// setpen: the state named by a pen primitive's name in either language;
// error 0x0B02 for any other word.
void SetPenByName(core::Interp& L, core::Node word);

// The queries; nil with the error set on failure.
core::Node HeadingOfCurrent(core::Interp& L);
core::Node PositionOfCurrent(core::Interp& L);
core::Node XcorOfCurrent(core::Interp& L);
core::Node YcorOfCurrent(core::Interp& L);
core::Node PenOfCurrent(core::Interp& L);
core::Node TowardsFromCurrent(core::Interp& L, core::Node target);

// The heading from (x, y) towards (tx, ty) in degrees, 0 up, clockwise.
long double HeadingTowards(long double x, long double y, long double tx, long double ty);

}  // namespace kestrawn::graphics
