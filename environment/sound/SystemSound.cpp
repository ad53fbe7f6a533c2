// The sound service over the audio output and the MIDI output.
#include "environment/sound/SystemSound.h"

#include <chrono>
#include <thread>

#include "platform/audio/PcmOutput.h"
#include "platform/audio/SquareWave.h"
#include "platform/audio/WaveFile.h"

namespace kestrawn::sound {

namespace {

// Plays tones and wave files through the audio output and passes MIDI messages on. Tones and
// synchronous waves hold the caller until they end, with a silent wait of the same length where
// nothing can be played. One asynchronous wave at a time runs on its own thread, which
// StopAsyncWave cancels and joins.
constexpr std::uint32_t kToneRate = 44100;
constexpr std::int16_t kToneAmplitude = 6000;

void Silence(std::uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

SystemSound::SystemSound() : output_(platform::audio::HasAudioOutput()) {}

// The thread reads cancelWave_ in this object, and destroying a joinable std::thread ends the
// program, so it is joined first.
SystemSound::~SystemSound() { StopAsyncWave(); }

bool SystemSound::SpeakerTone(std::uint16_t frequency, std::uint32_t milliseconds) {
  if (output_) {
    platform::audio::WaveSound tone;
    tone.sampleRate = kToneRate;
    const std::vector<std::int16_t> samples =
        platform::audio::SquareWave(frequency, milliseconds, kToneRate, kToneAmplitude);
    const auto* bytes = reinterpret_cast<const char*>(samples.data());
    // The samples are copied as raw bytes, two each: 44100 samples become 88200 bytes.
    tone.data.assign(bytes, bytes + samples.size() * sizeof(std::int16_t));
    if (platform::audio::PlayPcm(tone, nullptr)) return true;
  }
  Silence(milliseconds);
  return true;
}

bool SystemSound::OpenMidi() { return midi_.Open(output_); }

void SystemSound::CloseMidi() { midi_.Close(); }

void SystemSound::MidiMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  midi_.Send(status, data1, data2);
}

void SystemSound::PlayWave(const std::string& path, bool async) {
  // A new sound cuts off the one still playing.
  StopAsyncWave();
  std::optional<platform::audio::WaveSound> wave = platform::audio::ReadWaveFile(path);
  if (!wave) return;
  if (async) {
    if (!output_) return;
    // StopAsyncWave may have left the flag set, so it is cleared before the new thread starts to
    // read it.
    cancelWave_ = false;
    asyncWave_ = std::thread([this, w = std::move(*wave)] { platform::audio::PlayPcm(w, &cancelWave_); });
    return;
  }
  if (!output_ || !platform::audio::PlayPcm(*wave, nullptr)) Silence(wave->DurationMs());
}

void SystemSound::StopAsyncWave() {
  // A thread whose sound has ended by itself is still joinable and is joined here too.
  if (!asyncWave_.joinable()) return;
  cancelWave_ = true;
  asyncWave_.join();
}

}  // namespace kestrawn::sound
