// Words and characters: the text of every shape, sub-words, and the
// comparison family in both case modes.
#include <gtest/gtest.h>

#include <string>

#include "core/errors/Errors.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "tests/values/ValueBuilder.h"

namespace kestrawn::core::test {
namespace {

// Builds words from the ValueBuilder notation, or straight from text, and reads them back through
// several routes that must agree, so that a change to one reader or comparison shows up against
// the others. Googletest makes a new fixture object for each test, so a case mode, separator or
// error set on the interpreter doesn't reach the next test. Inside a test such settings last, so
// the table loops set the case mode or clear the error themselves. Expected positions and lengths
// count the characters as written, with a prefix such as the colon of ":abc" taking position 0.
class WordsTest : public ValuesTest {
 protected:
  // Steps a cursor through the word until GetChar reports the end. It sets no length limit of its
  // own and yields an empty string where there are no characters.
  std::string Chars(Node w) {
    CharCursor c(w);
    std::string s;
    char ch;
    while (GetChar(L, c, ch)) s += ch;
    return s;
  }
};

TEST_F(WordsTest, TextOfEveryShape) {
  struct Case {
    const char* value;
    const char* text;
    // Counts the prefix too: ":abc" is 4. A number counts its printed characters, so "%1e-25" is
    // 5.
    std::uint32_t length;
  };
  const Case cases[] = {
      {"abc", "abc", 3},   {":abc", ":abc", 4}, {"\"abc", "\"abc", 4}, {"%2.5", "2.5", 3},
      {"%-17", "-17", 3},  {"%1e-25", "1e-25", 5}, {"~e", "", 0},    {"~w", "", 0},
  };
  for (const auto& c : cases) {
    Node v = Build(c.value);
    EXPECT_EQ(Chars(v), c.text) << c.value;
    EXPECT_EQ(GetString(L, v), c.text) << c.value;
    EXPECT_EQ(WordText(L, v), c.text) << c.value;
    EXPECT_EQ(WordLength(L, v), c.length) << c.value;
    // For the two empty rows, text[0] is the terminating zero of the literal, so the same line
    // expects FirstChar to give 0 there.
    EXPECT_EQ(FirstChar(L, v), c.text[0]) << c.value;
  }
  // A word record reads as its name; a picture and a list have no characters.
  Node record = NewWordRecord(L);
  Node name = MakeTextWord(L, "Hello");
  At<WordRecord>(L, record)->name = name;
  EXPECT_EQ(Chars(record), "Hello");
  EXPECT_EQ(WordLength(L, record), 5u);
  Node picture = NewWord(L, kPicture, 0);
  EXPECT_EQ(Chars(picture), "");
  EXPECT_EQ(FirstChar(L, picture), 0);
  EXPECT_EQ(FirstChar(L, Build("[a]")), 0);
  // The nil node has to read as empty text.
  EXPECT_EQ(GetString(L, kNil), "");
}

TEST_F(WordsTest, NumbersReadWithTheDecimalSeparator) {
  L.values.decimalSeparator = ',';
  Node r = RealWord(L, 2.5L);
  EXPECT_EQ(Chars(r), "2,5");
  // The comma takes the place of the point one for one, so the length is the same 3 as for "2.5".
  EXPECT_EQ(WordLength(L, r), 3u);
  // The precision setting never applies to the characters of a word.
  L.values.numberPrecision = 0;
  EXPECT_EQ(Chars(r), "2,5");
}

TEST_F(WordsTest, GetStringCutsAt255) {
  std::string longText(300, 'x');
  // The last character differs, so the WordText check below proves that the tail beyond the cut
  // came through and not merely 300 equal letters.
  longText[299] = 'y';
  Node w = MakeTextWord(L, longText);
  EXPECT_EQ(GetString(L, w), std::string(255, 'x'));
  EXPECT_EQ(WordText(L, w), longText);
}

TEST_F(WordsTest, SubWord) {
  struct Case {
    const char* word;
    std::uint32_t start, count;
    bool keepPrefix;
    const char* text;  // nullptr: error 0x0E02
    // Compared only in rows with keepPrefix. A zero means that the result carries no prefix.
    std::uint8_t prefix;
  };
  // A start equal to the length gives the empty word, while one further is the error: for "hello",
  // 5 passes and 6 fails. With keepPrefix the slice is cut first and then looked at for a prefix:
  // "a:bc" from 1 for 2 is ":b", which becomes the prefix ':' around "b". ":abc" from 1 for 3
  // begins behind the colon, so its prefix is 0.
  const Case cases[] = {
      {"hello", 1, 3, false, "ell", 0},
      {"hello", 1, 3, true, "ell", 0},
      {"hello", 0, 5, false, "hello", 0},
      {"hello", 2, 100, false, "llo", 0},
      {"hello", 5, 1, false, "", 0},
      {"hello", 5, 0, false, "", 0},
      {"hello", 0, 0, false, "", 0},
      {"hello", 6, 1, false, nullptr, 0},
      {"hello", 9, 0, false, "", 0},  // count 0 is the empty word before any check
      {"\"abc", 0, 4, true, "abc", '"'},
      {"\"abc", 0, 4, false, "\"abc", 0},
      {"\"abc", 0, 1, true, "", '"'},
      {"a:bc", 1, 2, true, "b", ':'},
      {":xyz", 0, 2, true, "x", ':'},
      {"%12345", 1, 2, false, "23", 0},
      {"%-2.5", 0, 2, false, "-2", 0},
      {":abc", 1, 3, true, "abc", 0},
  };
  for (const auto& c : cases) {
    // Without this the code left by the "hello" 6 row would fail the zero check of the row after
    // it.
    ClearError();
    Node w = Build(c.word);
    // SubWord may allocate and so move nodes; w is still needed afterwards to compare with the
    // error datum.
    Rooted roots(L, w);
    Node part = SubWord(L, w, c.start, c.count, c.keepPrefix);
    std::string label = std::string(c.word) + " " + std::to_string(c.start) + " " + std::to_string(c.count);
    if (c.text == nullptr) {
      EXPECT_EQ(part, kNil) << label;
      EXPECT_EQ(L.errors.code, kErrBeyondWordEnd) << label;
      EXPECT_EQ(L.errors.datum, w) << label;
      continue;
    }
    EXPECT_EQ(L.errors.code, 0) << label;
    // An empty result without a prefix must be the shared empty word itself, not another empty
    // node. The row that cuts just the quote from "\"abc" has empty text but a prefix, so it goes
    // on to the checks below.
    if (*c.text == 0 && c.prefix == 0) {
      EXPECT_EQ(part, L.emptyWord) << label;
      continue;
    }
    if (c.keepPrefix) {
      // keepPrefix gives a prefixed node even when there is nothing to keep: "hello" from 1 for 3
      // is "ell" with prefix 0.
      ASSERT_EQ(TagOf(L, part), Tag::Prefixed) << label;
      const auto* p = At<PrefixedWord>(L, part);
      EXPECT_EQ(p->prefix, c.prefix) << label;
      std::size_t written = p->writtenLength;
      // The comparison adds 1 when a prefix is present: ":xyz" cut to ":x" has the text "x" and a
      // written length of 2.
      EXPECT_EQ(written, std::string(c.text).size() + (c.prefix != 0)) << label;
      EXPECT_EQ(WordText(L, p->ref), c.text) << label;
    } else {
      ASSERT_EQ(TagOf(L, part), Tag::Word) << label;
      EXPECT_EQ(WordText(L, part), c.text) << label;
    }
  }
}

TEST_F(WordsTest, StripPrefixAndWordHead) {
  // Made directly, because the notation would turn the quote into a prefix, and this half needs it
  // as an ordinary first character.
  Node source = MakeTextWord(L, "\"abc");
  Node stripped = StripPrefix(L, source);
  ASSERT_EQ(TagOf(L, stripped), Tag::Prefixed);
  EXPECT_EQ(At<PrefixedWord>(L, stripped)->prefix, 0);
  EXPECT_EQ(WordText(L, stripped), "abc");

  Node quoted = Build("\"abc");
  Rooted roots(L, quoted);
  Node wrapped = At<PrefixedWord>(L, quoted)->ref;
  // For a word that is already prefixed the result is the wrapped node itself, with no new wrapper
  // around it.
  EXPECT_EQ(StripPrefix(L, quoted), wrapped);

  Node head = WordHead(L, Build("hello"), 2);
  EXPECT_EQ(WordText(L, head), "he");
}

TEST_F(WordsTest, CopyWordChars) {
  Node w = Build(":abcdef");
  Rooted roots(L, w);
  char buffer[8] = {};
  // The return value is the position after the last character copied. In ":abcdef" position 2 is
  // 'b', so three characters end at 5.
  EXPECT_EQ(CopyWordChars(L, w, 2, buffer, 3), 5u);
  EXPECT_EQ(std::string(buffer, 3), "bcd");
  // Two characters are left from position 5, so the copy stops at the word's length, 7, though the
  // buffer has room for 8.
  EXPECT_EQ(CopyWordChars(L, w, 5, buffer, 8), 7u);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  // A start beyond the end returns the length, 7, and not the start, 10.
  EXPECT_EQ(CopyWordChars(L, w, 10, buffer, 8), 7u);
}

struct CompareCase {
  const char* a;
  const char* b;
  int insensitive;  // CompareWords with the case mode 1
  int sensitive;    // CompareWords with the case mode 0, and CompareWordsExact
};

TEST_F(WordsTest, CompareWordsInBothCaseModes) {
  // The results are exactly -1, 0 or 1. "abc" against "ABD" shows both modes: folded, the first
  // difference is C before D, giving -1; unfolded, 'a' (0x61) is already above 'A' (0x41), giving
  // 1.
  const CompareCase cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "ABD", -1, 1},
      {"abc", "ABC", 0, 1},
      {"ABC", "abc", 0, -1},
      {"ab", "abc", -1, -1},
      {"abc", "ab", 1, 1},
      {"~w", "a", -1, -1},
      {"~w", "~e", 0, 0},
      {"b", "a", 1, 1},
      {"\xE9t\xE9", "\xC9T\xC9", 0, 1},  // accented letters fold too
      {"\xFF", "a", 1, 1},               // codes compare as unsigned bytes
      {"%10", "10", 0, 0},               // numbers by their printed text
      {"%2.5", "2.50", -1, -1},
      {"%-1", "-1", 0, 0},
      {":abc", ":ABC", 0, 1},
      {"\"x", "\"X", 0, 1},
      {"_", "a", 1, -1},                 // "_" lies between the capitals and the small letters
      {"_", "Z", 1, 1},
  };
  for (const auto& c : cases) {
    // Both words go into one list, so a word in the table must not hold a blank or a bracket,
    // which would end the token.
    Node pair = Build(std::string("[") + c.a + " " + c.b + "]");
    Node a = At<ListNode>(L, pair)->first;
    Node b = At<ListNode>(L, At<ListNode>(L, pair)->rest)->first;
    L.values.caseInsensitive = 1;
    EXPECT_EQ(CompareWords(L, a, b), c.insensitive) << c.a << " " << c.b;
    // Called while folding is on, to prove that the exact comparison ignores the case mode.
    EXPECT_EQ(CompareWordsExact(L, a, b), c.sensitive) << c.a << " " << c.b;
    EXPECT_EQ(CompareWordsAsStrings(L, a, b), c.insensitive) << c.a << " " << c.b;
    EXPECT_EQ(CompareWordWithString(L, a, WordText(L, b)), c.insensitive) << c.a << " " << c.b;
    EXPECT_EQ(CompareStringWithWord(L, WordText(L, a), b), c.insensitive) << c.a << " " << c.b;
    L.values.caseInsensitive = 0;
    EXPECT_EQ(CompareWords(L, a, b), c.sensitive) << c.a << " " << c.b;
    EXPECT_EQ(CompareStrings(L, WordText(L, a), WordText(L, b)), c.sensitive) << c.a << " " << c.b;
    std::string x = WordText(L, a), y = WordText(L, b);
    EXPECT_EQ(CompareCharBuffers(L, x.data(), x.size(), y.data(), y.size()), c.sensitive) << c.a << " " << c.b;
  }
}

// The string members walk at most 255 characters; CompareWords walks all.
TEST_F(WordsTest, StringComparisonsStopAt255) {
  std::string x(300, 'a'), y(300, 'a');
  // Index 280 lies beyond the first 255 characters and within the full 300, so it separates the
  // two kinds of walk.
  y[280] = 'b';
  Node a = MakeTextWord(L, x);
  Rooted roots(L, a);
  Node b = MakeTextWord(L, y);
  EXPECT_EQ(CompareWords(L, a, b), -1);
  EXPECT_EQ(CompareWordsAsStrings(L, a, b), 0);
  EXPECT_EQ(CompareStrings(L, x, y), 0);
  // Takes explicit sizes and has no cut, so it finds the difference that CompareStrings misses.
  EXPECT_EQ(CompareCharBuffers(L, x.data(), x.size(), y.data(), y.size()), -1);
}

TEST_F(WordsTest, UpCaseIfInsensitive) {
  L.values.caseInsensitive = 1;
  EXPECT_EQ(UpCaseIfInsensitive(L, 'a'), 'A');
  EXPECT_EQ(UpCaseIfInsensitive(L, '\xE9'), '\xC9');
  EXPECT_EQ(UpCaseIfInsensitive(L, '1'), '1');
  L.values.caseInsensitive = 0;
  EXPECT_EQ(UpCaseIfInsensitive(L, 'a'), 'a');
}

TEST_F(WordsTest, MakeTextWordFromTextInsideTheHeap) {
  // The text lies in a node that the allocation may move.
  Node source = MakeTextWord(L, "moving text");
  Rooted roots(L, source);
  for (int i = 0; i < 50; ++i) {
    // Fetched again in each round, since the allocation in the previous one may have moved the
    // node and left the old pointer stale.
    const auto* w = At<WordNode>(L, source);
    std::string_view inside(reinterpret_cast<const char*>(w->Data()), w->length);
    Node copy = MakeTextWord(L, inside);
    ASSERT_EQ(WordText(L, copy), "moving text");
  }
  Node chars = WordFromChars(L, "abcdef", 3);
  EXPECT_EQ(WordText(L, chars), "abc");
}

}  // namespace
}  // namespace kestrawn::core::test
