// The one-input number functions (rounding, roots, logarithms, trigonometry
// in degrees) and the random-number primitives.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Carries out one maths primitive, with the dispatcher protocol (the input,
// if any, on the value stack). Codes: 117 int, 120 random, 121 randomize,
// 122 abs, 123 arctan, 124 cos, 130 round, 131 sin, 132 ln, 133 exp,
// 135 sqrt, 137 tan. Another code is internal error 26. A result that is not
// finite is error 28 at the armed catch frame.
Node MathPrimitive(Interp& L, std::uint16_t code, std::uint8_t given);

}  // namespace kestrawn::core
