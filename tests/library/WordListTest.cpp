// The word and list primitives, one table per primitive: lists, words,
// prefixed words and numbers; pictures, whose elements are images, below.
#include <gtest/gtest.h>

#include "core/dict/PrimitiveTable.h"
#include "core/library/Random.h"
#include "core/library/WordListPrimitives.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "tests/library/LibraryFixture.h"

namespace kestrawn::core::test {
namespace {

// The unnamed namespace keeps this type apart from the Case of the maths tests, which has the same
// name but takes a single input.
struct Case {
  std::uint16_t code;
  // Pushed first to last; the list may be empty, as in the row for word without inputs.
  std::vector<std::string_view> inputs;
  std::string_view expected;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  os << "code " << c.code << " of";
  for (auto in : c.inputs) os << " (" << in << ")";
  return os;
}

class WordListTable : public LibraryTest, public ::testing::WithParamInterface<Case> {};

// This repeats the steps of Call, which takes an initializer list and so cannot be given the
// vector of a row.
TEST_P(WordListTable, Answers) {
  const Case& c = GetParam();
  ClearError();
  for (std::string_view in : c.inputs) PushValue(L, Build(in));
  Node result = WordListPrimitive(L, c.code, static_cast<std::uint8_t>(c.inputs.size()));
  // The error code is looked at before the result, because a failed call has no value to show.
  std::string got = L.errors.code != 0 ? ErrorText() : result == kNil ? "nothing" : Show(result);
  EXPECT_EQ(got, c.expected) << c;
  // Every input is consumed, whatever the outcome.
  EXPECT_EQ(L.stacks.values, kNil) << c;
}

// A number is taken by its text, so the first of -2.5 is the minus sign, and a prefix such as the
// colon counts as a character. The empty word and the empty list have different error codes.
INSTANTIATE_TEST_SUITE_P(First, WordListTable, ::testing::Values(
    Case{kCodeFirst, {"[a b]"}, "a"},
    Case{kCodeFirst, {"[[a b] c]"}, "[a b]"},
    Case{kCodeFirst, {"abc"}, "a"},
    Case{kCodeFirst, {"%123"}, "1"},
    Case{kCodeFirst, {"%-2.5"}, "-"},
    Case{kCodeFirst, {":x"}, ":"},
    Case{kCodeFirst, {"~w"}, "error 0402"},
    Case{kCodeFirst, {"[]"}, "error 0302"}));

// An element that is a list comes back as a list, while the last of the number 2.5 is the
// character 5. The second form of empty word, ~e, fails just as ~w does.
INSTANTIATE_TEST_SUITE_P(Last, WordListTable, ::testing::Values(
    Case{kCodeLast, {"[a b [c]]"}, "[c]"},
    Case{kCodeLast, {"abc"}, "c"},
    Case{kCodeLast, {"%2.5"}, "5"},
    Case{kCodeLast, {"~e"}, "error 0402"},
    Case{kCodeLast, {"[]"}, "error 0302"}));

// Taking the only element or character away is no error: it leaves the empty list or the empty
// word. Dropping a colon or a quote leaves the plain word behind it.
INSTANTIATE_TEST_SUITE_P(ButFirst, WordListTable, ::testing::Values(
    Case{kCodeButfirst, {"[a b c]"}, "[b c]"},
    Case{kCodeButfirst, {"[a]"}, "[]"},
    Case{kCodeButfirst, {"abc"}, "bc"},
    Case{kCodeButfirst, {"a"}, ""},
    Case{kCodeButfirst, {":xy"}, "xy"},
    Case{kCodeButfirst, {"\"xy"}, "xy"},
    Case{kCodeButfirst, {"%42"}, "2"},
    Case{kCodeButfirst, {"[]"}, "error 0302"}));

// The result of 1.5 is the text "1.", with its point kept; it is not turned back into a number and
// shown as 1.
INSTANTIATE_TEST_SUITE_P(ButLast, WordListTable, ::testing::Values(
    Case{kCodeButlast, {"[a b c]"}, "[a b]"},
    Case{kCodeButlast, {"[a]"}, "[]"},
    Case{kCodeButlast, {"abc"}, "ab"},
    Case{kCodeButlast, {"a"}, ""},
    Case{kCodeButlast, {"%1.5"}, "1."},
    Case{kCodeButlast, {"~w"}, "error 0402"}));

// Parts are joined by their text, so 1 and 2.5 make 12.5, and empty words add nothing. A list is
// refused in whichever position it stands.
INSTANTIATE_TEST_SUITE_P(Word, WordListTable, ::testing::Values(
    Case{kCodeWord, {"ab", "cd", "~w"}, "abcd"},
    Case{kCodeWord, {"~w"}, ""},
    Case{kCodeWord, {"ab", "~w"}, "ab"},
    Case{kCodeWord, {"%1", "%2.5"}, "12.5"},
    Case{kCodeWord, {":a", "b"}, ":ab"},
    Case{kCodeWord, {}, ""},
    Case{kCodeWord, {"ab", "[c]"}, "error 0102"},
    Case{kCodeWord, {"[c]", "ab"}, "error 0102"}));

// The second input decides the kind of the result: a list gains an element, while a word is joined
// with the first input. A list therefore cannot be put into a word.
INSTANTIATE_TEST_SUITE_P(Fput, WordListTable, ::testing::Values(
    Case{kCodeFput, {"a", "[b c]"}, "[a b c]"},
    Case{kCodeFput, {"[a]", "[]"}, "[[a]]"},
    Case{kCodeFput, {"a", "bc"}, "abc"},
    Case{kCodeFput, {"%1", "%23"}, "123"},
    Case{kCodeFput, {"[a]", "bc"}, "error 0102"}));

// The new element is still the first input, as for fput, although it lands at the end.
INSTANTIATE_TEST_SUITE_P(Lput, WordListTable, ::testing::Values(
    Case{kCodeLput, {"e", "[a b]"}, "[a b e]"},
    Case{kCodeLput, {"e", "[]"}, "[e]"},
    Case{kCodeLput, {"[e]", "[a]"}, "[a [e]]"},
    Case{kCodeLput, {"c", "ab"}, "abc"},
    Case{kCodeLput, {"[c]", "ab"}, "error 0102"}));

// A plain position answers the element; a list answers a part of the same kind as the source, so 2
// gives b but [2] gives [b]. In a pair the second number is a count, cut at the end: [2 5] of
// three elements takes two. Lists of pairs join their parts: [1 2] and [5 1] of abcdef give ab and
// e. One place past the end is the empty word for a word, but an error for a list.
INSTANTIATE_TEST_SUITE_P(Item, WordListTable, ::testing::Values(
    Case{kCodeItem, {"%2", "[a b e]"}, "b"},
    Case{kCodeItem, {"2", "[a b e]"}, "b"},
    Case{kCodeItem, {"%4", "[a b e]"}, "error 0F02"},
    Case{kCodeItem, {"%2", "abc"}, "b"},
    Case{kCodeItem, {"%4", "abc"}, ""},
    Case{kCodeItem, {"%5", "abc"}, "error 0E02"},
    Case{kCodeItem, {"[%2 %0]", "[a b e]"}, "[]"},
    Case{kCodeItem, {"[%2 %5]", "[a b e]"}, "[b e]"},
    Case{kCodeItem, {"[%2]", "[a b e]"}, "[b]"},
    Case{kCodeItem, {"[%2 %2]", "abcd"}, "bc"},
    Case{kCodeItem, {"[%2 %0]", "abcd"}, ""},
    Case{kCodeItem, {"[[%1 %2] [%5 %1]]", "abcdef"}, "abe"},
    Case{kCodeItem, {"[[%1 %2] [%3]]", "[a b c d]"}, "[a b c]"},
    Case{kCodeItem, {"[[%1] [%9]]", "[a b c d]"}, "error 0F02"},
    Case{kCodeItem, {"%0", "[a]"}, "error 0006"},
    Case{kCodeItem, {"x", "[a]"}, "error 1002"},
    Case{kCodeItem, {"[%1 %2 %3]", "[a]"}, "error 1102"},
    Case{kCodeItem, {"[]", "[a]"}, "error 0302"},
    Case{kCodeItem, {"%1", "[]"}, "error 0302"}));

// A sublist counts as one element. For words the written characters count, including the colon and
// the minus sign, so -12 has three.
INSTANTIATE_TEST_SUITE_P(Count, WordListTable, ::testing::Values(
    Case{kCodeCount, {"[a [b c] d]"}, "3"},
    Case{kCodeCount, {"[]"}, "0"},
    Case{kCodeCount, {"~w"}, "0"},
    Case{kCodeCount, {"abc"}, "3"},
    Case{kCodeCount, {":abc"}, "4"},
    Case{kCodeCount, {"%-12"}, "3"}));

// Elements of a list compare as values, so 3 matches 3.0, while a word is searched for its text,
// so 1 is found in x01. The empty word is found at position 1, but butmember removes nothing for
// it. Butmember works from the left without overlap: aaa without aa leaves a.
INSTANTIATE_TEST_SUITE_P(Member, WordListTable, ::testing::Values(
    Case{kCodeMemberP, {"b", "[a b]"}, "true"},
    Case{kCodeMemberP, {"[b]", "[a [b]]"}, "true"},
    Case{kCodeMemberP, {"%3", "[a 3.0]"}, "true"},
    Case{kCodeMemberP, {"B", "[a b]"}, "true"},
    Case{kCodeMemberP, {"z", "[a b]"}, "false"},
    Case{kCodeMemberP, {"bc", "abcd"}, "true"},
    Case{kCodeMemberP, {"%1", "x01"}, "true"},
    Case{kCodeMemberP, {"B", "abc"}, "true"},
    Case{kCodeMemberP, {"~w", "abc"}, "true"},
    Case{kCodeMemberP, {"abcd", "abc"}, "false"},
    Case{kCodeMemberP, {"[a]", "abc"}, "error 0802"},
    Case{kCodeMember, {"e", "abe"}, "3"},
    Case{kCodeMember, {"z", "[a b]"}, "0"},
    Case{kCodeMember, {"b", "[a b b]"}, "2"},
    Case{kCodeMember, {"~w", "abc"}, "1"},
    Case{kCodeFrommember, {"b", "[a b c]"}, "[b c]"},
    Case{kCodeFrommember, {"z", "[a b c]"}, "[]"},
    Case{kCodeFrommember, {"c", "abcd"}, "cd"},
    Case{kCodeFrommember, {"z", "abcd"}, ""},
    Case{kCodeButmember, {"a", "[a b a e]"}, "[b e]"},
    Case{kCodeButmember, {"a", "[a a]"}, "[]"},
    Case{kCodeButmember, {"aa", "aaa"}, "a"},
    Case{kCodeButmember, {"b", "abcb"}, "ac"},
    Case{kCodeButmember, {"~w", "abc"}, "abc"},
    Case{kCodeButmember, {"x", "x"}, ""}));

// Inputs are the position, the source and the replacement. A plain position puts the replacement
// in as one element, but a pair splices its elements, so for lists it needs a list: [x y] at 2
// gives [a [x y] e], and at [2 0] gives [a x y b e]. A count of 0 inserts, an empty replacement
// deletes, and the place just past the end appends. A count that is too large is cut at the end.
INSTANTIATE_TEST_SUITE_P(Replace, WordListTable, ::testing::Values(
    Case{kCodeReplace, {"%4", "[a b e]", "x"}, "[a b e x]"},
    Case{kCodeReplace, {"%2", "[a b e]", "x"}, "[a x e]"},
    Case{kCodeReplace, {"%2", "[a b e]", "[x y]"}, "[a [x y] e]"},
    Case{kCodeReplace, {"[%2 %0]", "[a b e]", "[x y]"}, "[a x y b e]"},
    Case{kCodeReplace, {"[%2 %2]", "[a b e]", "[]"}, "[a]"},
    Case{kCodeReplace, {"[%1 %3]", "[a b e]", "[]"}, "[]"},
    Case{kCodeReplace, {"[%2 %1]", "[a b e]", "x"}, "error 0602"},
    Case{kCodeReplace, {"%5", "[a b e]", "x"}, "error 0F02"},
    Case{kCodeReplace, {"%2", "abc", "xy"}, "axyc"},
    Case{kCodeReplace, {"%4", "abc", "d"}, "abcd"},
    Case{kCodeReplace, {"[%1 %0]", "abc", ":"}, ":abc"},
    Case{kCodeReplace, {"[%2 %9]", "abc", "~w"}, "a"},
    Case{kCodeReplace, {"%5", "abc", "d"}, "error 0E02"},
    Case{kCodeReplace, {"%1", "abc", "[d]"}, "error 0802"},
    Case{kCodeReplace, {"[]", "abc", "d"}, "error 0302"}));

// Ascii of the number 7 is the code of its digit, 55, not 7. Char accepts 65 and refuses 256, the
// first value that does not fit a byte.
INSTANTIATE_TEST_SUITE_P(Characters, WordListTable, ::testing::Values(
    Case{kCodeChar, {"%65"}, "A"},
    Case{kCodeChar, {"%256"}, "error 0006"},
    Case{kCodeChar, {"a"}, "error 1002"},
    Case{kCodeAscii, {"A"}, "65"},
    Case{kCodeAscii, {"%7"}, "55"},
    Case{kCodeAscii, {"~w"}, "error 0402"},
    Case{kCodeAscii, {"[a]"}, "error 0802"}));

// Emptiness is about contents: [[]] holds one element and 0 holds one digit, so neither is empty.
// A quoted "12 is a word with a prefix and not a number, while the plain text 1e3 is one.
INSTANTIATE_TEST_SUITE_P(Predicates, WordListTable, ::testing::Values(
    Case{kCodeEmptyP, {"[]"}, "true"},
    Case{kCodeEmptyP, {"~w"}, "true"},
    Case{kCodeEmptyP, {"~e"}, "true"},
    Case{kCodeEmptyP, {"[[]]"}, "false"},
    Case{kCodeEmptyP, {"%0"}, "false"},
    Case{kCodeListP, {"[]"}, "true"},
    Case{kCodeListP, {"[a]"}, "true"},
    Case{kCodeListP, {"a"}, "false"},
    Case{kCodeWordP, {"a"}, "true"},
    Case{kCodeWordP, {"%1"}, "true"},
    Case{kCodeWordP, {"[a]"}, "false"},
    Case{kCodeNumberP, {"12"}, "true"},
    Case{kCodeNumberP, {"%1.5"}, "true"},
    Case{kCodeNumberP, {"1e3"}, "true"},
    Case{kCodeNumberP, {"\"12"}, "false"},
    Case{kCodeNumberP, {"1x"}, "false"},
    Case{kCodeNumberP, {"[1]"}, "false"}));

// Only shuffles with a single possible answer are listed here; those that depend on the draws have
// their own test. Sentence splices the elements of its list inputs, where list keeps each input
// whole.
INSTANTIATE_TEST_SUITE_P(Rearranging, WordListTable, ::testing::Values(
    Case{kCodeDotReverse, {"[a b c]"}, "[c b a]"},
    Case{kCodeDotReverse, {"[]"}, "[]"},
    Case{kCodeDotReverse, {"abc"}, "cba"},
    Case{kCodeDotReverse, {"ab:"}, ":ba"},
    Case{kCodeShuffle, {"[]"}, "[]"},
    Case{kCodeShuffle, {"[a]"}, "[a]"},
    Case{kCodeShuffle, {"~w"}, ""},
    Case{kCodePick, {"[]"}, "error 0302"},
    Case{kCodePick, {"~w"}, "error 0402"},
    Case{kCodeSentence, {"a", "[b c]", "[]"}, "[a b c]"},
    Case{kCodeList, {"a", "[b]"}, "[a [b]]"}));

// The list contains the a that butmember looks for, so that call has something to remove and would
// show a change made in place. The list is rooted because it is used again after each call has
// taken it off the stack.
TEST_F(LibraryTest, InputListsAreNotChanged) {
  Node list = Build("[a b e]");
  Rooted roots(L, list);
  for (std::uint16_t code : {kCodeLput, kCodeButmember, kCodeFput}) {
    PushValue(L, Build("a"));
    PushValue(L, list);
    WordListPrimitive(L, code, 2);
    ASSERT_EQ(L.errors.code, 0);
  }
  // An insertion in the middle is the case where splicing into the old nodes would alter the
  // input.
  PushValue(L, Build("[2 0]"));
  PushValue(L, list);
  PushValue(L, Build("[x y]"));
  WordListPrimitive(L, kCodeReplace, 3);
  EXPECT_EQ(Show(list), "[a b e]");
}

// Sharing nodes is sound only while the other primitives leave their inputs unchanged, as the test
// above checks. Butfirst must answer the existing rest node, and the node made by fput must point
// at the given list itself.
TEST_F(LibraryTest, ButfirstAndFputShareTheList) {
  Node list = Build("[a b c]");
  Rooted roots(L, list);
  PushValue(L, list);
  Node rest = At<ListNode>(L, list)->rest;  // packed fields are read into locals
  EXPECT_EQ(WordListPrimitive(L, kCodeButfirst, 1), rest);
  PushValue(L, Build("x"));
  PushValue(L, list);
  Node put = WordListPrimitive(L, kCodeFput, 2);
  Node putRest = At<ListNode>(L, put)->rest;
  EXPECT_EQ(putRest, list);
}

// With one part that is not empty there is nothing to join, so word answers that very node.
TEST_F(LibraryTest, WordKeepsAPrefixAndAnInputAlone) {
  Node only = Build("abc");
  Rooted roots(L, only);
  PushValue(L, Build("~w"));
  PushValue(L, only);
  EXPECT_EQ(WordListPrimitive(L, kCodeWord, 2), only);

  // A colon as the first part becomes the prefix of the result, and the node it refers to holds
  // only "xy".
  PushValue(L, Build(":"));
  PushValue(L, Build("xy"));
  Node joined = WordListPrimitive(L, kCodeWord, 2);
  // An assertion that stops the test, since the lines below read the node as a prefixed word.
  ASSERT_EQ(TagOf(L, joined), Tag::Prefixed);
  EXPECT_EQ(At<PrefixedWord>(L, joined)->prefix, ':');
  EXPECT_EQ(WordText(L, At<PrefixedWord>(L, joined)->ref), "xy");
}

TEST_F(LibraryTest, WordRefusesATextLongerThanAWordHolds) {
  // Each part fits a heap region; the sum is refused before anything is
  // made.
  std::string third(22000, 'x');
  // Three parts of 22000 make 66000 characters, more than the 65535 that a 16-bit length can
  // express; two parts, 44000, would still fit.
  for (int i = 0; i < 3; ++i) PushValue(L, MakeTextWord(L, third));
  EXPECT_EQ(WordListPrimitive(L, kCodeWord, 3), kNil);
  EXPECT_EQ(L.errors.code, 0x0012);
}

TEST_F(LibraryTest, MemberComparesWithTheCaseSetting) {
  // The setting is changed between calls on one interpreter. Word and list sources are both tried,
  // because one searches text and the other compares elements.
  L.values.caseInsensitive = 0;
  EXPECT_EQ(Call(WordListPrimitive, kCodeMemberP, {"B", "abc"}), "false");
  EXPECT_EQ(Call(WordListPrimitive, kCodeMemberP, {"B", "[a b]"}), "false");
  L.values.caseInsensitive = 1;
  EXPECT_EQ(Call(WordListPrimitive, kCodeMemberP, {"B", "abc"}), "true");
}

TEST_F(LibraryTest, ShuffleAndPickFollowTheGenerator) {
  // Fresh state 0: the draws below 3, 2 and 1 are 0, 0 and 0, so every
  // element takes the first free slot.
  EXPECT_EQ(Call(WordListPrimitive, kCodeShuffle, {"[a b c]"}), "[a b c]");
  // The next draws (below 3, 2, 1) come from the continued sequence.
  std::uint32_t state = L.library.randomState;
  std::vector<std::string> slots(3);
  std::uint32_t order[3];
  // Repeats the generator's steps, so that the expected order is calculated and not written down.
  // The number of free slots, and with it the bound of the draw, falls from 3 to 1.
  for (std::uint32_t j = 0, left = 3; j < 3; ++j, --left) {
    // The unsigned product wraps at 32 bits, which is part of the sequence.
    state = state * 134775813u + 1u;
    // The upper half of the 64-bit product scales the state into 0 to left - 1; without the
    // widening these bits would be lost.
    order[j] = static_cast<std::uint32_t>((std::uint64_t{state} * left) >> 32);
  }
  std::vector<int> empty = {0, 1, 2};
  const char* elements[] = {"x", "y", "z"};
  for (int j = 0; j < 3; ++j) {
    // A draw counts among the slots still free and is not itself a slot number. Draws of 1, 1 and
    // 0 would put x in slot 1, y in slot 2 and z in slot 0, giving zxy.
    slots[empty[order[j]]] = elements[j];
    empty.erase(empty.begin() + order[j]);
  }
  EXPECT_EQ(Call(WordListPrimitive, kCodeShuffle, {"xyz"}), slots[0] + slots[1] + slots[2]);

  // Set back to the start because the shuffles above have moved the state on.
  L.library.randomState = 0;
  EXPECT_EQ(Call(WordListPrimitive, kCodePick, {"[a b c d]"}), "a");  // first draw below 4 is 0
  EXPECT_EQ(Call(WordListPrimitive, kCodePick, {"[a b c d]"}), "a");  // 134775814 * 4 >> 32 = 0
  L.library.randomState = 0x40000000u;  // the next state is 0x40000001: a quarter and a bit
  // 0x40000001 * 4 >> 32 is 1, which counts from zero and so picks the second element.
  EXPECT_EQ(Call(WordListPrimitive, kCodePick, {"[a b c d]"}), "b");
}

// The order does not matter here. Finding all eight letters among exactly eight elements shows
// that none was lost or doubled.
TEST_F(LibraryTest, ShuffleKeepsEveryElement) {
  L.library.randomState = 12345;
  Node result = kNil;
  // The root is on the variable, so it covers the result as soon as the call assigns it.
  Rooted roots(L, result);
  PushValue(L, Build("[a b c d e f g h]"));
  result = WordListPrimitive(L, kCodeShuffle, 1);
  std::string shown = Show(result);
  for (char c : std::string("abcdefgh")) EXPECT_NE(shown.find(c), std::string::npos) << shown;
  EXPECT_EQ(CountOf(L, result), 8u);
}

// ---- Pictures ----

class PictureTest : public LibraryTest {
 protected:
  // Calls [code] with a picture of [n] images as the input at [at] among the
  // other inputs; the answer's images, or the error.
  std::string WithPicture(std::uint16_t code, std::uint32_t n, std::vector<std::string_view> others,
                          std::size_t at = 0) {
    ClearError();
    std::size_t count = others.size() + 1;
    // The index into the other inputs moves only when one of them is used, so the picture can
    // stand in any place. Each input is pushed as soon as it is made, which keeps it reachable
    // while the next is built.
    for (std::size_t i = 0, o = 0; i < count; ++i) PushValue(L, i == at ? Picture(n) : Build(others[o++]));
    Node result = WordListPrimitive(L, code, static_cast<std::uint8_t>(count));
    if (L.errors.code != 0) return ErrorText();
    // Images reads the node as a picture, so anything else must be turned away first. The braces
    // added below make an empty picture visible as "{}".
    if (!IsPicture(L, result)) return "not a picture: " + Show(result);
    return "{" + Images(result) + "}";
  }
};

// First, last and item answer a picture of one image, not a bare image node. Counts are cut as for
// lists: [2 5] of three gives images 2 and 3. Empty pictures and positions past the end have error
// codes of their own, different from those of lists, and word refuses to mix images with text.
TEST_F(PictureTest, ElementsAreImages) {
  EXPECT_EQ(WithPicture(kCodeFirst, 3, {}), "{1}");
  EXPECT_EQ(WithPicture(kCodeLast, 3, {}), "{3}");
  EXPECT_EQ(WithPicture(kCodeButfirst, 3, {}), "{2 3}");
  EXPECT_EQ(WithPicture(kCodeButlast, 3, {}), "{1 2}");
  EXPECT_EQ(WithPicture(kCodeButfirst, 1, {}), "{}");
  EXPECT_EQ(WithPicture(kCodeFirst, 0, {}), "error 1802");
  EXPECT_EQ(WithPicture(kCodeItem, 3, {"%2"}, 1), "{2}");
  EXPECT_EQ(WithPicture(kCodeItem, 3, {"[%2 %5]"}, 1), "{2 3}");
  EXPECT_EQ(WithPicture(kCodeItem, 3, {"%4"}, 1), "error 0D02");
  EXPECT_EQ(WithPicture(kCodeDotReverse, 3, {}), "{3 2 1}");
  EXPECT_EQ(WithPicture(kCodeShuffle, 3, {}), "{1 2 3}");  // fresh generator: slots in order
  EXPECT_EQ(WithPicture(kCodeMemberP, 3, {"a"}, 1), "error 0802");
  EXPECT_EQ(WithPicture(kCodeWord, 2, {"ab"}), "error 0024");
  EXPECT_EQ(WithPicture(kCodeReplace, 3, {"%2", "x"}, 1), "error 0702");
}

// A picture with one image already is the answer, so the same node must come back. It is rooted
// because the second call uses it after the first has consumed its stack entry.
TEST_F(PictureTest, OneImagePictureIsItsOwnFirstAndLast) {
  Node p = Picture(1);
  Rooted roots(L, p);
  PushValue(L, p);
  EXPECT_EQ(WordListPrimitive(L, kCodeFirst, 1), p);
  PushValue(L, p);
  EXPECT_EQ(WordListPrimitive(L, kCodeLast, 1), p);
}

TEST_F(PictureTest, JoiningAndReplacingImages) {
  Node a = kNil, b = kNil;
  // Both variables are rooted before anything is made, so that a survives while b is built.
  Rooted roots(L, a, b);
  a = Picture(2);
  b = Picture(3);
  PushValue(L, a);
  PushValue(L, b);
  // The handles start again at 1 in each picture, so 1 2 from a is followed by 1 2 3 from b.
  EXPECT_EQ(Images(WordListPrimitive(L, kCodeWord, 2)), "1 2 1 2 3");
  PushValue(L, Build("[%2 %1]"));
  PushValue(L, b);
  PushValue(L, a);
  // One image of b, at position 2, gives way to both images of a: 1, then 1 2, then 3.
  EXPECT_EQ(Images(WordListPrimitive(L, kCodeReplace, 3)), "1 1 2 3");
  PushValue(L, Build("%4"));
  PushValue(L, b);
  PushValue(L, a);
  // Position 4 of three images is just past the end, so a is appended.
  EXPECT_EQ(Images(WordListPrimitive(L, kCodeReplace, 3)), "1 2 3 1 2");
}

// The sizes are chosen to pass the limit by one: 200 + 51 is 251, while each picture alone is well
// within it.
TEST_F(PictureTest, NoPictureGrowsPast250Images) {
  Node big = kNil, more = kNil;
  Rooted roots(L, big, more);
  big = Picture(200);
  more = Picture(51);
  // Fput and lput join two pictures as word does, so the limit has to hold in all three.
  for (std::uint16_t code : {kCodeWord, kCodeFput, kCodeLput}) {
    ClearError();
    PushValue(L, big);
    PushValue(L, more);
    EXPECT_EQ(WordListPrimitive(L, code, 2), kNil);
    EXPECT_EQ(L.errors.code, 0x0202) << code;
  }
  ClearError();
  // A count of 0 removes nothing, so replace would also reach 251 images.
  PushValue(L, Build("[%1 %0]"));
  PushValue(L, big);
  PushValue(L, more);
  EXPECT_EQ(WordListPrimitive(L, kCodeReplace, 3), kNil);
  EXPECT_EQ(L.errors.code, 0x0202);
  // The error names the picture that was to be changed, not the replacement.
  EXPECT_EQ(L.errors.datum, big);
}

// ---- case ----

struct CaseCase {
  std::string_view value;
  // Values, each run of them followed by the instruction list they share; the list may end with
  // one more instruction list for values that match nothing.
  std::string_view clauses;
  std::string_view expected;
};

class CaseLookupTable : public LibraryTest, public ::testing::WithParamInterface<CaseCase> {};

// CaseLookup takes its nodes directly and not from the value stack, so the value needs a root
// while the clauses are built.
TEST_P(CaseLookupTable, FindsTheInstructions) {
  const CaseCase& c = GetParam();
  Node value = Build(c.value);
  Rooted roots(L, value);
  Node clauses = Build(c.clauses);
  EXPECT_EQ(Show(CaseLookup(L, value, clauses)), c.expected) << c.value << " in " << c.clauses;
}

// Both b and c lead to [two], the next list after them. The last list serves as the default only
// when it follows another instruction list: [two] after b belongs to b, and a lone [only] is not
// used either, so z gets the empty list in both cases. Numbers match by value, as 3 and 3.0 do.
INSTANTIATE_TEST_SUITE_P(Case, CaseLookupTable, ::testing::Values(
    CaseCase{"b", "[a [one] b c [two] [other]]", "[two]"},
    CaseCase{"c", "[a [one] b c [two] [other]]", "[two]"},
    CaseCase{"%3", "[1 [one] 3.0 [three]]", "[three]"},
    CaseCase{"z", "[a [one] b c [two] [other]]", "[other]"},
    CaseCase{"z", "[a [one] b [two]]", "[]"},
    CaseCase{"z", "[]", "[]"},
    CaseCase{"z", "[[only]]", "[]"}));

}  // namespace
}  // namespace kestrawn::core::test
