// The sound service of both programs over the machine's devices.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "core/host/SoundService.h"
#include "platform/audio/MidiSynth.h"

namespace kestrawn::sound {

// Tones and wave files go to the audio output; notes to the MIDI output.
// A machine without an audio output (a build server) keeps the timing: a
// tone takes its time in silence and a synchronous wave file its length,
// so programs that count on the time still run as they would with sound.
class SystemSound final : public core::SoundService {
 public:
  SystemSound();
  ~SystemSound() override;

  bool SpeakerTone(std::uint16_t frequency, std::uint32_t milliseconds) override;
  bool OpenMidi() override;
  void CloseMidi() override;
  void MidiMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
  void PlayWave(const std::string& path, bool async) override;

 private:
  // Stops the wave that plays asynchronously and waits for its thread.
  void StopAsyncWave();

  bool output_;
  platform::audio::MidiSynth midi_;
  std::thread asyncWave_;
  std::atomic<bool> cancelWave_{false};
};

}  // namespace kestrawn::sound
