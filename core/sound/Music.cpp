// The note words of play.
//
// A note word is read once, left to right: optional digits for the length,
// one letter, and what that letter takes after it; anything left over makes
// the word malformed. The durations of the seven lengths are kept computed
// for the current tempo. The five shorter lengths are computed in 16-bit
// arithmetic, whose sums wrap at tempos above 11071; the wrap is kept, so
// that a piece written for those tempos sounds as it always did.
#include "core/sound/Music.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/files/FileNames.h"
#include "core/text/StringUtil.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrBadNoteWord = 0x0B02;
constexpr std::uint16_t kErrNoSpeaker = 0x0105;
constexpr std::uint16_t kErrNoWaveFile = 0x1302;
constexpr std::uint8_t kRest = 128;
constexpr std::uint8_t kSpeakerInstrument = 128;
constexpr std::uint16_t kLowestTone = 37;
constexpr std::string_view kNoteLetters = "CDEFGABHPROTLSWI";

// The semitone of each note letter within its octave.
int LetterSemitone(char letter) {
  switch (letter) {
    case 'C': return 1;
    case 'D': return 3;
    case 'E': return 5;
    case 'F': return 6;
    case 'G': return 8;
    case 'A': return 10;
    default: return 12;  // B and H
  }
}

// The index 1..7 of a length that is a power of two from 1 to 64, else 0.
int LengthIndex(std::uint32_t length) {
  for (int k = 0; k < 7; ++k)
    if (length == (1u << k)) return k + 1;
  return 0;
}

// A cursor over the word's characters.
struct NoteText {
  std::string text;
  std::size_t at = 0;

  bool AtEnd() const { return at >= text.size(); }
  char Peek() const { return AtEnd() ? '\0' : text[at]; }
  char PeekUpper() const { return static_cast<char>(UpCaseChar(static_cast<std::uint8_t>(Peek()))); }
  bool IsDigit() const { return Peek() >= '0' && Peek() <= '9'; }
  // Decimal digits in 16-bit arithmetic; whether there were any.
  bool Digits(std::uint16_t& value) {
    bool any = false;
    value = 0;
    while (IsDigit()) {
      value = static_cast<std::uint16_t>(value * 10 + (text[at++] - '0'));
      any = true;
    }
    return any;
  }
};

void Malformed(Interp& L, Node word) { SetError(L, kErrBadNoteWord, word); }

// After a note or a rest the tempo takes its step, while it stays in range.
void StepTempo(Interp& L) {
  MusicState& m = L.sound.music;
  if (m.tempoStep == 0) return;
  const std::int32_t next = m.tempo + m.tempoStep;
  if (next >= 2 && next <= 65535) SetTempo(L, static_cast<std::uint16_t>(next));
}

// The letters that set something: octave, tempo, default length and
// instrument. Each must end the word.
void ReadOctave(Interp& L, NoteText& t, Node word) {
  MusicState& m = L.sound.music;
  std::uint16_t octave = 0;
  if (t.IsDigit()) {
    t.Digits(octave);
  } else if (t.Peek() == '#') {
    ++t.at;
    octave = static_cast<std::uint16_t>(m.octave + 1);
  } else if (t.PeekUpper() == 'B') {
    ++t.at;
    if (m.octave == 0) return Malformed(L, word);
    octave = static_cast<std::uint16_t>(m.octave - 1);
  }
  if (octave >= 7 || !t.AtEnd()) return Malformed(L, word);
  m.octave = static_cast<std::uint8_t>(octave);
}

void ReadTempo(Interp& L, NoteText& t, Node word) {
  MusicState& m = L.sound.music;
  int sign = 0;
  if (t.Peek() == '+' || t.Peek() == '-') sign = t.text[t.at++] == '+' ? 1 : -1;
  std::uint16_t n = 0;
  const bool any = t.Digits(n);
  if (!t.AtEnd()) return Malformed(L, word);
  if (sign == 0) {
    if (n == 0) return Malformed(L, word);
    SetTempo(L, n);
    m.tempoStep = 0;
  } else {
    m.tempoStep = sign * static_cast<std::int32_t>(any ? n : 1);
  }
}

void ReadDefaultLength(Interp& L, NoteText& t, Node word) {
  std::uint16_t n = 0;
  t.Digits(n);
  if (LengthIndex(n) == 0 || !t.AtEnd()) return Malformed(L, word);
  L.sound.music.defaultLength = static_cast<std::uint8_t>(n);
}

void ReadInstrument(Interp& L, NoteText& t, Node word) {
  // Without a synthesizer the instrument word means nothing.
  if (!L.sound.midiOpen) return;
  std::uint16_t n = 0;
  if (!t.Digits(n) || n > kSpeakerInstrument || !t.AtEnd()) return Malformed(L, word);
  L.sound.instrument = static_cast<std::uint8_t>(n);
  if (n != kSpeakerInstrument) L.host.Sound()->MidiMessage(0xC0, static_cast<std::uint8_t>(n), 0);
}

}  // namespace

void SetTempo(Interp& L, std::uint16_t tempo) {
  SoundState& s = L.sound;
  s.music.tempo = tempo;
  const std::uint32_t t = tempo;
  s.durations[0] = (t / 2 + 240000) / t;
  s.durations[1] = (t / 2 + 120000) / t;
  const std::uint16_t wholes[] = {60000, 30000, 15000, 7500, 3750};
  for (int k = 0; k < 5; ++k) {
    const auto sum = static_cast<std::uint16_t>(tempo / 2 + wholes[k]);
    s.durations[k + 2] = static_cast<std::uint16_t>(sum / tempo);
  }
}

void ResetMusic(Interp& L) {
  MusicState& m = L.sound.music;
  m = MusicState{};
  SetTempo(L, m.tempo);
}

std::uint16_t NoteFrequency(int octave, int semitone) {
  // The one pitch of the speaker's table that is not the rounded
  // equal-tempered one.
  if (octave == 0 && semitone == 7) return 93;
  const int midi = 35 + 12 * octave + semitone;
  return static_cast<std::uint16_t>(std::lround(440.0 * std::pow(2.0, (midi - 69) / 12.0)));
}

bool PlaySpeakerTone(Interp& L, std::uint16_t frequency, std::uint32_t milliseconds, Node datum) {
  SoundService* sound = L.host.Sound();
  if (sound == nullptr || !sound->SpeakerTone(std::max(frequency, kLowestTone), milliseconds)) {
    SetError(L, kErrNoSpeaker, datum);
    return false;
  }
  return true;
}

void PlayTimedNote(Interp& L, std::uint8_t note, std::uint32_t milliseconds) {
  SoundService* sound = L.host.Sound();
  const bool tone = note != kRest && sound != nullptr && L.sound.midiOpen;
  L.sound.notePlaying = true;
  if (tone) sound->MidiMessage(0x90, note, 127);
  L.host.WaitMilliseconds(milliseconds);
  if (tone) sound->MidiMessage(0x80, note, 127);
  L.sound.notePlaying = false;
}

void PlayNoteWord(Interp& L, Node word) {
  // The stop poll lets handlers run, and a handler may collect.
  Rooted guard(L, word);
  SoundState& s = L.sound;
  if (s.resetPending) {
    s.resetPending = false;
    ResetMusic(L);
  }
  if (L.host.StopRequested() && L.errors.code == 0) SetError(L, kErrStopped);
  if (L.errors.code != 0) return;

  NoteText t{GetString(L, word)};
  std::uint16_t length = 0;
  t.Digits(length);
  if (length == 0) length = s.music.defaultLength;
  const int k = LengthIndex(length);
  if (k == 0 || t.AtEnd()) return Malformed(L, word);
  const char letter = t.PeekUpper();
  if (kNoteLetters.find(letter) == std::string_view::npos) return Malformed(L, word);
  ++t.at;
  switch (letter) {
    case 'R': return ResetMusic(L);
    case 'S': return;
    case 'O': return ReadOctave(L, t, word);
    case 'T': return ReadTempo(L, t, word);
    case 'L': return ReadDefaultLength(L, t, word);
    case 'I': return ReadInstrument(L, t, word);
    case 'W': return PlayWaveFile(L, std::string_view(t.text).substr(t.at), false);
    default: break;
  }

  // A rest or a note; a sharp or a flat moves this note only.
  int octave = s.music.octave;
  int semitone = 0;
  if (letter != 'P') {
    semitone = LetterSemitone(letter);
    if (t.Peek() == '#') {
      ++t.at;
      if (++semitone > 12) {
        if (octave < 6) {
          semitone = 1;
          ++octave;
        } else {
          semitone = 12;
        }
      }
    } else if (t.PeekUpper() == 'B') {
      ++t.at;
      if (--semitone < 1) {
        if (octave > 0) {
          semitone = 12;
          --octave;
        } else {
          semitone = 1;
        }
      }
    }
  }
  const bool dotted = t.Peek() == '.';
  if (dotted) ++t.at;
  if (!t.AtEnd()) return Malformed(L, word);
  std::uint32_t duration = s.durations[k - 1];
  if (dotted) duration += duration / 2;

  if (letter == 'P') {
    PlayTimedNote(L, kRest, duration);
  } else if (s.midiOpen && s.instrument != kSpeakerInstrument) {
    PlayTimedNote(L, static_cast<std::uint8_t>(35 + 12 * octave + semitone), duration);
  } else if (!PlaySpeakerTone(L, NoteFrequency(octave, semitone), duration, word)) {
    return;
  }
  StepTempo(L);
}

void PlayWaveFile(Interp& L, std::string_view name, bool async) {
  std::string path = TrimText(name);
  if (path.empty()) return;
  const bool fits = CompletePath(L, path, L.files.wavePath, ".wav");
  if (!fits || !FileExists(path)) {
    SetError(L, kErrNoWaveFile, MakeTextWord(L, path));
    return;
  }
  if (SoundService* sound = L.host.Sound()) sound->PlayWave(OsFileName(path), async);
}

}  // namespace kestrawn::core
