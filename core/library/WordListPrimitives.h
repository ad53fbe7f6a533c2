// The primitives that take apart, build, search and rearrange lists, words
// and pictures, with one rule per kind of sequence.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Carries out one word-and-list primitive, with the dispatcher protocol: the
// inputs lie on the value stack, the first deepest, and are popped here.
// Codes: 92 first, 93 last, 94 butfirst, 95 butlast, 97 word (any number),
// 99 ascii, 100 char, 101 empty?, 103 item, 105 list?, 106 fput, 107 lput,
// 108 member?, 110 number?, 112 word?, 116 count, 141 replace, 304 member,
// 305 butmember, 306 frommember, 307 pick, 308 shuffle, 318 .reverse; also
// 96 sentence and 104 list (any number). Another code is internal error 26.
// The caller records the failing primitive.
Node WordListPrimitive(Interp& L, std::uint16_t code, std::uint8_t given);

// Pops [n] words and joins them (the word primitive): text with text,
// pictures with pictures. nil with the error set on failure.
Node ConcatWords(Interp& L, std::uint8_t n);

// The instruction list of the case form for [value]: the clauses are groups
// of values each followed by an instruction list, and a last element after
// an instruction list is the default; the empty list when nothing matches.
Node CaseLookup(Interp& L, Node value, Node clauses);

}  // namespace kestrawn::core
