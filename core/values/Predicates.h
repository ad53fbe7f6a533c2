// Value predicates and the classification that primitives switch on.
//
// The one place that answers what kind of value a node is. None of the
// predicates sets an error; the argument checks that do are in Checks.h.
// Words come in four shapes: a word node (text, integer, real, picture), a
// prefixed word (a quote or colon in front of a word, or no prefix at all), a
// word record standing for its name, and the empty word.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

bool IsEmptyList(const Interp& L, Node v);     // nil, or a list node with nil first and rest
bool IsList(const Interp& L, Node v);          // nil or a list node
bool IsNonEmptyList(const Interp& L, Node v);  // a list node whose first is not nil
bool IsWord(const Interp& L, Node v);          // tag 1, 2 or 4, pictures included
// A word with at least one character: a word node (but an empty text), a word
// record, or a prefixed word whose length is not 0.
bool IsNonEmptyWord(const Interp& L, Node v);
bool IsPicture(const Interp& L, Node v);       // a word node of subtype 5 or more
bool IsEmptyPicture(const Interp& L, Node v);  // a picture without images
bool IsNumberNode(const Interp& L, Node v);    // a word node of subtype 1 to 4

// The number syntax: optional sign, digits with an optional point (or the
// decimal separator), an optional exponent E or e with an optional sign. At
// least one digit before the exponent; "5." and ".5" are numbers, "." is not.
bool IsNumberSyntax(std::string_view text, char decimalSeparator);
// The same with the interpreter's decimal separator.
bool IsNumberString(const Interp& L, std::string_view text);
// A word that reads as a number: a number node, a text of number syntax, a
// word record by its name, a prefixed word without prefix by what it wraps.
// Anything else (a list, a picture, a quoted word, any other node) is not.
bool IsNumberText(const Interp& L, Node v);
// The word a value stands for as a number: word records by their name,
// prefixed words without prefix by what they wrap; nil for anything that
// cannot be a number.
Node NumberCandidate(const Interp& L, Node v);
// A list of exactly two elements that are both number text.
bool IsNumberPair(const Interp& L, Node v);
// A list (empty included) none of whose elements is a list or a picture.
bool IsListOfWords(const Interp& L, Node v);
// ClassifyValue gives an even kind: an empty list, word or picture.
bool IsEmptyValue(Interp& L, Node v);
// A picture, an image node, or a list holding one at any depth.
bool ContainsPicture(const Interp& L, Node v);
// Some procedure frame on the frame stack belongs to a call of this record.
bool IsProcedureRunning(const Interp& L, Node record);

// The seven kinds of value. kBadNumber and kBadNumberEmpty are word nodes of
// subtype 3 or 4, which no valid value has.
enum ValueKind : std::uint8_t {
  kEmptyListKind = 0,  // also any node that is neither a list nor a word
  kListKind = 1,
  kEmptyWordKind = 2,
  kWordKind = 3,
  kEmptyPictureKind = 4,
  kPictureKind = 5,
  kBadNumberEmptyKind = 6,
  kBadNumberKind = 7,
};

// The kind of a value; the two bad-number kinds also set error 2 with the node
// as datum.
ValueKind ClassifyValue(Interp& L, Node v);
// ClassifyValue, and an empty value is an error: 0x0302 for the empty list,
// 0x0402 the empty word, 0x1802 the empty picture (datum v).
ValueKind ClassifyNonEmpty(Interp& L, Node v);

}  // namespace kestrawn::core
