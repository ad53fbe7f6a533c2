// Value predicates, the classification and the argument checks.
#include <gtest/gtest.h>

#include <functional>

#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/values/Checks.h"
#include "core/values/Predicates.h"
#include "tests/values/ValueBuilder.h"

namespace kestrawn::core::test {
namespace {

// Runs the predicates, ClassifyValue and the argument checks over tables of values given by name.
// Special turns a name into a node and hands other text to Build. The predicates only answer and
// leave the error state alone, while the checks return true when the value is wrong and set
// L.errors.code and the datum. Because a pending error is not replaced, the table loops for the
// checks call ClearError before each row. The last tests cover call frames, truth words in two
// languages and the beep option.
class PredicatesTest : public ValuesTest {
 protected:
  // Values the notation cannot write.
  Node Special(const std::string& name) {
    // These names are tried before the notation, so a table entry such as "picture" or "bad"
    // cannot stand for the word with that text.
    if (name == "nil") return kNil;
    if (name == "emptyPicture") return NewWord(L, kPicture, 0);
    if (name == "picture") {
      Node image = NewImage(L, 0, 0);
      Rooted roots(L, image);
      // One image takes one 4-byte slot, and the subtype is kPicture plus the number of images.
      // The image is rooted above because this call allocates.
      Node p = NewWord(L, kPicture + 1, 4);
      std::memcpy(At<WordNode>(L, p)->Data(), &image, 4);
      return p;
    }
    if (name == "badEmpty") {
      // A subtype that no number has, with no data. It is the empty counterpart of "bad" below,
      // which has 4 bytes.
      Node w = NewWord(L, 3, 0);
      return w;
    }
    if (name == "bad") return NewWord(L, 4, 4);
    if (name == "turtle") return NewTurtle(L);
    if (name == "image") return NewImage(L, 0, 0);
    if (name == "record") {
      Node r = NewWordRecord(L);
      Node n = MakeTextWord(L, "12");
      At<WordRecord>(L, r)->name = n;
      return r;
    }
    if (name == "listWithPicture" || name == "flatListWithPicture") {
      // [a [picture]] or [a picture]
      Node p = Special("picture");
      Node rest = Cons(L, p, kNil);
      Rooted roots(L, rest);
      // The second Cons puts the picture into a list of its own, giving [a [picture]]; without it
      // the result is [a picture]. `rest` is reassigned while rooted, so the new cell stays alive
      // when the word is made.
      if (name == "listWithPicture") rest = Cons(L, rest, kNil);
      Node a = MakeTextWord(L, "a");
      return Cons(L, a, rest);
    }
    return Build(name);
  }
};

TEST_F(PredicatesTest, ClassifyValue) {
  struct Case {
    const char* value;
    ValueKind kind;
    std::uint16_t error;
  };
  // Turtles and images are classified as the empty list, just like nil. The subtypes that no
  // number has still return a kind of their own, but also set error 2 with the value as datum.
  const Case cases[] = {
      {"nil", kEmptyListKind, 0},         {"[]", kEmptyListKind, 0},
      {"[[]]", kListKind, 0},             {"[a]", kListKind, 0},
      {"~w", kEmptyWordKind, 0},          {"~e", kEmptyWordKind, 0},
      {"0", kWordKind, 0},                {"%0", kWordKind, 0},
      {"%0.0", kWordKind, 0},             {":x", kWordKind, 0},
      {"record", kWordKind, 0},           {"emptyPicture", kEmptyPictureKind, 0},
      {"picture", kPictureKind, 0},       {"badEmpty", kBadNumberEmptyKind, 2},
      {"bad", kBadNumberKind, 2},         {"turtle", kEmptyListKind, 0},
      {"image", kEmptyListKind, 0},
  };
  for (const auto& c : cases) {
    ClearError();
    Node v = Special(c.value);
    Rooted roots(L, v);
    EXPECT_EQ(ClassifyValue(L, v), c.kind) << c.value;
    EXPECT_EQ(L.errors.code, c.error) << c.value;
    if (c.error != 0) {
      EXPECT_EQ(L.errors.datum, v) << c.value;
    }
    // The bad rows leave error 2 pending, and it has been checked by now.
    ClearError();
    // The empty kinds have the even numbers in ValueKind, so the expected answer follows from the
    // kind. Renumbering the kinds would break this line.
    EXPECT_EQ(IsEmptyValue(L, v), c.kind % 2 == 0) << c.value;
  }
}

TEST_F(PredicatesTest, Predicates) {
  struct Case {
    const char* value;
    bool emptyList, list, nonEmptyList, word, nonEmptyWord, picture, numberNode, numberText, listOfWords;
  };
  // Several columns are not each other's opposites. An empty picture counts as a non-empty word,
  // since only the two empty word forms fail there. "bad" is a number node without being number
  // text. A turtle or an image is neither word nor list, although ClassifyValue calls it an empty
  // list. A list with a picture in it is no list of words, even though a picture alone is a word.
  const Case cases[] = {
      // value           eL     L      neL    W      neW    Pic    NumN   NumT   LoW
      {"nil",            true,  true,  false, false, false, false, false, false, true},
      {"[]",             true,  true,  false, false, false, false, false, false, true},
      {"[a b]",          false, true,  true,  false, false, false, false, false, true},
      {"[a [b]]",        false, true,  true,  false, false, false, false, false, false},
      {"listWithPicture", false, true, true,  false, false, false, false, false, false},
      {"flatListWithPicture", false, true, true, false, false, false, false, false, false},
      {"abc",            false, false, false, true,  true,  false, false, false, false},
      {"12",             false, false, false, true,  true,  false, false, true,  false},
      {"%12",            false, false, false, true,  true,  false, true,  true,  false},
      {"%1.5",           false, false, false, true,  true,  false, true,  true,  false},
      {":12",            false, false, false, true,  true,  false, false, false, false},
      {"\"12",           false, false, false, true,  true,  false, false, false, false},
      {"~w",             false, false, false, true,  false, false, false, false, false},
      {"~e",             false, false, false, true,  false, false, false, false, false},
      {"record",         false, false, false, true,  true,  false, false, true,  false},
      {"picture",        false, false, false, true,  true,  true,  false, false, false},
      {"emptyPicture",   false, false, false, true,  true,  true,  false, false, false},
      {"bad",            false, false, false, true,  true,  false, true,  false, false},
      {"turtle",         false, false, false, false, false, false, false, false, false},
      {"image",          false, false, false, false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    Node v = Special(c.value);
    EXPECT_EQ(IsEmptyList(L, v), c.emptyList) << c.value;
    EXPECT_EQ(IsList(L, v), c.list) << c.value;
    EXPECT_EQ(IsNonEmptyList(L, v), c.nonEmptyList) << c.value;
    EXPECT_EQ(IsWord(L, v), c.word) << c.value;
    EXPECT_EQ(IsNonEmptyWord(L, v), c.nonEmptyWord) << c.value;
    EXPECT_EQ(IsPicture(L, v), c.picture) << c.value;
    EXPECT_EQ(IsNumberNode(L, v), c.numberNode) << c.value;
    // Number text of anything, lists and stray nodes included, answers
    // without ending the program.
    EXPECT_EQ(IsNumberText(L, v), c.numberText) << c.value;
    EXPECT_EQ(IsListOfWords(L, v), c.listOfWords) << c.value;
    // Read after the whole row, so an error set by one of the predicates above would show up here.
    EXPECT_EQ(L.errors.code, 0) << c.value;
  }
  EXPECT_TRUE(IsEmptyPicture(L, Special("emptyPicture")));
  EXPECT_FALSE(IsEmptyPicture(L, Special("picture")));
}

TEST_F(PredicatesTest, NumberPairsAndPictures) {
  struct Case {
    const char* value;
    bool pair;
    bool containsPicture;
  };
  // ContainsPicture looks inside nested lists and also says yes to a bare image node, which
  // IsPicture does not accept. A pair needs exactly two elements that read as numbers, in either
  // form: [%1 2.5e3] mixes a number node and text.
  const Case cases[] = {
      {"[1 2]", true, false},   {"[%1 2.5e3]", true, false}, {"[1 a]", false, false},
      {"[1 2 3]", false, false}, {"[[1] 2]", false, false},  {"5", false, false},
      {"[1]", false, false},    {"nil", false, false},       {"picture", false, true},
      {"listWithPicture", false, true}, {"flatListWithPicture", false, true}, {"image", false, true}, {"[[[a]] b]", false, false},
      {"record", false, false},
  };
  for (const auto& c : cases) {
    Node v = Special(c.value);
    EXPECT_EQ(IsNumberPair(L, v), c.pair) << c.value;
    EXPECT_EQ(ContainsPicture(L, v), c.containsPicture) << c.value;
  }
}

using Check = std::function<bool(Interp&, Node)>;

struct CheckCase {
  // Only labels the failure messages; the function that runs is `check`.
  const char* name;
  Check check;
  const char* value;
  std::uint16_t error;  // 0: the check passes
};

TEST_F(PredicatesTest, ChecksSetTheErrorWordAndTheDatum) {
  // Nil passes as a list but not as a word. The checks for five and six elements share one error
  // code. CheckNotPicture and CheckName report a list with the same code as a picture, while an
  // empty word gets its own code from CheckName.
  const CheckCase cases[] = {
      {"CheckList", CheckList, "[a]", 0},
      {"CheckList", CheckList, "[]", 0},
      {"CheckList", CheckList, "nil", 0},
      {"CheckList", CheckList, "a", kErrNotAList},
      {"CheckWord", CheckWord, "a", 0},
      {"CheckWord", CheckWord, "picture", 0},
      {"CheckWord", CheckWord, "[a]", kErrNotAWord},
      {"CheckWord", CheckWord, "nil", kErrNotAWord},
      {"CheckTwoElementList", CheckTwoElementList, "[1 2]", 0},
      {"CheckTwoElementList", CheckTwoElementList, "[1 2 3]", kErrNotAPair},
      {"CheckTwoElementList", CheckTwoElementList, "[1]", kErrNotAPair},
      {"CheckTwoElementList", CheckTwoElementList, "[]", kErrNotAPair},
      {"CheckTwoElementList", CheckTwoElementList, "ab", kErrNotAPair},
      {"CheckFourElementList", CheckFourElementList, "[1 2 3 4]", 0},
      {"CheckFourElementList", CheckFourElementList, "[1 2 3]", kErrNotAQuadruple},
      {"CheckFiveElementList", CheckFiveElementList, "[1 2 3 4 5]", 0},
      {"CheckFiveElementList", CheckFiveElementList, "[1 2 3 4 5 6]", kErrNotFiveOrSix},
      {"CheckSixElementList", CheckSixElementList, "[1 2 3 4 5 6]", 0},
      {"CheckSixElementList", CheckSixElementList, "[1 2 3 4 5]", kErrNotFiveOrSix},
      {"CheckNotPicture", CheckNotPicture, "a", 0},
      {"CheckNotPicture", CheckNotPicture, "picture", kErrPictureForWord},
      {"CheckNotPicture", CheckNotPicture, "[a]", kErrPictureForWord},
      {"CheckPicture", CheckPicture, "picture", 0},
      {"CheckPicture", CheckPicture, "emptyPicture", 0},
      {"CheckPicture", CheckPicture, "a", kErrNotAPicture},
      {"CheckName", CheckName, "abc", 0},
      {"CheckName", CheckName, "record", 0},
      {"CheckName", CheckName, "~w", kErrEmptyWord},
      {"CheckName", CheckName, "~e", kErrEmptyWord},
      {"CheckName", CheckName, "picture", kErrPictureForWord},
      {"CheckName", CheckName, "[a]", kErrPictureForWord},
      {"CheckNonEmpty", CheckNonEmpty, "a", 0},
      {"CheckNonEmpty", CheckNonEmpty, "[a]", 0},
      {"CheckNonEmpty", CheckNonEmpty, "picture", 0},
      {"CheckNonEmpty", CheckNonEmpty, "[]", kErrEmptyList},
      {"CheckNonEmpty", CheckNonEmpty, "nil", kErrEmptyList},
      {"CheckNonEmpty", CheckNonEmpty, "~w", kErrEmptyWord},
      {"CheckNonEmpty", CheckNonEmpty, "~e", kErrEmptyWord},
      {"CheckNonEmpty", CheckNonEmpty, "emptyPicture", kErrEmptyPicture},
      {"CheckNonEmpty", CheckNonEmpty, "bad", 2},
      {"CheckNonEmpty", CheckNonEmpty, "badEmpty", 2},
  };
  for (const auto& c : cases) {
    ClearError();
    Node v = Special(c.value);
    Rooted roots(L, v);
    // True means that the check failed, so a caller stops on true.
    EXPECT_EQ(c.check(L, v), c.error != 0) << c.name << " " << c.value;
    EXPECT_EQ(L.errors.code, c.error) << c.name << " " << c.value;
    if (c.error != 0) {
      // Nil is reported as the shared empty list: CheckWord on nil leaves L.emptyList as the
      // datum.
      EXPECT_EQ(L.errors.datum, v == kNil ? L.emptyList : v) << c.name << " " << c.value;
    }
  }
  // The first error stands: a failed check does not replace a pending one.
  ClearError();
  SetError(L, 99);
  // The check still reports the failure through its result; only the stored code stays at 99.
  EXPECT_TRUE(CheckList(L, Special("a")));
  EXPECT_EQ(L.errors.code, 99);
}

TEST_F(PredicatesTest, CheckNameText) {
  struct Case {
    const char* text;
    bool bad;
  };
  // Refused are texts that read as numbers, begin with a colon or quote, contain a blank, tab or
  // newline, or are empty. "e5" passes because an exponent without digits before it is no number,
  // while "1e5" is refused.
  const Case cases[] = {
      {"x1", false}, {"e5", false},  {"a.b", false}, {"\xE9t\xE9", false}, {"!", false},
      {"12", true},  {"1e5", true},  {".5", true},   {":x", true},         {"\"x", true},
      {"", true},    {"a b", true},  {"a\tb", true}, {"x\n", true},
  };
  for (const auto& c : cases) {
    ClearError();
    EXPECT_EQ(CheckNameText(L, c.text), c.bad) << c.text;
    EXPECT_EQ(L.errors.code, c.bad ? 42 : 0) << c.text;
    if (c.bad) {
      // The datum is a word made from the refused text, since the function is given characters and
      // not a node.
      EXPECT_EQ(WordText(L, L.errors.datum), c.text) << c.text;
    }
  }
  // Only checked while no error is pending.
  ClearError();
  SetError(L, 99);
  // Unlike CheckList above, this one answers false when an error is pending, even for "12", which
  // it would otherwise refuse.
  EXPECT_FALSE(CheckNameText(L, "12"));
  EXPECT_EQ(L.errors.code, 99);
}

TEST_F(PredicatesTest, CheckInputCount) {
  struct Case {
    int given, minimum, maximum;
    std::uint16_t error;
  };
  // Both bounds are inclusive. Too few inputs give error 7 and too many give 17, so with bounds of
  // 0 and 0 a single input is already too many.
  const Case cases[] = {{2, 2, 3, 0}, {3, 2, 3, 0}, {1, 2, 3, 7}, {4, 2, 3, 17}, {0, 0, 0, 0}, {1, 0, 0, 17}};
  for (const auto& c : cases) {
    ClearError();
    EXPECT_EQ(CheckInputCount(L, c.given, c.minimum, c.maximum), c.error != 0) << c.given;
    EXPECT_EQ(L.errors.code, c.error) << c.given;
  }
}

TEST_F(PredicatesTest, ProcedureRunningLooksAtTheCallFrameBelow) {
  Node mine = NewWordRecord(L);
  Node other = NewWordRecord(L);
  EXPECT_FALSE(IsProcedureRunning(L, mine));
  // A word counts as running when its frame lies directly under a procedure frame. `mine` gets one
  // on top of it. `other` is pushed last with nothing above, so it does not count although its
  // frame is on the stack.
  PushFrame(L, 100, 0, 0, 0, mine);
  PushFrame(L, kProcedureFrameCode, 0, 0, 0, kNil);
  PushFrame(L, 100, 0, 0, 0, other);
  EXPECT_TRUE(IsProcedureRunning(L, mine));
  EXPECT_FALSE(IsProcedureRunning(L, other));
  // Three pops undo the three pushes, after which `mine` is no longer found.
  PopFrame(L);
  PopFrame(L);
  PopFrame(L);
  EXPECT_FALSE(IsProcedureRunning(L, mine));
}

TEST_F(PredicatesTest, TruthWords) {
  // The truth words come from the loaded names, so nothing below can work if this fails.
  ASSERT_TRUE(LoadEnglishNames(L));
  struct Case {
    const char* value;
    std::uint8_t language;  // the language in which the word is a truth word
    bool truth;
  };
  const Case cases[] = {
      {"true", kEnglish, true},        {"TRUE", kEnglish, true},       {"false", kEnglish, false},
      {"False", kEnglish, false},      {"verdadeiro", kLocal, true},   {"falso", kLocal, false},
  };
  for (std::uint8_t language : {kEnglish, kLocal}) {
    ASSERT_TRUE(SetPrimitiveLanguage(L, language));
    for (const auto& c : cases) {
      // Skips words of a language that is not active yet, relying on kEnglish being less than
      // kLocal. The English rows run in both rounds, so "true" has to stay valid after the switch.
      if (c.language > language) continue;
      // The form only selects the bare word or the word in a list; it is compared as text and not
      // used for formatting.
      for (const char* form : {"%s", "[%s]"}) {
        ClearError();
        std::string text = std::string(form) == "%s" ? c.value : std::string("[") + c.value + "]";
        Node v = Build(text);
        // A list element: the word as the reader leaves it in a list.
        if (TagOf(L, v) == Tag::List) {
          Node inner = At<ListNode>(L, v)->first;
          v = NewPrefixedWord(L, 0, static_cast<std::uint16_t>(WordLength(L, inner)), inner);
        }
        EXPECT_EQ(TestTruth(L, v), c.truth) << c.value << " in language " << int(language);
        EXPECT_EQ(L.errors.code, 0) << c.value << " in language " << int(language);
      }
    }
    ClearError();
    Node yes = Build("yes");
    Rooted roots(L, yes);
    // False is also the answer for a word that is no truth word. Only error 10 tells this apart
    // from a real "false".
    EXPECT_FALSE(TestTruth(L, yes));
    EXPECT_EQ(L.errors.code, 10);
    EXPECT_EQ(L.errors.datum, yes);
    ClearError();
    Node t = TruthWord(L, true);
    // The truth word is a word record, and its text follows the current language: "true" first,
    // "verdadeiro" in the second round.
    ASSERT_EQ(TagOf(L, t), Tag::Record);
    EXPECT_EQ(WordText(L, t), language == kEnglish ? "true" : "verdadeiro");
    EXPECT_TRUE(TestTruth(L, t));
    EXPECT_FALSE(TestTruth(L, TruthWord(L, false)));
  }
}

TEST_F(PredicatesTest, BeepFollowsTheOption) {
  // Counts the calls instead of making a sound. The host is handed over when an interpreter is
  // constructed, so the test needs an Interp of its own.
  struct CountingHost : kestrawn::test::TextHost {
    void Beep() override { ++beeps; }
    int beeps = 0;
  } counting;
  Interp I(counting, HeapConfig{});
  // The option has not been touched yet, so this beep shows that it starts switched on. The one
  // after setting 0 must be silent and the third must sound, which makes two.
  Beep(I);
  I.values.beepEnabled = 0;
  Beep(I);
  I.values.beepEnabled = 1;
  Beep(I);
  EXPECT_EQ(counting.beeps, 2);
}

}  // namespace
}  // namespace kestrawn::core::test
