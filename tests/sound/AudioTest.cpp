// The machine's sound below the interpreter: wave files read and written,
// the speaker's square wave, and the timing kept without an audio output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "environment/sound/SystemSound.h"
#include "platform/audio/SquareWave.h"
#include "platform/audio/WaveFile.h"

namespace kestrawn::platform::audio {
namespace {

WaveSound Sound(std::uint16_t channels, std::uint32_t rate, SampleKind kind, std::size_t bytes) {
  WaveSound w;
  w.channels = channels;
  w.sampleRate = rate;
  w.kind = kind;
  for (std::size_t i = 0; i < bytes; ++i) w.data.push_back(static_cast<char>(i * 7));
  return w;
}

TEST(WaveFile, EveryFormatReadsBackAsWritten) {
  struct Row {
    WaveSound sound;
    std::uint32_t ms;
  } rows[] = {
      {Sound(1, 8000, SampleKind::Unsigned8, 800), 100},
      {Sound(2, 44100, SampleKind::Signed16, 44100 * 4), 1000},
      {Sound(1, 22050, SampleKind::Signed32, 4 * 221), 11},  // 10.02 ms rounds up
      {Sound(2, 48000, SampleKind::Float32, 8 * 480), 10},
  };
  for (const Row& r : rows) {
    std::optional<WaveSound> back = ParseWave(EncodeWave(r.sound));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->channels, r.sound.channels);
    EXPECT_EQ(back->sampleRate, r.sound.sampleRate);
    EXPECT_EQ(back->kind, r.sound.kind);
    EXPECT_EQ(back->data, r.sound.data);
    EXPECT_EQ(back->DurationMs(), r.ms);
  }
}

TEST(WaveFile, ChunksAroundTheSoundAreSkippedAndDamageIsRefused) {
  const std::string good = EncodeWave(Sound(1, 8000, SampleKind::Signed16, 100));
  // A "LIST" chunk of odd length (with its pad byte) between fmt and data.
  std::string listed = good.substr(0, 36) + "LIST" + std::string("\x03\0\0\0abc\0", 8) + good.substr(36);
  std::optional<WaveSound> w = ParseWave(listed);
  ASSERT_TRUE(w.has_value());
  EXPECT_EQ(w->data.size(), 100u);
  // A data chunk cut short keeps its whole frames.
  w = ParseWave(good.substr(0, good.size() - 3));
  ASSERT_TRUE(w.has_value());
  EXPECT_EQ(w->data.size(), 96u);

  std::string noFormat = good;
  noFormat.replace(12, 4, "fmx ");
  std::string adpcm = good;
  adpcm[20] = 2;
  std::string noChannels = good;
  noChannels[22] = 0;
  std::string longFormat = good;
  longFormat[16] = 0x7F;
  for (const std::string& bad : {std::string("RIFF"), good.substr(0, 30), "RIFX" + good.substr(4), noFormat, adpcm,
                                 noChannels, longFormat})
    EXPECT_FALSE(ParseWave(bad).has_value());
}

TEST(SquareWave, HalfPeriodsAlternateAtTheirExactTimes) {
  // 1000 Hz at 8000 samples a second: four high, four low.
  std::vector<std::int16_t> s = SquareWave(1000, 2, 8000, 100);
  ASSERT_EQ(s.size(), 16u);
  for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i], (i / 4) % 2 == 0 ? 100 : -100) << i;
  // 37 Hz over one second: 74 edges-to-edges, high for half the samples
  // within one sample per half period.
  s = SquareWave(37, 1000, 44100, 1);
  ASSERT_EQ(s.size(), 44100u);
  int highs = 0, edges = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    highs += s[i] > 0;
    if (i > 0 && s[i] != s[i - 1]) ++edges;
  }
  EXPECT_EQ(edges, 73);
  EXPECT_NEAR(highs, 22050, 37);
  EXPECT_TRUE(SquareWave(0, 100, 44100, 1).empty());
}

// Whether the machine has an audio output or not, a tone and a synchronous
// wave file take their time.
TEST(SystemSound, TonesAndWaveFilesTakeTheirTime) {
  using Clock = std::chrono::steady_clock;
  sound::SystemSound devices;
  auto start = Clock::now();
  EXPECT_TRUE(devices.SpeakerTone(440, 120));
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(120));

  const auto path = std::filesystem::temp_directory_path() / "kestrawn-audio-test.wav";
  std::ofstream(path, std::ios::binary) << EncodeWave(Sound(1, 8000, SampleKind::Signed16, 2 * 800));
  start = Clock::now();
  devices.PlayWave(path.string(), false);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(100));
  // An asynchronous one returns at once; the next one cuts it off.
  devices.PlayWave(path.string(), true);
  devices.PlayWave(path.string(), true);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace kestrawn::platform::audio
