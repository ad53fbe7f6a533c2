// Words and characters.
#include "core/values/Words.h"

#include <algorithm>
#include <cstring>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/heap/Allocator.h"
#include "core/io/OutputSink.h"
#include "core/text/StringUtil.h"

namespace kestrawn::core {

namespace {

// Turns the different shapes of word into one stream of characters, and builds, cuts and compares
// words on top of it. NextChar is the centre: its cursor walks from a record or prefixed word
// inward to the text or number node, and the functions for text, sub-words, copying and node
// comparison pull from it. Comparisons of nodes and of plain buffers meet in CompareSources, so
// both follow one ordering rule. An allocation can move nodes, so the functions that create words
// keep their source characters outside the heap while they allocate.
constexpr int kInternalNotAWord = 101;
constexpr int kInternalNoWordLength = 106;
constexpr std::size_t kStringMax = 255;

// A node where a word must be: the diagnostic goes to the console, then the
// program ends.
[[noreturn]] void BrokenWord(const Interp& cL, Node v, const char* where, int internal) {
  // The reading functions hold a const Interp, while flushing the output and ending the program
  // work on a mutable one.
  auto& L = const_cast<Interp&>(cL);
  FlushOutput(L);
  L.host.Text().WriteText("\r\n?SysTag=" + std::to_string(static_cast<int>(TagOf(L, v))) + " v " + where + " --> ");
  FatalError(L, internal);
}

// GetChar with the name of the operation for the diagnostic.
bool NextChar(const Interp& L, CharCursor& c, char& ch, const char* where) {
  for (;;) {
    // The buffer is served before the node is tested: once a number has been formatted into it the
    // node is already nil, and the other order would lose the number's text.
    if (c.bufferIndex < c.bufferLength) {
      ch = c.buffer[c.bufferIndex++];
      return true;
    }
    if (c.node == kNil) return false;
    switch (TagOf(L, c.node)) {
      case Tag::Record:
        c.node = At<WordRecord>(L, c.node)->name;
        break;
      case Tag::Prefixed: {
        const auto* p = At<PrefixedWord>(L, c.node);
        c.index = 0;
        // The cursor moves inward before the prefix is handed out, so the next call goes on with
        // the wrapped word and the prefix comes out once.
        c.node = p->ref;
        if (p->prefix != 0) {
          ch = static_cast<char>(p->prefix);
          return true;
        }
        break;
      }
      case Tag::Word: {
        const auto* w = At<WordNode>(L, c.node);
        if (w->subtype == kTextWord) {
          if (c.index < w->length) {
            ch = static_cast<char>(w->Data()[c.index++]);
            return true;
          }
        } else if (w->subtype == kLongWord || w->subtype == kRealWord) {
          std::string text = FormatNumber(L, c.node, false);
          std::size_t n = std::min(text.size(), sizeof c.buffer);
          std::memcpy(c.buffer, text.data(), n);
          c.bufferLength = static_cast<std::uint8_t>(n);
          c.bufferIndex = 0;
        }
        // Nil marks the end of the word. After a number the loop goes round once more and serves
        // the buffer just filled; a picture has filled nothing, so it ends without a character.
        c.node = kNil;
        break;
      }
      default:
        BrokenWord(L, c.node, where, kInternalNotAWord);
    }
  }
}

// The text of a word, at most `limit` characters.
std::string TextOf(const Interp& L, Node v, std::size_t limit, const char* where) {
  std::string text;
  // A text word is copied in one piece; the other shapes go through the cursor.
  if (v != kNil && TagOf(L, v) == Tag::Word && At<WordNode>(L, v)->subtype == kTextWord) {
    const auto* w = At<WordNode>(L, v);
    return std::string(reinterpret_cast<const char*>(w->Data()), std::min<std::size_t>(w->length, limit));
  }
  // A list has to be caught here, because NextChar would treat it as a broken word and end the
  // program.
  if (v != kNil && TagOf(L, v) == Tag::List) return text;
  CharCursor c(v);
  char ch;
  while (text.size() < limit && NextChar(L, c, ch, where)) text += ch;
  return text;
}

bool Folding(const Interp& L) { return L.values.caseInsensitive == 1; }

std::uint8_t Fold(bool fold, char c) {
  auto u = static_cast<std::uint8_t>(c);
  return fold ? UpCaseChar(u) : u;
}

// The comparison rule over two sources of characters: the first unequal
// pair decides, as unsigned bytes; the text that ends first is the smaller.
template <class NextA, class NextB>
int CompareSources(NextA nextA, NextB nextB, bool fold) {
  // Without folding, "a" (97) against "B" (66) gives 1; with folding it is "A" (65) against "B"
  // (66) and gives -1. "ab" against "abc" gives -1, because the first source ends while the second
  // still has a character.
  for (;;) {
    char a, b;
    bool hasA = nextA(a);
    bool hasB = nextB(b);
    if (!hasA) return hasB ? -1 : 0;
    if (!hasB) return 1;
    std::uint8_t x = Fold(fold, a), y = Fold(fold, b);
    if (x != y) return x < y ? -1 : 1;
  }
}

int CompareNodes(const Interp& L, Node a, Node b, bool fold) {
  // Identical nodes are equal without being read, two nils included. Otherwise nil reads as a text
  // without characters, while a list ends the program in NextChar.
  if (a == b) return 0;
  CharCursor ca(a), cb(b);
  return CompareSources([&](char& ch) { return NextChar(L, ca, ch, "getchar"); },
                        [&](char& ch) { return NextChar(L, cb, ch, "getchar"); }, fold);
}

}  // namespace

Node MakeTextWord(Interp& L, std::string_view text) {
  // The text may lie in a node, which the allocation below may move.
  std::string copy;
  if (L.heap.Contains(text.data())) {
    copy.assign(text);
    text = copy;
  }
  // The length has 16 bits. Cutting at 65535 comes before the cast, which would turn a length of
  // 65536 into 0.
  auto length = static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 0xFFFF));
  Node w = NewWord(L, kTextWord, length);
  if (length != 0) std::memcpy(At<WordNode>(L, w)->Data(), text.data(), length);
  return w;
}

Node WordFromChars(Interp& L, const char* chars, std::size_t n) {
  return MakeTextWord(L, std::string_view(chars, n));
}

std::string WordText(const Interp& L, Node word) { return TextOf(L, word, std::string::npos, "getstring"); }

std::string GetString(const Interp& L, Node word) { return TextOf(L, word, kStringMax, "getstring"); }

bool GetChar(const Interp& L, CharCursor& cursor, char& ch) { return NextChar(L, cursor, ch, "getchar"); }

char FirstChar(const Interp& L, Node v) {
  if (v != kNil && TagOf(L, v) == Tag::List) return 0;
  CharCursor c(v);
  char ch;
  return NextChar(L, c, ch, "FirstChar") ? ch : 0;
}

std::uint32_t WordLength(const Interp& L, Node v) {
  if (v == kNil) return 0;
  switch (TagOf(L, v)) {
    case Tag::Record:
      return WordLength(L, At<WordRecord>(L, v)->name);
    case Tag::Prefixed:
      // The stored length is trusted, not recounted, so whoever builds a prefixed word must pass a
      // length that includes the prefix.
      return At<PrefixedWord>(L, v)->writtenLength;
    case Tag::Word: {
      const auto* w = At<WordNode>(L, v);
      if (w->subtype == kLongWord || w->subtype == kRealWord)
        return static_cast<std::uint32_t>(FormatNumber(L, v, false).size());
      // For a picture this is the size of its data, although NextChar yields no characters for it.
      return w->length;
    }
    default:
      BrokenWord(L, v, "WordLength", kInternalNoWordLength);
  }
}

Node SubWord(Interp& L, Node w, std::uint32_t start, std::uint32_t count, bool keepPrefix) {
  if (count == 0) return L.emptyWord;
  std::uint32_t length = WordLength(L, w);
  if (length < start) {
    SetError(L, kErrBeyondWordEnd, w);
    return kNil;
  }
  // With length 5, start 3 and count 10 the count becomes 2. A start of 5 leaves 0 and gives the
  // empty word; a start of 6 has already failed above.
  count = std::min(count, length - start);
  if (count == 0) return L.emptyWord;
  CharCursor c(w);
  char ch;
  for (std::uint32_t i = 0; i < start; ++i)
    if (!NextChar(L, c, ch, "getchar")) break;
  std::string text;
  std::uint8_t prefix = 0;
  if (NextChar(L, c, ch, "getchar")) {
    // Only the first character of the part can become the prefix. It still counts towards the
    // total: the first 3 characters of :abc give the prefix ":" around "ab", with a written length
    // of 3.
    if (keepPrefix && (ch == '"' || ch == ':')) prefix = static_cast<std::uint8_t>(ch);
    else text += ch;
  }
  while (text.size() + (prefix != 0) < count && NextChar(L, c, ch, "getchar")) text += ch;
  // The characters are all in a std::string by now, so the cursor is no longer needed when the
  // allocations begin.
  Node t = MakeTextWord(L, text);
  if (!keepPrefix) return t;
  return NewPrefixedWord(L, prefix, static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 0xFFFF)), t);
}

Node StripPrefix(Interp& L, Node w) {
  if (w != kNil && TagOf(L, w) == Tag::Prefixed) {
    const auto* p = At<PrefixedWord>(L, w);
    // The wrapped word itself is answered, not a copy.
    if (p->prefix != 0 && p->ref != kNil) return p->ref;
  }
  // Here the quote or colon, if there is one, is an ordinary character of the text. A word of one
  // character gives the empty word; an empty word is shorter than the start 1, so SubWord sets its
  // error and answers nil.
  return SubWord(L, w, 1, 65535, true);
}

Node WordHead(Interp& L, Node w, std::uint32_t n) { return SubWord(L, w, 0, n, true); }

std::uint32_t CopyWordChars(const Interp& L, Node w, std::uint32_t skip, char* destination, std::uint32_t count) {
  CharCursor c(w);
  char ch;
  std::uint32_t read = 0;
  while (read < skip && NextChar(L, c, ch, "getchar")) ++read;
  // A word that ends within the skipped part leaves the destination untouched. With 5 characters,
  // skip 7 answers 5; skip 3 with count 10 copies 2 and also answers 5.
  if (read < skip) return read;
  std::uint32_t copied = 0;
  while (copied < count && NextChar(L, c, ch, "getchar")) destination[copied++] = ch;
  return read + copied;
}

char UpCaseIfInsensitive(const Interp& L, char ch) { return static_cast<char>(Fold(Folding(L), ch)); }

int CompareWords(const Interp& L, Node a, Node b) { return CompareNodes(L, a, b, Folding(L)); }

int CompareWordsExact(const Interp& L, Node a, Node b) { return CompareNodes(L, a, b, false); }

int CompareWordsAsStrings(const Interp& L, Node a, Node b) {
  if (a == b) return 0;
  return CompareStrings(L, GetString(L, a), GetString(L, b));
}

int CompareStringWithWord(const Interp& L, std::string_view s, Node w) {
  return CompareStrings(L, s, GetString(L, w));
}

int CompareWordWithString(const Interp& L, Node w, std::string_view s) {
  return CompareStrings(L, GetString(L, w), s);
}

int CompareStrings(const Interp& L, std::string_view s1, std::string_view s2) {
  if (s1 == s2) return 0;
  // Both texts are cut before they are compared, so two texts that differ only after character 255
  // compare as 0.
  s1 = s1.substr(0, std::min(s1.size(), kStringMax));
  s2 = s2.substr(0, std::min(s2.size(), kStringMax));
  return CompareCharBuffers(L, s1.data(), s1.size(), s2.data(), s2.size());
}

int CompareCharBuffers(const Interp& L, const char* p, std::size_t n, const char* q, std::size_t m) {
  std::size_t i = 0, j = 0;
  return CompareSources(
      [&](char& ch) {
        if (i >= n) return false;
        ch = p[i++];
        return true;
      },
      [&](char& ch) {
        if (j >= m) return false;
        ch = q[j++];
        return true;
      },
      Folding(L));
}

}  // namespace kestrawn::core
