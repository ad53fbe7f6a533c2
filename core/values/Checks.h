// Argument checks: the standard error words for inputs of the wrong shape.
//
// Every check answers true when it failed, after setting the error word and
// its datum (the value checked); the caller then returns at once. A check
// never leaves by a jump.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// The empty list (0x0302), the empty word (0x0402), the empty picture (0x1802)
// and the bad number nodes (2) fail.
bool CheckNonEmpty(Interp& L, Node v);
bool CheckList(Interp& L, Node v);              // 0x0602
bool CheckTwoElementList(Interp& L, Node v);    // 0x1102 unless exactly two elements
bool CheckFourElementList(Interp& L, Node v);   // 0x1202 unless exactly four
bool CheckFiveElementList(Interp& L, Node v);   // 0x1702 unless exactly five
bool CheckSixElementList(Interp& L, Node v);    // 0x1702 unless exactly six
bool CheckWord(Interp& L, Node v);              // 0x0102
bool CheckNotPicture(Interp& L, Node v);        // 0x0802 unless a word that is no picture
bool CheckPicture(Interp& L, Node v);           // 0x0702
// A word that can name something: no picture and no list (0x0802), not empty
// (0x0402).
bool CheckName(Interp& L, Node v);
// The text of a new name, checked only when no error is pending: empty, of
// number syntax, beginning with a quote or a colon, or holding a character
// below "!" fails with error 42 and a word of the text as datum.
bool CheckNameText(Interp& L, std::string_view text);
// given < minimum: error 7; given > maximum: error 17.
bool CheckInputCount(Interp& L, int given, int minimum, int maximum);

// The words true and false in either language. TestTruth answers the truth of
// `v`; a word that is neither is error 10 with `v` as datum (answer false).
bool TestTruth(Interp& L, Node v);
// The dictionary entry of true or false in the current language.
Node TruthWord(Interp& L, bool b);

// A warning beep of the given kind, unless the beep option silences them.
void Beep(Interp& L, unsigned kind = 0);

}  // namespace kestrawn::core
