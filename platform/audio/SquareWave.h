// The speaker's tone as samples: a square wave.
#pragma once

#include <cstdint>
#include <vector>

namespace kestrawn::platform::audio {

// [milliseconds] of a square wave of [frequency] Hz at [sampleRate], mono,
// alternating between +[amplitude] and -[amplitude]; each half period starts
// at the first sample at or after its exact time, so long tones keep their
// pitch. Empty for a frequency or a rate of 0.
std::vector<std::int16_t> SquareWave(std::uint32_t frequency, std::uint32_t milliseconds, std::uint32_t sampleRate,
                                     std::int16_t amplitude);

}  // namespace kestrawn::platform::audio
