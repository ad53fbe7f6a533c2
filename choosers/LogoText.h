// Turning what the user typed or picked into Logo text that reads back as
// meant: the typed inputs of the universal chooser, file and variable names
// spliced into an instruction, and the short form of a file name.
//
// Every name a chooser splices into Logo text goes through QuotedWord (or
// EscapedName for a name without its quote): the result, read by the
// reader, is one word whose text is exactly the name, whatever characters
// it holds. Result 107 runs the text at once, so a name that read back as
// several words would run whatever followed its blank or bracket.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrawn::choosers {

// The characters that end or split a word: the blank, the double quote and
// ( ) * + - / ; < = > [ ] ~.
bool IsDelimiterChar(char c);

// A name's characters, each that would end, split or change the word as
// the reader reads it preceded by a backslash (the delimiters and the
// backslash itself); control characters are written as their decimal
// code, "\13." for a carriage return.
std::string EscapedName(std::string_view name);
// A double quote and the escaped name: a word that reads back as [name].
std::string QuotedWord(std::string_view name);

// The typed text of an input of [kind] (the kinds of the primitives'
// argument masks) as a Logo literal, or empty when it is refused:
// bracketed texts must balance; a text beginning with ":" is a variable
// reference; kinds 5, 8 and 10 are lists, 4 and 7 as typed, 2 a list when
// the text holds an unescaped blank and otherwise a word; every other kind
// a word (a text beginning with a digit is a number and stays as typed).
std::string NormaliseInputText(std::string_view text, std::uint8_t kind);

// The short form of a chosen file's [name] (host paths, '/' separating):
// the [extension] cut off its end, then the name relative to [directory]
// when it lies in it, else "%" and the name relative to [defaultDir] when
// it lies there, else the whole name. The case of every letter is kept
// (names are compared exactly, as the file system does), and an
// extension is cut only where it matches exactly, so the short form names
// the same file when the loader adds the extension back.
std::string ShortenFileName(std::string_view name, std::string_view directory, std::string_view extension,
                            std::string_view defaultDir);

// The setttext chooser's text: "[face] [size weight italic flag1 flag2]",
// with every delimiter of the face but the blank escaped (so the face reads
// back as the words of a list that print as the face).
std::string FontChooserText(std::string_view face, int size, int weight, int italic, int flag1, int flag2);

}  // namespace kestrawn::choosers
