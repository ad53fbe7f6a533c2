// Words and characters: the text of every shape of word, sub-words, and the
// comparison family that the dictionary, equality and sorting share.
//
// Every shape reads as the text it prints as: a text node its characters; an
// integer or real node its formatted text without the precision setting; a
// prefixed word its prefix (when not 0) and the text of the word it wraps; a
// word record the text of its name; a picture no characters. Comparisons fold
// case with UpCaseChar while ValueSettings::caseInsensitive is 1, except the
// Exact member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/heap/NodeLayout.h"
#include "core/values/NumberFormat.h"

namespace kestrawn::core {

struct Interp;

// A new text word holding `text` (at most 65535 characters).
Node MakeTextWord(Interp& L, std::string_view text);
// A new text word of the first n characters of a buffer.
Node WordFromChars(Interp& L, const char* chars, std::size_t n);
// The whole text of a word of any shape (empty for nil, lists and pictures).
std::string WordText(const Interp& L, Node word);
// The text of a word cut to 255 characters.
std::string GetString(const Interp& L, Node word);

// A cursor over the characters of a word, the state of GetChar. It holds the
// node it still reads: a caller that allocates between two reads must root
// `node`.
struct CharCursor {
  Node node = kNil;
  std::uint16_t index = 0;
  // The printed form of a number node while it is read.
  char buffer[kNumberTextMax] = {};
  std::uint8_t bufferLength = 0;
  std::uint8_t bufferIndex = 0;

  CharCursor() = default;
  explicit CharCursor(Node word) : node(word) {}
};
// The next character of the word in `ch`; false at the end. A node that
// cannot be part of a word is internal error 101.
bool GetChar(const Interp& L, CharCursor& cursor, char& ch);

// The first character of a word's text; 0 when there is none.
char FirstChar(const Interp& L, Node v);
// The number of characters of a word: a prefixed word's length field, a
// picture's data length, the formatted length of a number.
std::uint32_t WordLength(const Interp& L, Node v);

// A part of a word: `count` characters from `start` (0-based). count 0, or a
// start at the end, gives the empty word; a start beyond the end is error
// 0x0E02 (datum w) and nil. With keepPrefix a quote or colon that comes first
// becomes the prefix of a prefixed word around the rest.
Node SubWord(Interp& L, Node w, std::uint32_t start, std::uint32_t count, bool keepPrefix);
// w without its first character (the quote or colon of a source word).
Node StripPrefix(Interp& L, Node w);
// The first n characters of w, keeping a prefix.
Node WordHead(Interp& L, Node w, std::uint32_t n);
// Skips `skip` characters and copies up to `count` more into `destination`;
// answers how many characters it read in all.
std::uint32_t CopyWordChars(const Interp& L, Node w, std::uint32_t skip, char* destination, std::uint32_t count);

// The character folded to its capital while the case mode is insensitive.
char UpCaseIfInsensitive(const Interp& L, char ch);

// -1, 0 or 1: the first unequal characters decide (as unsigned bytes); a text
// that ends first is the smaller. The same node compares 0 at once.
int CompareWords(const Interp& L, Node a, Node b);
int CompareWordsExact(const Interp& L, Node a, Node b);
// CompareWords on the texts cut to 255 characters.
int CompareWordsAsStrings(const Interp& L, Node a, Node b);
int CompareStringWithWord(const Interp& L, std::string_view s, Node w);
int CompareWordWithString(const Interp& L, Node w, std::string_view s);
int CompareStrings(const Interp& L, std::string_view s1, std::string_view s2);
int CompareCharBuffers(const Interp& L, const char* p, std::size_t n, const char* q, std::size_t m);

}  // namespace kestrawn::core
