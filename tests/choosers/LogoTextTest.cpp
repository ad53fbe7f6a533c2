// Typed inputs, file and variable names and short file names as Logo text:
// each answer is checked by reading it back with the interpreter's reader,
// since that is what inserting or running the text does.
#include <gtest/gtest.h>

#include <string>

#include "choosers/LogoText.h"
#include "core/Interp.h"
#include "core/heap/Roots.h"
#include "core/reader/Reader.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "tests/support/TextHost.h"

namespace kestrawn::choosers {
namespace {

class LogoTextTest : public ::testing::Test {
 protected:
  // The elements the reader makes of [text], each as its text (a list in
  // brackets).
  std::vector<std::string> ReadBack(const std::string& text) {
    core::Node list = core::ParseTextToList(L, text);
    EXPECT_EQ(L.errors.code, 0) << text;
    // Roots the parsed list so that it stays alive while its elements are read.
    core::Rooted r(L, list);
    std::vector<std::string> out;
    // Both kNil and the empty list end the walk, so an empty text gives an empty vector.
    for (core::Node n = list; n != core::kNil && !core::IsEmptyList(L, n); n = core::At<core::ListNode>(L, n)->rest) {
      core::Node e = core::At<core::ListNode>(L, n)->first;
      // A nested list becomes a fixed marker: it counts as one element, but its contents are not
      // compared.
      out.push_back(core::IsWord(L, e) ? core::WordText(L, e) : "[list]");
    }
    return out;
  }

  test::TextHost host;
  // The interpreter is built on host, so it must be declared after it: members are constructed in
  // order of declaration and destroyed in reverse.
  core::Interp L{host, core::HeapConfig::FromEnvironment()};
};

TEST_F(LogoTextTest, AQuotedNameReadsBackAsOneWordWithExactlyItsText) {
  // These names hold characters that could split a word, open a list or be taken for an escape or
  // a number. The literal "ctrl\x01" is kept apart from "char" because the c would otherwise be
  // read as a further hex digit of the escape.
  const std::string names[] = {
      "/home/ana/sounds/bell",   "my file",         "a[1]",       "x;y",           "semi;colon [and] blanks",
      "back\\slash",             "a\\1b",           "tail~",      "mid~dle",       "(paren)",
      "quo\"te",                 "1e5",             "-minus",     "a+b-c*d/e",     "<=>",
      "%pictures/Holiday 2024",  "ends with blank ", "ctrl\x01" "char", "cr\rinside", "\xE9t\xE9",
      "[",                       "]",               "~",          "\\",            "12.5",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string text = QuotedWord(name);
    EXPECT_EQ(text.find('\r'), std::string::npos) << "a carriage return would end the line";
    // The reader keeps the leading quote as part of the word but drops the escapes, so the
    // expected text is a quote and then the bare name.
    EXPECT_EQ(ReadBack(text), std::vector<std::string>{"\"" + name});
  }
}

// The kind decides the form: two numbers stay bare as kind 4 but are put in brackets as kind 5.
// Unbalanced brackets or parentheses, as in "[1 2" or "(1+2", give an empty answer, and brackets
// or quotes already typed are not doubled.
TEST_F(LogoTextTest, TypedInputsBecomeLiteralsOfTheirKind) {
  struct Case {
    const char* typed;
    std::uint8_t kind;
    const char* text;
    // A list counts as one element whatever it holds, so "[10 20]" gives 1, while "(1+2)" gives 5:
    // two parentheses, two numbers and the plus sign.
    std::size_t items;  // elements the reader makes of the answer
  };
  // Kinds: 2 a value, 4 a number, 5 numbers, 7 a mode, 8 a list, 12 a word.
  const Case cases[] = {
      {"", 12, "", 0},
      {"", 5, "", 0},
      {"hello", 12, "\"hello", 1},
      {"25", 12, "25", 1},
      {"a+b", 12, "\"a\\+b", 1},
      {"a;b", 12, "\"a\\;b", 1},
      {"a b", 12, "\"a\\ b", 1},
      {" x", 12, "\"\\ x", 1},
      {"]x", 12, "\"\\]x", 1},
      {"x[", 12, "\"x\\[", 1},
      {"\"abc", 12, "\"abc", 1},
      {"\"", 12, "\"", 1},
      {"-5", 12, "\"-5", 1},
      {":x", 12, ":x", 1},
      {":a b", 12, ":a\\ b", 1},
      {"[1 2", 12, "", 0},
      {"[1 2]", 12, "[1 2]", 1},
      {"(1+2", 4, "", 0},
      {"(1+2)", 4, "(1+2)", 5},
      {"3 4", 4, "3 4", 2},
      {"on", 7, "on", 1},
      {"10 20", 5, "[10 20]", 1},
      {"[10 20]", 5, "[10 20]", 1},
      {"1 [2", 8, "", 0},
      {"1 [2]", 8, "[1 [2]]", 1},
      {"red green", 2, "[red green]", 1},
      {"red", 2, "\"red", 1},
      {"a\\ b", 2, "\"a\\ b", 1},
      {"\"x y", 2, "\"x\\ y", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " as kind " + std::to_string(c.kind));
    const std::string text = NormaliseInputText(c.typed, c.kind);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(ReadBack(text).size(), c.items);
  }
}

TEST_F(LogoTextTest, AnEscapedWordReadsAsTheTypedCharacters) {
  EXPECT_EQ(ReadBack(NormaliseInputText("a+b", 12)), std::vector<std::string>{"\"a+b"});
  EXPECT_EQ(ReadBack(NormaliseInputText(" x", 12)), std::vector<std::string>{"\" x"});
  EXPECT_EQ(ReadBack(NormaliseInputText(":a b", 12)), std::vector<std::string>{":a b"});
}

TEST(ShortenFileNameTest, NamesInTheDirectoryOrTheDefaultOneBecomeShortAndKeepTheirCase) {
  struct Case {
    const char* name;
    const char* directory;
    const char* extension;
    const char* shortName;
  };
  // The default directory is tried when the given one does not match or is empty, and is marked by
  // a leading %. A match must end at a path separator: logo/waves/a.wav is not taken to lie in
  // logo/wave, so it becomes %waves/a.
  const char* home = "/home/ana/logo";
  const Case cases[] = {
      {"/home/ana/logo/wave/Ding.wav", "/home/ana/logo/wave", ".wav", "Ding"},
      {"/home/ana/logo/wave/Ding.wav", "/home/ana/logo/wave/", ".wav", "Ding"},
      {"/home/ana/logo/Test.wav", "/home/ana/logo/wave", ".wav", "%Test"},
      {"/mnt/Sounds/Bell.wav", "/home/ana/logo/wave", ".wav", "/mnt/Sounds/Bell"},
      // The loader adds the extension back as written, so only that form
      // is cut.
      {"/home/ana/logo/wave/BELL.WAV", "/home/ana/logo/wave", ".wav", "BELL.WAV"},
      {"/home/ana/logo/wave/sub/a.wav", "/home/ana/logo/wave", ".wav", "sub/a"},
      {"/home/ana/logo/waves/a.wav", "/home/ana/logo/wave", ".wav", "%waves/a"},
      {"/home/ana/logo/pic.bmp", "", ".bmp", "%pic"},
      {"/home/ana/logo/shape.lgw", "/nowhere", ".lgwxyz", "%shape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortenFileName(c.name, c.directory, c.extension, home), c.shortName);
  }
}

// Blanks in the face stay bare, so it reads as several words, while the minus sign and brackets
// are escaped to remain inside theirs. The five numbers follow in a second list, in argument
// order.
TEST(FontChooserTextTest, TheFaceReadsAsItsWordsAndOnlyItsBlanksSeparate) {
  EXPECT_EQ(FontChooserText("Times New Roman", 12, 700, 0, 1, 0), "[Times New Roman] [12 700 0 1 0]");
  EXPECT_EQ(FontChooserText("A-B [x]", 8, 400, 1, 0, 0), "[A\\-B \\[x\\]] [8 400 1 0 0]");
}

}  // namespace
}  // namespace kestrawn::choosers
