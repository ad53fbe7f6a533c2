// The primitives that create and name turtles, give them shapes and choose
// the phase they show: maketurtle with its option list, who, allturtles,
// setshape, getshape, shown?, setphase, phase, setphasemode, setshapecolor,
// shapecolor, turtlestate and draw.
//
// maketurtle's option list is read element by element: up to three leading
// numbers are the home x, y and heading (by their place in the list), a
// picture is the shape, ":name" a variable holding the shape, a word with a
// leading quote a shape file, and the names of pendown, penup, penreverse,
// penerase, showturtle, hideturtle, tell and setphasemode (with an optional
// true or false after it) set what they name. After the first word no
// element counts as a number.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// maketurtle with [given] (1 or 2) inputs on the value stack.
void MakeTurtle(core::Interp& L, std::uint8_t given);
core::Node ActiveNames(core::Interp& L);
core::Node AllTurtleNames(core::Interp& L);

void SetShape(core::Interp& L, core::Node shape);
core::Node GetShape(core::Interp& L);
core::Node ShownOfCurrent(core::Interp& L);

// setphase: turtles whose phase follows the heading are left alone; n <= 0
// counts back from the last phase.
void SetPhase(core::Interp& L, std::int32_t n);
core::Node PhaseOfCurrent(core::Interp& L);
void SetPhaseMode(core::Interp& L, bool fixed);

// setshapecolor: [] turns shape colouring off, an index 0..15 names the
// standard colour of the shape that the pen colour paints.
void SetShapeColor(core::Interp& L, core::Node colour);
core::Node ShapeColorOfCurrent(core::Interp& L);

core::Node TurtleState(core::Interp& L);
void Draw(core::Interp& L);

}  // namespace kestrawn::graphics
