// The state of the word, list, maths and date primitives.
#pragma once

#include <cstdint>

#include "core/library/Clock.h"

namespace kestrawn::core {

// Kept in the interpreter as `Interp::library`.
struct LibraryState {
  // The random generator: one 32-bit state, 0 at every start, so that the
  // same numbers follow every start until randomize reseeds it.
  std::uint32_t randomState = 0;
  // The clock of date, time and randomize.
  Clock clock = SystemClock;
};

}  // namespace kestrawn::core
