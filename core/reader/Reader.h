// The reader: Logo text into lists.
//
// A logical line is read from one of three sources (the console or the Logo
// source file being loaded; the source chosen by readfrom; a string), split
// into tokens and built into a nested list. Every word becomes a
// PrefixedWord around a text word; a list node's layout byte records the
// line break before its element (0: none; n: a break and n - 1 blanks of
// indentation), so that a procedure printed later keeps its layout. A line
// whose last non-blank character is "~" continues on the next one.
//
// Errors: an unbalanced "]" sets error 44 (the list read so far is still
// answered); a missing "]" is not an error. When the console has no more
// input, ConsoleInputEnded becomes true, error 25 (stop) is set so that a
// running program ends, and the line is empty: the top-level loop then ends
// the program like bye, with exit code 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Reads the next logical line of the console or of the file being loaded
// and answers its list (the shared empty list for an empty line).
Node ReadLine(Interp& L);

// Reads the next logical line of the readfrom source (its file, else the
// console with the read-list prompt) and answers its list. Used by readlist,
// readword and readchar.
Node ReadFromSourceLine(Interp& L);

// Whether the console has reached the end of its input.
bool ConsoleInputEnded(const Interp& L);

// The list of a text: ParseStringToList reads at most 255 characters,
// ParseTextToList reads up to the first CR or zero and puts the tokenizer
// mode back to Logo text afterwards, ParsePCharToList reads up to the first
// zero. Each answers the shared empty list for an empty text; the last one
// also when an error was set.
Node ParseStringToList(Interp& L, std::string_view text);
Node ParseTextToList(Interp& L, std::string_view text);
Node ParsePCharToList(Interp& L, std::string_view text);

// The tokenizer mode of the next string parse (core/reader/ReaderState.h).
void SetTokenizerMode(Interp& L, std::uint8_t mode);

// Puts the end keyword into the line buffer as a line of its own and has the
// reader take it next; the file's end closes an open definition so.
void InjectEndLine(Interp& L);

// Empties the rest of a line left by readword.
void ClearReadAhead(Interp& L);

}  // namespace kestrawn::core
