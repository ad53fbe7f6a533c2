// The clock as lists, and dates and times turned into text by a format.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Carries out one date or time primitive, with the dispatcher protocol.
// Codes: 147 time, 148 timeword (0 to 2 inputs), 149 date, 150 dateword (0 to
// 2 inputs). Another code is internal error 26.
Node DatePrimitive(Interp& L, std::uint16_t code, std::uint8_t given);

}  // namespace kestrawn::core
