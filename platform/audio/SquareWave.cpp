// The square wave of the speaker's tones.
#include "platform/audio/SquareWave.h"

namespace kestrawn::platform::audio {

std::vector<std::int16_t> SquareWave(std::uint32_t frequency, std::uint32_t milliseconds, std::uint32_t sampleRate,
                                     std::int16_t amplitude) {
  std::vector<std::int16_t> samples;
  if (frequency == 0 || sampleRate == 0) return samples;
  const std::uint64_t count = static_cast<std::uint64_t>(sampleRate) * milliseconds / 1000;
  samples.resize(count);
  // Sample i lies in half period floor(i * 2f / rate): the even ones are
  // high. Integer arithmetic keeps every edge exact.
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t half = (i * 2 * frequency) / sampleRate;
    samples[i] = (half % 2 == 0) ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
  return samples;
}

}  // namespace kestrawn::platform::audio
