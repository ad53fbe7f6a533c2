// The state of the music primitives: the note words' octave, tempo and
// lengths, the instrument, and whether a timed note sounds.
#pragma once

#include <array>
#include <cstdint>

namespace kestrawn::core {

struct MusicState {
  std::uint8_t octave = 3;         // 0..6
  std::uint16_t tempo = 120;       // beats per minute, 1..65535
  std::uint8_t defaultLength = 4;  // a quarter note
  std::int32_t tempoStep = 0;      // added to the tempo after every note
};

struct SoundState {
  MusicState music;
  // Milliseconds of a note of length 1, 2, 4, ... 64 at the current tempo.
  std::array<std::uint32_t, 7> durations{};
  // 0..127 a MIDI program; 128 sends the notes to the speaker even when a
  // synthesizer is there. It survives the reset of the music state.
  std::uint8_t instrument = 128;
  // The first note word played resets the music state.
  bool resetPending = true;
  // A synthesizer is open for the play that runs.
  bool midiOpen = false;
  // A timed note or rest sounds; the main window refuses to close meanwhile.
  bool notePlaying = false;
};

}  // namespace kestrawn::core
