// Wave files: the RIFF reader that finds the samples and their format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrawn::platform::audio {

enum class SampleKind : std::uint8_t { Unsigned8, Signed16, Signed32, Float32 };

// Interleaved samples of one or more channels.
struct WaveSound {
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 0;
  SampleKind kind = SampleKind::Signed16;
  std::vector<char> data;

  std::uint32_t BytesPerFrame() const;
  // The length of the sound, rounded up to whole milliseconds.
  std::uint32_t DurationMs() const;
};

// The sound of a wave file's bytes: a "RIFF" file of type "WAVE" whose "fmt "
// chunk is PCM (8, 16 or 32 bits) or IEEE float (32 bits), followed by its
// "data" chunk. Any other content, a chunk that runs past the end, no
// channels or no sample rate answer nullopt. A data chunk longer than the
// file is cut to what is there, as players do with a file cut short.
std::optional<WaveSound> ParseWave(std::string_view bytes);
// ParseWave of the file at [path] (UTF-8); nullopt when it cannot be read or
// is larger than kMaxWaveFileBytes.
std::optional<WaveSound> ReadWaveFile(const std::string& path);
inline constexpr std::size_t kMaxWaveFileBytes = 256u << 20;

// The bytes of a wave file holding [sound], as ParseWave reads it back.
std::string EncodeWave(const WaveSound& sound);

}  // namespace kestrawn::platform::audio
