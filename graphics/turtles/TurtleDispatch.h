// The dispatcher of the turtle, graphics and image primitives.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// Carries out turtle primitive [code] (90, 151 to 254, 325 to 327) with
// [given] inputs on the value stack. A pending geometry change is applied
// first; with an error already pending nothing else happens. An error the
// operation raises names [code] in its report, and a batch it left open is
// closed without recomposing. Primitives whose operations this program does
// not carry yet fail with error 5 (could not be carried out).
core::Node TurtlePrimitiveDispatch(core::Interp& L, std::uint16_t code, std::uint8_t given);

}  // namespace kestrawn::graphics
