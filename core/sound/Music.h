// The note words of play: lengths, octaves, tempo, instruments, rests and
// notes, and how each sounds on the speaker or the MIDI synthesizer.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// The state a reset gives: octave 3, default length 4, tempo 120, no tempo
// step. The instrument is kept.
void ResetMusic(Interp& L);
// The tempo and the note lengths computed from it.
void SetTempo(Interp& L, std::uint16_t tempo);

// The speaker's frequency of a note of [octave] 0..6 and [semitone] 1..12.
std::uint16_t NoteFrequency(int octave, int semitone);

// A tone on the speaker; a frequency below 37 Hz sounds as 37 Hz. When the
// speaker cannot be used the answer is false and error 0x0105 is set with
// [datum].
bool PlaySpeakerTone(Interp& L, std::uint16_t frequency, std::uint32_t milliseconds, Node datum);
// A MIDI note 0..127 (or 128 for a rest) for [milliseconds], while window
// events are let through; a stop ends it early.
void PlayTimedNote(Interp& L, std::uint8_t note, std::uint32_t milliseconds);
// Plays one note word (its first 255 characters); a malformed word is error
// 0x0B02 with [word] as datum.
void PlayNoteWord(Interp& L, Node word);
// Completes [name] with the wave directory and ".wav" and plays it; a file
// that does not exist is error 0x1302 with the completed name.
void PlayWaveFile(Interp& L, std::string_view name, bool async);

}  // namespace kestrawn::core
