// The printer: Logo values written through the output sink.
//
// Words print as their text; lists in brackets, with a blank between two
// elements unless both are lists. With the sink's escape bit a word is
// written so that the reader gives back the same characters (a backslash
// before what the reader would take for something else, a control
// character as a backslash, its decimal code and a "."); with the layout
// bit the line breaks the reader stored in a list come back; a fold width
// breaks long lists; the output limit cuts the text with " ...".
#pragma once

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// A word, escaped when the sink asks for escapes.
void PrintWord(Interp& L, Node word);
// A word, or a list with its brackets.
void PrintValue(Interp& L, Node value);
// The elements of a list without the outer brackets.
void PrintListContents(Interp& L, Node list);
// The top-level entry of print, show and type: `asList` keeps a list's
// brackets (show). A cut by the output limit ends with " ...".
void PrintTop(Interp& L, Node value, bool asList);
// PrintValue with a quote in front of a word that does not read as a number
// (and is no picture), when the sink is the memory buffer: text that is read
// back as instructions. The word after the quote follows the reader's rules
// for a quoted word.
void PrintQuotedValue(Interp& L, Node value);

}  // namespace kestrawn::core
