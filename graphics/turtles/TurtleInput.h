// readlistturtle: a line typed into a box at the current turtle, in its
// font and colours, answered as a list.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// The primitive with [given] inputs (0, 1 or 2 in parentheses): the
// prompt and the box's width.
core::Node ReadListAtTurtle(core::Interp& L, std::uint8_t given);

}  // namespace kestrawn::graphics
