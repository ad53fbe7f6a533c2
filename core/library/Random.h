// The one random generator of the interpreter.
#pragma once

#include <cstdint>

namespace kestrawn::core {

struct Interp;

// A uniform integer 0..n-1 (0 when n is 0): the state advances to
// state * 134775813 + 1 (mod 2^32), and the answer is state * n / 2^32.
std::uint32_t RandomBelow(Interp& L, std::uint32_t n);

// Reseeds from the clock: hour * 256 + minute in the low half, second * 256
// + hundredths in the high half.
void Randomize(Interp& L);

}  // namespace kestrawn::core
