// The random generator: a 32-bit linear congruential sequence.
#include "core/library/Random.h"

#include "core/Interp.h"

namespace kestrawn::core {

std::uint32_t RandomBelow(Interp& L, std::uint32_t n) {
  L.library.randomState = L.library.randomState * 134775813u + 1u;
  // The product needs 64 bits; its upper half stays below a nonzero n. From state 0 the first draw
  // is 0, the second, with n = 100, is 3.
  return static_cast<std::uint32_t>((std::uint64_t{L.library.randomState} * n) >> 32);
}

void Randomize(Interp& L) {
  ClockReading now = L.library.clock();
  std::uint32_t low = static_cast<std::uint32_t>(now.hour * 256 + now.minute) & 0xFFFFu;
  std::uint32_t high = static_cast<std::uint32_t>(now.second * 256 + now.hundredths) & 0xFFFFu;
  // Equal clock readings give equal seeds, so a pinned clock repeats the sequence.
  L.library.randomState = (high << 16) | low;
}

}  // namespace kestrawn::core
