// The sound primitives.
//
// Every primitive here reads its inputs where they lie on the value stack
// and drops them at the end, so they stay roots while notes sound: a wait
// lets window handlers run, and a handler may run Logo and collect.
#include "core/sound/SoundPrimitives.h"

#include "core/Interp.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/heap/Stacks.h"
#include "core/sound/Music.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrBadNoteWord = 0x0B02;
constexpr std::uint16_t kErrFrequencyWithoutLength = 0x0011;
constexpr int kInternalUnknownCode = 26;

// The input [i] of [given] (0 the first).
Node Input(const Interp& L, std::uint8_t given, std::uint8_t i) {
  // Depth 0 on the value stack is the last input, so the order is turned round: with three inputs,
  // input 0 lies at depth 2.
  return PeekValue(L, static_cast<std::uint32_t>(given - 1 - i));
}

bool SoundOn(const Interp& L) { return L.workspace.options.sound; }

std::uint16_t ToneNumber(Interp& L, Node v) { return static_cast<std::uint16_t>(IntegerInRange(L, v, 1, 65535)); }

// Walks the inputs as one sequence in which two plain numbers in a row make a tone: the first
// waits in frequency, with pending set, until the second gives its length. A list input holds its
// own pairs of frequency and length.
void Sound(Interp& L, std::uint8_t given) {
  bool pending = false;
  std::uint16_t frequency = 0;
  for (std::uint8_t i = 0; i < given && L.errors.code == 0; ++i) {
    Node v = Input(L, given, i);
    if (!IsList(L, v)) {
      const std::uint16_t n = ToneNumber(L, v);
      if (L.errors.code != 0) break;
      if (!pending) {
        frequency = n;
        pending = true;
      } else {
        pending = false;
        PlaySpeakerTone(L, frequency, n, kNil);
      }
      continue;
    }
    // A frequency still waiting is dropped here, so the inputs 440 [220 100] sound 220 Hz alone
    // and raise no error at the end.
    pending = false;
    Node cell = v;
    Rooted guard(L, cell);
    // A pair needs a cell with another after it, so an odd last element is passed over: [440 200
    // 880] sounds 440 Hz for 200 ms and stops at the cell of 880.
    while (L.errors.code == 0 && ListRest(L, cell) != kNil) {
      const std::uint16_t f = ToneNumber(L, ListFirst(L, cell));
      const std::uint16_t ms = ToneNumber(L, ListFirst(L, ListRest(L, cell)));
      if (L.errors.code != 0) break;
      PlaySpeakerTone(L, f, ms, kNil);
      cell = ListRest(L, ListRest(L, cell));
    }
  }
  // Tones before the unpaired number have sounded by now: the inputs 440 200 880 play one tone and
  // then set this error.
  if (L.errors.code == 0 && pending) SetError(L, kErrFrequencyWithoutLength);
}

void Play(Interp& L, std::uint8_t given) {
  SoundService* sound = L.host.Sound();
  // The synthesizer is opened and reset for this call only.
  L.sound.midiOpen = sound != nullptr && sound->OpenMidi();
  for (std::uint8_t i = 0; i < given && L.errors.code == 0; ++i) {
    Node v = Input(L, given, i);
    if (IsPicture(L, v)) {
      SetError(L, kErrBadNoteWord, v);
    } else if (!IsList(L, v)) {
      PlayNoteWord(L, v);
    } else {
      Node cell = v;
      Rooted guard(L, cell);
      for (; cell != kNil && !IsEmptyList(L, cell) && L.errors.code == 0; cell = ListRest(L, cell)) {
        Node element = ListFirst(L, cell);
        if (IsList(L, element) || IsPicture(L, element)) {
          SetError(L, kErrBadNoteWord, element);
        } else {
          PlayNoteWord(L, element);
        }
      }
    }
  }
  // The loops above end on an error code and do not return, so a malformed word also comes through
  // here and the synthesizer is closed.
  if (L.sound.midiOpen) sound->CloseMidi();
  L.sound.midiOpen = false;
}

bool IsName(const Interp& L, Node v) { return IsNonEmptyWord(L, v) && !IsPicture(L, v); }

// The last file name of the last input is played without waiting for it.
void PlayWaves(Interp& L, std::uint8_t given) {
  // The cell of that name when the last input is a list.
  Node last = kNil;
  // Needs at least one input, which SoundPrimitive ensures; with none the index would wrap to 255.
  Node lastInput = Input(L, given, static_cast<std::uint8_t>(given - 1));
  if (IsList(L, lastInput)) {
    // The search goes on to the end because elements that are no names may follow: in [a b []] the
    // cell of b is kept.
    for (Node c = lastInput; c != kNil && !IsEmptyList(L, c); c = ListRest(L, c))
      if (IsName(L, ListFirst(L, c))) last = c;
  }
  Rooted lastGuard(L, last);
  for (std::uint8_t i = 0; i < given && L.errors.code == 0; ++i) {
    Node v = Input(L, given, i);
    const bool lastOne = i + 1 == given;
    if (IsPicture(L, v)) {
      SetError(L, kErrBadNoteWord, v);
    } else if (!IsList(L, v)) {
      if (IsNonEmptyWord(L, v)) PlayWaveFile(L, WordText(L, v), lastOne);
    } else {
      Node cell = v;
      Rooted guard(L, cell);
      for (; cell != kNil && !IsEmptyList(L, cell) && L.errors.code == 0; cell = ListRest(L, cell)) {
        Node element = ListFirst(L, cell);
        if (IsEmptyList(L, element)) continue;
        if (IsList(L, element) || IsPicture(L, element)) {
          SetError(L, kErrPictureForWord, element);
        } else if (IsNonEmptyWord(L, element)) {
          // Cells are compared, not names, so in [a a] the first is played with async false and
          // only the second with async true.
          PlayWaveFile(L, WordText(L, element), lastOne && cell == last);
        }
      }
    }
  }
}

void Wait(Interp& L, Node v) {
  const auto ms = static_cast<std::uint32_t>(IntegerInRange(L, v, 1, 65535));
  if (L.errors.code == 0) L.host.WaitMilliseconds(ms);
}

}  // namespace

Node SoundPrimitive(Interp& L, std::uint16_t code, std::uint8_t given) {
  switch (code) {
    case kCodeWait:
      Wait(L, PeekValue(L, 0));
      break;
    case kCodeSound:
      if (SoundOn(L)) Sound(L, given);
      break;
    case kCodePlay:
      if (SoundOn(L)) Play(L, given);
      break;
    case kCodePlaywave:
      if (SoundOn(L) && given > 0) PlayWaves(L, given);
      break;
    default:
      FatalError(L, kInternalUnknownCode);
  }
  // The inputs are dropped here also when sound is off or an error was set; the primitives above
  // only peek at them.
  DropValues(L, given);
  return kNil;
}

}  // namespace kestrawn::core
