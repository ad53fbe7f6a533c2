// The printer and the output sink: values written by mode, fold and limit,
// and escaped text that reads back as the value printed.
#include <random>

#include "core/heap/Allocator.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "tests/io/IoFixture.h"
#include "tests/support/QuietHeap.h"

namespace kestrawn::test {
namespace {

using namespace kestrawn::core;

// Prints Logo values into a sink and compares the exact characters, then parses escaped output
// again and compares the values. Table rows run through one parameterized body, which parses a
// text, picks the whole list or its first element, sets the sink's state in L.out and calls one of
// the printer's entries. Later tests cover the string and console sinks, where fill and line ends
// matter. Random values check that escaping and reading are inverses, and very deep lists check
// that printing does not depend on nesting depth. Nodes that must outlive further heap work are
// held by Rooted.
enum class Entry { Top, TopAsList, Value, Quoted };
// Parse gives a list even for a single word, so a case about one word or one inner list uses First
// to step past that outer list.
enum class Pick { Whole, First };

struct PrintCase {
  const char* text;  // read as Logo text
  Pick pick;
  Entry entry;
  std::uint8_t flags;  // added to the memory sink's mode
  // The column after which the next element goes on a new line; 0 means no folding.
  std::uint16_t fold;
  // The output is cut once limit - 1 characters are written, and " ..." is added; 0 means no
  // limit.
  std::uint16_t limit;
  const char* expected;
};

constexpr std::uint8_t E = kSinkEscapes;

class PrintByMode : public IoTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintByMode, Writes) {
  const PrintCase& c = GetParam();
  Node list = Parse(c.text);
  ASSERT_EQ(L.errors.code, 0);
  Node v = list;
  // First needs a text with at least one element, because the node is read as a list cell; the
  // rows with an empty text use Whole.
  if (c.pick == Pick::First) v = At<ListNode>(L, list)->first;
  std::string out = InMemory(kSinkMemory | c.flags, [&] {
    // The fold, limit and separator live in L.out, so they are set inside the callback, once
    // InMemory has the mode and before anything is printed.
    L.out.foldWidth = c.fold;
    L.out.limit = c.limit;
    L.out.separator = Separator::None;
    switch (c.entry) {
      case Entry::Top: PrintTop(L, v, false); break;
      case Entry::TopAsList: PrintTop(L, v, true); break;
      case Entry::Value: PrintValue(L, v); break;
      case Entry::Quoted: PrintQuotedValue(L, v); break;
    }
  });
  EXPECT_EQ(out, c.expected) << "text: " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Plain, PrintByMode, ::testing::Values(
    PrintCase{"a [b c] 5", Pick::Whole, Entry::Top, 0, 0, 0, "a [b c] 5"},
    PrintCase{"a [b c] 5", Pick::Whole, Entry::TopAsList, 0, 0, 0, "[a [b c] 5]"},
    PrintCase{"[a] [b]", Pick::Whole, Entry::TopAsList, 0, 0, 0, "[[a][b]]"},
    PrintCase{"[a [b] c]", Pick::First, Entry::Value, 0, 0, 0, "[a [b] c]"},
    PrintCase{"[[a] b [] []]", Pick::First, Entry::Value, 0, 0, 0, "[[a] b [][]]"},
    PrintCase{"word", Pick::First, Entry::Top, 0, 0, 0, "word"},
    PrintCase{"\"quoted :dotted", Pick::Whole, Entry::Top, 0, 0, 0, "\"quoted :dotted"},
    PrintCase{"a\\ b", Pick::First, Entry::Value, 0, 0, 0, "a b"},
    PrintCase{"", Pick::Whole, Entry::Top, 0, 0, 0, ""},
    PrintCase{"", Pick::Whole, Entry::TopAsList, 0, 0, 0, "[]"}));

// With limit 10, nine characters survive: "[abcdefgh" counts its bracket, and "abcdefghi" is nine
// letters. The boundary is exact: "abc [de]" has eight characters and stays as it is, while "abc
// [def]" has nine and gets the " ..." although its text is complete.
INSTANTIATE_TEST_SUITE_P(Limit, PrintByMode, ::testing::Values(
    PrintCase{"abcdefghijkl mnop", Pick::Whole, Entry::TopAsList, 0, 0, 10, "[abcdefgh ..."},
    PrintCase{"abcdefghijkl mnop", Pick::Whole, Entry::Top, 0, 0, 10, "abcdefghi ..."},
    PrintCase{"abc [de]", Pick::Whole, Entry::Top, 0, 0, 10, "abc [de]"},
    PrintCase{"abc [def]", Pick::Whole, Entry::Top, 0, 0, 10, "abc [def] ..."},
    PrintCase{"abcdefgh", Pick::First, Entry::Top, 0, 0, 2, "a ..."}));

// Width 20 is passed, not kept: the four words up to "dddd" take 19 columns, so "eeee" still goes
// on the line and ends at column 24, and the break comes before "ffff". The normal fold writes "
// ~" before the line end, so the reader can join the lines; the plain fold leaves it out. Both
// start the next line with a blank.
INSTANTIATE_TEST_SUITE_P(Fold, PrintByMode, ::testing::Values(
    PrintCase{"aaaa bbbb cccc dddd eeee ffff gggg", Pick::Whole, Entry::Top, 0, 20, 0,
              "aaaa bbbb cccc dddd eeee ~\r\n ffff gggg"},
    PrintCase{"aaaa bbbb cccc dddd eeee ffff gggg", Pick::Whole, Entry::Top, kSinkFoldPlain, 20, 0,
              "aaaa bbbb cccc dddd eeee\r\n ffff gggg"},
    PrintCase{"aaaa bbbb cccc dddd eeee [ffff] gggg", Pick::Whole, Entry::Top, 0, 20, 0,
              "aaaa bbbb cccc dddd eeee ~\r\n [ffff] gggg"},
    PrintCase{"aaaa bbbb cccc dddd", Pick::Whole, Entry::Top, 0, 0, 0, "aaaa bbbb cccc dddd"}));

// Without outer brackets each element ends its own line, and a list element loses its brackets, so
// an empty list leaves a blank line. Printed as a list, the whole value is one item and takes one
// line.
INSTANTIATE_TEST_SUITE_P(LinePerItem, PrintByMode, ::testing::Values(
    PrintCase{"[a b] c []", Pick::Whole, Entry::Top, kSinkLinePerItem, 0, 0, "a b\r\nc\r\n\r\n"},
    PrintCase{"x", Pick::First, Entry::Top, kSinkLinePerItem, 0, 0, "x\r\n"},
    PrintCase{"", Pick::Whole, Entry::Top, kSinkLinePerItem, 0, 0, "\r\n"},
    PrintCase{"[a b] c", Pick::Whole, Entry::TopAsList, kSinkLinePerItem, 0, 0, "[[a b] c]\r\n"}));

// Input and expected text are the same in these rows, so each is a text that reading and escaped
// printing leave unchanged. Pairs mark where an escape is needed: "<=" alone stays bare but
// "\<\=x" does not, and "-5" is a number while "\-a" and "a\-5" are words. The C++ literals double
// each backslash.
INSTANTIATE_TEST_SUITE_P(Escapes, PrintByMode, ::testing::Values(
    PrintCase{"\\ ", Pick::First, Entry::Value, E, 0, 0, "\\ "},
    PrintCase{"a\\ b", Pick::First, Entry::Value, E, 0, 0, "a\\ b"},
    PrintCase{"<=", Pick::First, Entry::Value, E, 0, 0, "<="},
    PrintCase{"\\<\\=x", Pick::First, Entry::Value, E, 0, 0, "\\<\\=x"},
    PrintCase{"\\<\\<", Pick::First, Entry::Value, E, 0, 0, "\\<\\<"},
    PrintCase{"\\(a", Pick::First, Entry::Value, E, 0, 0, "\\(a"},
    PrintCase{"-5", Pick::First, Entry::Value, E, 0, 0, "-5"},
    PrintCase{"\\-a", Pick::First, Entry::Value, E, 0, 0, "\\-a"},
    PrintCase{"a\\-5", Pick::First, Entry::Value, E, 0, 0, "a\\-5"},
    PrintCase{"+", Pick::First, Entry::Value, E, 0, 0, "+"},
    PrintCase{"\\~", Pick::First, Entry::Value, E, 0, 0, "\\~"},
    PrintCase{"\\\\", Pick::First, Entry::Value, E, 0, 0, "\\\\"},
    PrintCase{"\\10.0", Pick::First, Entry::Value, E, 0, 0, "\\10.0"},
    PrintCase{"a\\9.\\31.b", Pick::First, Entry::Value, E, 0, 0, "a\\9.\\31.b"},
    PrintCase{"a\\[b\\]", Pick::First, Entry::Value, E, 0, 0, "a\\[b\\]"},
    PrintCase{":a\\-b", Pick::First, Entry::Value, E, 0, 0, ":a\\-b"},
    PrintCase{"\"a\\ b", Pick::First, Entry::Value, E, 0, 0, "\"a\\ b"},
    PrintCase{"\"(", Pick::First, Entry::Value, E, 0, 0, "\"("},
    PrintCase{"\"\\[", Pick::First, Entry::Value, E, 0, 0, "\"\\["},
    PrintCase{"\\0.", Pick::First, Entry::Value, E, 0, 0, "\\0."},
    PrintCase{"[a \\0. b]", Pick::First, Entry::Value, E, 0, 0, "[a \\0. b]"},
    PrintCase{"1e\\-20", Pick::First, Entry::Value, E, 0, 0, "1e\\-20"}));

// Only words take the quote; numbers and lists print as they are. The quote also changes the
// escaping: "<=" is bare as a plain value, but after the quote its second character is escaped,
// giving "<\= in the output.
INSTANTIATE_TEST_SUITE_P(Quoted, PrintByMode, ::testing::Values(
    PrintCase{"abc", Pick::First, Entry::Quoted, E, 0, 0, "\"abc"},
    PrintCase{"3", Pick::First, Entry::Quoted, E, 0, 0, "3"},
    PrintCase{"-2.5e3", Pick::First, Entry::Quoted, E, 0, 0, "-2.5e3"},
    PrintCase{"[a b]", Pick::First, Entry::Quoted, E, 0, 0, "[a b]"},
    PrintCase{"<=", Pick::First, Entry::Quoted, E, 0, 0, "\"<\\="},
    PrintCase{"\\ x", Pick::First, Entry::Quoted, E, 0, 0, "\"\\ x"},
    PrintCase{"(", Pick::First, Entry::Quoted, E, 0, 0, "\"("}));

// A trailing "~" continues a line, so one ReadLine call takes all three input lines. The layout
// mode restores the breaks and the indentation, and the plain mode puts single blanks in their
// place.
TEST_F(IoTest, LayoutModeWritesTheStoredLineBreaks) {
  host.input = {"fd 10 ~", "  rt 90 [a ~", "b]"};
  Node list = ReadLine(L);
  Rooted keep(L, list);
  EXPECT_EQ(InMemory(kSinkMemory | kSinkLayout, [&] { PrintTop(L, list, false); }),
            "fd 10 ~\r\n  rt 90 [a ~\r\nb]");
  EXPECT_EQ(InMemory(kSinkMemory, [&] { PrintTop(L, list, false); }), "fd 10 rt 90 [a b]");
}

TEST_F(IoTest, NumbersPrintWithThePrecisionOnlyOutsideEscapes) {
  Node x = RealWord(L, 2.0L / 3.0L);
  Rooted keep(L, x);
  L.values.numberPrecision = 2;
  EXPECT_EQ(InMemory(kSinkMemory, [&] { PrintValue(L, x); }), "0.67");
  // Only the first ten characters are compared, since the last digits of 2/3 depend on the width
  // of long double.
  std::string full = InMemory(kSinkMemory | kSinkEscapes, [&] { PrintValue(L, x); });
  EXPECT_EQ(full.substr(0, 10), "0.66666666");
  // This option brings the precision back under escapes: the same node, printed in the same mode,
  // goes from the full digits to "0.67".
  L.formatOption = true;
  EXPECT_EQ(InMemory(kSinkMemory | kSinkEscapes, [&] { PrintValue(L, x); }), "0.67");
  Node n = LongintWord(L, -42);
  EXPECT_EQ(InMemory(kSinkMemory | kSinkEscapes, [&] { PrintValue(L, n); }), "-42");
}

TEST_F(IoTest, MemorySinkNeverOverwritesWhenLong) {
  std::string text;
  // The letters run in a cycle of 26, so a block that is lost, repeated or written over shifts the
  // pattern and fails the comparison, which a single repeated letter might hide.
  for (int i = 0; i < 25000; ++i) text += static_cast<char>('a' + i % 26);
  EXPECT_EQ(InMemory(kSinkMemory, [&] { PrintText(L, text); }), text);
}

TEST_F(IoTest, StringSinkKeeps255AndAnswers254) {
  BeginStringOutput(L);
  PrintText(L, std::string(300, 'q'));
  // The stored size is checked while the string sink is still open. Of 300 characters 255 are
  // kept, and ending the output hands over one fewer.
  EXPECT_EQ(L.out.string.size(), 255u);
  EXPECT_EQ(EndStringOutput(L), std::string(254, 'q'));
  EXPECT_EQ(L.out.mode, kSinkConsole);
}

TEST_F(IoTest, TopLevelPrintToStringOrConsoleDropsTheFold) {
  Node list = Parse("aaaa bbbb cccc dddd eeee ffff gggg");
  Rooted keep(L, list);
  BeginStringOutput(L);
  // The width is set after the string sink is opened. The same text folds before "ffff" in a
  // memory sink of width 20, so getting it whole here shows that the fold was dropped.
  L.out.foldWidth = 20;
  PrintTop(L, list, false);
  EXPECT_EQ(EndStringOutput(L), "aaaa bbbb cccc dddd eeee ffff gggg");
}

TEST_F(IoTest, ConsoleOutputReachesTheHostAtLineEnds) {
  PrintText(L, "abc");
  // Nothing may reach the host yet: console text is held until a line end or a flush. The later
  // Take expects "de" alone, so it also relies on the first Take having emptied the host's text.
  EXPECT_EQ(host.output, "");
  NewLine(L);
  EXPECT_EQ(host.Take(), "abc\n");
  PrintText(L, "de");
  FlushOutput(L);
  EXPECT_EQ(host.Take(), "de");
}

// Escaped printing, read back: every value comes back the same, character
// for character and element for element.
class EscapeRoundTrip : public IoTest {
 protected:
  // Characters of every class the reader treats apart: letters, digits,
  // points and exponents, every character of the escape set, prefixes,
  // control characters, "~", and the upper half of the code page. The
  // character 0 has no written form (the reader drops it) and is left out.
  char RandomChar() {
    static const std::string kinds[] = {
        "abcxyzABCXYZ", "0123456789", ".eE", " \"()*+-/;<=>[\\]~", ":\"", "\x01\x02\x09\x0A\x0D\x1F",
        "\x7F\x80\xA0\xBB\xE9\xFF"};
    // Drawing the group first gives each of the seven groups the same weight whatever its size. A
    // point thus comes up about once in 21 draws, a given letter once in 84, which makes
    // number-like words frequent.
    const std::string& k = kinds[rng() % std::size(kinds)];
    return k[rng() % k.size()];
  }

  // Text words have zero to six characters. About one draw in five gives a whole number from
  // -1000000 to 1000000 instead, and the text drawn before it is thrown away.
  Node RandomWord() {
    std::string text;
    std::size_t n = rng() % 7;
    for (std::size_t i = 0; i < n; ++i) text += RandomChar();
    if (rng() % 5 == 0) return LongintWord(L, static_cast<std::int32_t>(rng() % 2000001) - 1000000);
    return MakeTextWord(L, text);
  }

  // A list of up to five elements, each a word or (while depth allows) a
  // list; the result is rooted by the value stack until made.
  Node RandomList(int depth) {
    std::uint32_t n = rng() % 6;
    // Finished elements wait on the value stack, which keeps them alive while later ones allocate.
    // A nested call pops just what it pushed, so the outer call's elements stay in place below.
    for (std::uint32_t i = 0; i < n; ++i) PushValue(L, depth > 0 && rng() % 3 == 0 ? RandomList(depth - 1) : RandomWord());
    Node list = kNil;
    Rooted keep(L, list);
    for (std::uint32_t i = 0; i < n; ++i) {
      Node e = PopValue(L);
      // Values come off the stack last first, and adding each at the front restores the order:
      // pushing a, b, c and popping c, b, a builds [a b c].
      list = Cons(L, e, list);
    }
    // kNil only ends a chain of cells; the empty list as a value is a node of its own, so zero
    // elements must give that node.
    return list == kNil ? L.emptyList : list;
  }

  // Exact sameness: words by their characters, lists element by element.
  bool Same(Node a, Node b, std::string& why) {
    bool listA = IsList(L, a), listB = IsList(L, b);
    if (listA != listB) {
      why = "a list and a word";
      return false;
    }
    if (!listA) {
      // Only characters count, so a number node and a text word with the same digits are the same
      // here.
      if (WordText(L, a) == WordText(L, b)) return true;
      why = "word " + Describe(L, a) + " read back as " + Describe(L, b);
      return false;
    }
    // Empty lists become kNil, so an empty list and the end of a chain are handled alike by the
    // loop.
    Node x = IsEmptyList(L, a) ? kNil : a;
    Node y = IsEmptyList(L, b) ? kNil : b;
    for (; x != kNil && y != kNil; x = At<ListNode>(L, x)->rest, y = At<ListNode>(L, y)->rest)
      if (!Same(At<ListNode>(L, x)->first, At<ListNode>(L, y)->first, why)) return false;
    // The loop ends when either side runs out. If both did, x and y are both kNil; if not, one
    // still has cells, as when [a b] meets [a].
    if (x != y) {
      why = "lengths differ";
      return false;
    }
    return true;
  }

  // The fixed seed makes a failure repeatable. Each test gets a fresh fixture and so starts the
  // sequence again, and adding or removing a draw changes the values after it.
  std::mt19937 rng{20240611};
};

TEST_F(EscapeRoundTrip, ValuesReadBackAsThemselves) {
  for (int i = 0; i < 3000; ++i) {
    Node v = i % 3 == 0 ? RandomWord() : RandomList(3);
    Rooted keep(L, v);
    std::string text = InMemory(kSinkMemory | kSinkEscapes, [&] {
      L.out.separator = Separator::None;
      PrintValue(L, v);
    });
    Node back = Parse(text);
    Rooted keepBack(L, back);
    ASSERT_EQ(L.errors.code, 0) << "text: " << text;
    std::uint32_t count = 0;
    for (Node n = back; n != kNil && !IsEmptyList(L, n); n = At<ListNode>(L, n)->rest) ++count;
    // The value must come back as exactly one element. A blank printed without its escape would
    // split a word in two, and a value that vanished would leave no first element to compare
    // below.
    ASSERT_EQ(count, 1u) << "text: " << text << " read as " << Describe(L, back);
    std::string why;
    ASSERT_TRUE(Same(v, At<ListNode>(L, back)->first, why)) << why << "; text: " << text;
  }
}

TEST_F(EscapeRoundTrip, ListContentsReadBackAsTheList) {
  for (int i = 0; i < 2000; ++i) {
    Node v = RandomList(3);
    Rooted keep(L, v);
    // The outer brackets are left out, so the parsed list itself must equal the value, not its
    // first element. An empty list prints as empty text and has to read back as the empty list.
    std::string text = InMemory(kSinkMemory | kSinkEscapes, [&] { PrintTop(L, v, false); });
    Node back = Parse(text);
    Rooted keepBack(L, back);
    std::string why;
    ASSERT_TRUE(Same(v, back, why)) << why << "; text: " << text;
  }
}

TEST_F(EscapeRoundTrip, QuotedWordsReadBackAsQuotedWords) {
  for (int i = 0; i < 2000; ++i) {
    Node v = RandomWord();
    Rooted keep(L, v);
    // Numbers print without the quote, as the Quoted rows show, so they would not read back as
    // prefixed words.
    if (IsNumberText(L, v)) continue;
    std::string text = InMemory(kSinkMemory | kSinkEscapes, [&] {
      L.out.separator = Separator::None;
      PrintQuotedValue(L, v);
    });
    Node back = Parse(text);
    ASSERT_FALSE(IsEmptyList(L, back)) << "text: " << text;
    Node w = At<ListNode>(L, back)->first;
    ASSERT_EQ(TagOf(L, w), Tag::Prefixed) << text;
    ASSERT_EQ(At<PrefixedWord>(L, w)->prefix, '"') << text;
    // The quote is held in the prefixed node, and the word behind it is a separate node; that word
    // is the one to match the original.
    EXPECT_EQ(WordText(L, At<PrefixedWord>(L, w)->ref), WordText(L, v)) << "text: " << text;
  }
}


// The printer walks lists without machine recursion: a list a million levels
// deep prints in every entry and sink mode, as a few levels do.
class DeepList : public IoTest {
 protected:
  // The list of the list ... of the empty list, `depth` levels. The printer
  // is under test, not the collector: the list is built without the
  // torture mode's collections, the heap checks and scheduled collections,
  // so that a million levels take a moment in every build.
  Node Nest(std::uint32_t depth, Node innermost) {
    QuietHeap quiet(L);
    Node d = innermost;
    Rooted keep(L, d);
    // Each pass wraps the value in a one-element list, adding one pair of brackets.
    for (std::uint32_t i = 0; i < depth; ++i) d = Cons(L, d, kNil);
    return d;
  }
  static std::string Brackets(std::uint32_t depth, const std::string& inside) {
    return std::string(depth, '[') + inside + std::string(depth, ']');
  }
};

TEST_F(DeepList, AMillionLevelsPrintWhole) {
  constexpr std::uint32_t kDepth = 1000000;
  Node d = Nest(kDepth, L.emptyList);
  Rooted keep(L, d);
  // The innermost empty list is a level too, so a million wraps print as 1000001 pairs. The next
  // check drops the outer pair and expects 1000000.
  EXPECT_EQ(InMemory(kSinkMemory, [&] { PrintTop(L, d, true); }), Brackets(kDepth + 1, ""));
  EXPECT_EQ(InMemory(kSinkMemory | kSinkEscapes | kSinkLayout, [&] { PrintTop(L, d, false); }),
            Brackets(kDepth, ""));
  EXPECT_EQ(InMemory(kSinkMemory, [&] {
              L.out.separator = Separator::None;
              PrintValue(L, d);
            }),
            Brackets(kDepth + 1, ""));
  // Cut by the output limit, as an error message cuts its datum.
  EXPECT_EQ(InMemory(kSinkMemory, [&] {
              L.out.limit = 33;
              PrintTop(L, d, true);
            }),
            std::string(32, '[') + " ...");
}

TEST_F(DeepList, WordsAndFoldsAroundDeepLists) {
  // [x [x [x ... [x a b] ... ]]], printed with the blanks and folds of a
  // shallow list at every level.
  Node inner = Parse("a b");
  Rooted keepInner(L, inner);
  Node x = MakeTextWord(L, "x");
  Rooted keepX(L, x);
  Node d = inner;
  Rooted keep(L, d);
  constexpr std::uint32_t kDepth = 200000;
  QuietHeap quiet(L);
  for (std::uint32_t i = 0; i < kDepth; ++i) {
    // The value is first put in a list of its own and then gets x in front, so one pass adds "x ["
    // before the text and "]" after it. The same x node is shared by all levels.
    d = Cons(L, d, kNil);
    d = Cons(L, x, d);
  }
  std::string expected;
  for (std::uint32_t i = 0; i < kDepth; ++i) expected += "x [";
  expected += "a b" + std::string(kDepth, ']');
  EXPECT_EQ(InMemory(kSinkMemory, [&] { PrintTop(L, d, false); }), expected);
  std::string folded = InMemory(kSinkMemory | kSinkFoldPlain, [&] {
    L.out.foldWidth = 20;
    PrintTop(L, d, false);
  });
  // Seven "x [" make 21 characters, the first point past column 20 at which a new element starts,
  // so the eighth x opens the second line after a blank.
  const std::string firstFold = "x [x [x [x [x [x [x [\r\n x [";
  EXPECT_EQ(folded.substr(0, firstFold.size()), firstFold);
  // Every line breaks at the first element past column 20, and apart from
  // the blanks the folds take the place of, the text is the unfolded one.
  auto withoutBlanks = [](std::string t) {
    std::erase(t, ' ');
    return t;
  };
  std::string joined;
  std::size_t start = 0;
  for (std::size_t end; (end = folded.find("\r\n", start)) != std::string::npos; start = end + 2) {
    // A continued line starts with a blank, so its seven groups of three reach column 22.
    ASSERT_LE(end - start, 22u) << "a line too long at " << start;
    joined += folded.substr(start, end - start);
  }
  // The text after the last line end is joined but not measured. Lines break before elements, so
  // the long run of closing brackets stays on it.
  joined += folded.substr(start);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of about 600000
  // characters.
  EXPECT_TRUE(withoutBlanks(joined) == withoutBlanks(expected));
}

}  // namespace
}  // namespace kestrawn::test
