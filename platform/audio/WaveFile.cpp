// The wave file reader and writer.
#include "platform/audio/WaveFile.h"

#include <cstring>
#include <fstream>

namespace kestrawn::platform::audio {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Reads a little-endian value from its highest byte down. The cast to unsigned keeps a byte such
// as 0xFF from being sign-extended over the others. The caller must have checked that four bytes
// exist at [at].
std::uint32_t Read32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
  return v;
}
std::uint16_t Read16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

// Pairs outside these four, such as PCM of 24 bits, answer nullopt, which makes ParseWave refuse
// the file.
std::optional<SampleKind> KindOf(std::uint16_t format, std::uint16_t bits) {
  if (format == kFormatPcm && bits == 8) return SampleKind::Unsigned8;
  if (format == kFormatPcm && bits == 16) return SampleKind::Signed16;
  if (format == kFormatPcm && bits == 32) return SampleKind::Signed32;
  if (format == kFormatFloat && bits == 32) return SampleKind::Float32;
  return std::nullopt;
}

std::uint16_t BitsOf(SampleKind k) { return k == SampleKind::Unsigned8 ? 8 : k == SampleKind::Signed16 ? 16 : 32; }

}  // namespace

// Two channels of Signed16 give 2 * 2 = 4 bytes.
std::uint32_t WaveSound::BytesPerFrame() const { return channels * (BitsOf(kind) / 8u); }

std::uint32_t WaveSound::DurationMs() const {
  const std::uint64_t frames = BytesPerFrame() == 0 ? 0 : data.size() / BytesPerFrame();
  if (sampleRate == 0) return 0;
  // Adding sampleRate - 1 rounds up: one frame at 44100 gives (1000 + 44099) / 44100 = 1, not 0.
  // The product is taken in 64 bits, since frames * 1000 can pass 32.
  return static_cast<std::uint32_t>((frames * 1000 + sampleRate - 1) / sampleRate);
}

std::optional<WaveSound> ParseWave(std::string_view b) {
  // The size field at offset 4 is not looked at; the bytes really present set the limits.
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
  std::optional<SampleKind> kind;
  WaveSound sound;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id = b.substr(at, 4);
    const std::uint32_t size = Read32(b, at + 4);
    const std::size_t body = at + 8;
    const std::size_t left = b.size() - body;
    if (id == "data") {
      // Without a format the frame size is unknown, so samples ahead of their "fmt " chunk are
      // refused.
      if (!kind) return std::nullopt;
      const std::size_t n = std::min<std::size_t>(size, left);
      // Keeps whole frames: with 4-byte frames, 10 bytes become 8. The divisor is not 0 here,
      // because a set kind means the channels passed their check below.
      const std::size_t whole = n - n % sound.BytesPerFrame();
      sound.data.assign(b.data() + body, b.data() + body + whole);
      return sound;
    }
    // Stands after the "data" case, which may be cut short, and before the "fmt " case, whose
    // reads rely on it.
    if (size > left) return std::nullopt;
    if (id == "fmt ") {
      if (size < 16) return std::nullopt;
      std::uint16_t format = Read16(b, body);
      sound.channels = Read16(b, body + 2);
      sound.sampleRate = Read32(b, body + 4);
      const std::uint16_t bits = Read16(b, body + 14);
      // The extensible form names its real format in its sub-format's first
      // two bytes.
      if (format == kFormatExtensible && size >= 26) format = Read16(b, body + 24);
      kind = KindOf(format, bits);
      if (!kind || sound.channels == 0 || sound.sampleRate == 0) return std::nullopt;
      sound.kind = *kind;
    }
    // Chunks start at even offsets, so a body of 5 bytes is followed by one byte of padding.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

std::optional<WaveSound> ReadWaveFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  // The last read usually comes up short and fails, yet still delivers bytes; gcount lets that
  // part in before the loop ends.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Checked per chunk, so an oversized file is given up soon after the limit instead of being
    // read whole.
    if (bytes.size() > kMaxWaveFileBytes) return std::nullopt;
  }
  return ParseWave(bytes);
}

std::string EncodeWave(const WaveSound& sound) {
  const std::uint16_t bits = BitsOf(sound.kind);
  std::string s = "RIFF";
  // The size counts what follows it: 4 for "WAVE", 8 + 16 for the format chunk and 8 for the data
  // header make 36.
  Put32(s, static_cast<std::uint32_t>(36 + sound.data.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, sound.kind == SampleKind::Float32 ? kFormatFloat : kFormatPcm);
  Put16(s, sound.channels);
  Put32(s, sound.sampleRate);
  Put32(s, sound.sampleRate * sound.BytesPerFrame());
  Put16(s, static_cast<std::uint16_t>(sound.BytesPerFrame()));
  Put16(s, bits);
  s += "data";
  Put32(s, static_cast<std::uint32_t>(sound.data.size()));
  s.append(sound.data.data(), sound.data.size());
  return s;
}

}  // namespace kestrawn::platform::audio
