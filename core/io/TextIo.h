// The text input and output primitives: print and its family, the reads of
// lines, words, characters and keys, the print-to and read-from streams, the
// command window's cursor, colours and prompts, and the greeting.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Texts of this unit, by number.
enum IoTextNumber : std::uint16_t {
  kTextCommandPrompt = 3400,
  kTextReadListPrompt = 3401,
  kTextDefinitionPrompt = 3402,
  kTextDefinitionContinuationPrompt = 3403,
  kTextContinuationMark = 3404,
  kTextUnknownCode = 3405,
};

// The version the greeting shows (its first three characters).
inline constexpr char kVersionText[] = "1.1.037";

// The dispatcher of codes 69 to 89, 91 and 297 (the protocol of
// core/dict/Dispatch.h). After an error it records the code as the failing
// primitive when none is recorded yet.
Node TextIoDispatcher(Interp& L, std::uint16_t code, std::uint8_t given);

// Binds the dispatcher to its unit.
void RegisterTextIo(Interp& L);

// The unit's start: the prompts, then the greeting.
void StartTextIo(Interp& L);

// Clears the command window and writes the greeting with the version in
// place of its "@"; the prompts become "? " and ": ". Runs at start-up and
// at every workspace reset.
void PrintGreeting(Interp& L);

// Closes the print-to and read-from streams (output back to the console,
// reads from the command line); the workspace reset uses it. A print-to of
// the clipboard hands its text to the clipboard here.
void CloseStreams(Interp& L);

// Prints the top [count] values of the value stack (the first deepest) as
// print ([asList] false) or show ([asList] true) do, into the print-to
// target; [newline] puts a blank between them and a newline after the last.
// The values are removed.
void PrintInputs(Interp& L, std::uint8_t count, bool asList, bool newline);

}  // namespace kestrawn::core
