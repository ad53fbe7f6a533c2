// The sound devices as the sound primitives use them: the speaker, the MIDI
// synthesizer and wave files.
#pragma once

#include <cstdint>
#include <string>

namespace kestrawn::core {

// A host without any sound device answers no service: speaker tones then
// fail as a speaker that cannot be opened (error 0x0105), there is no MIDI,
// and wave files are looked for but not heard. A host whose machine has no
// audio output still answers a service that keeps the timing, so that a
// program runs as long as it would with sound.
class SoundService {
 public:
  virtual ~SoundService() = default;

  // A square-wave tone of [frequency] Hz for [milliseconds], played to its
  // end; nothing else runs meanwhile. False when the speaker cannot be used.
  virtual bool SpeakerTone(std::uint16_t frequency, std::uint32_t milliseconds) = 0;

  // Opens the first MIDI synthesizer and resets it (every note off, the
  // instrument back to the first); false when there is none.
  virtual bool OpenMidi() = 0;
  virtual void CloseMidi() = 0;
  // One short message on the open synthesizer: note on (0x90), note off
  // (0x80) or program change (0xC0, [data2] unused), on channel 0.
  virtual void MidiMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;

  // Plays the wave file at [path] (a path for the operating system, UTF-8).
  // Synchronous play returns when the sound has ended; [async] returns at
  // once, and the next wave file played cuts it off. A file that cannot be
  // played is silently skipped, as the system's own player does.
  virtual void PlayWave(const std::string& path, bool async) = 0;
};

}  // namespace kestrawn::core
