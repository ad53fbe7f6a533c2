// The MIDI output: a synthesizer port of the ALSA sequencer when the machine
// has one, else the FluidSynth software synthesizer with a General MIDI
// sound font on the audio output.
#pragma once

#include <cstdint>
#include <memory>

namespace kestrawn::platform::audio {

class MidiSynth {
 public:
  MidiSynth();
  ~MidiSynth();
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  // Opens the first synthesizer that answers and resets it; false when
  // there is none. [audioOutput] says whether the software synthesizer may
  // be tried (it needs the audio output). The software synthesizer is made
  // once and kept, since loading its sound font takes a while.
  bool Open(bool audioOutput);
  void Close();
  // A channel message of two data bytes (note on, note off) or one
  // (program change).
  void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

 private:
  struct Sequencer;
  struct Software;
  std::unique_ptr<Sequencer> sequencer_;
  std::unique_ptr<Software> software_;
  bool softwareFailed_ = false;
  enum class Target { None, Sequencer, Software } open_ = Target::None;
};

}  // namespace kestrawn::platform::audio
