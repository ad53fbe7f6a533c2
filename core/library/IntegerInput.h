// Integer inputs of the word, list, maths and date primitives.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// IntegerInRange, except that an input that is no number at all is error
// 0x1002 with the input as datum, as these primitives report it; a number
// outside [low, high] stays error 6. Nothing happens when an error is
// pending (the answer is 0).
std::int32_t IntegerInput(Interp& L, Node v, std::int32_t low, std::int32_t high);

}  // namespace kestrawn::core
