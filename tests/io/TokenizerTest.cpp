// The reader: lines of text into lists, from strings, the console and the
// file being loaded.
#include <memory>

#include "core/errors/Errors.h"
#include "core/io/TextStream.h"
#include "core/reader/ReaderState.h"
#include "core/values/Predicates.h"
#include "tests/io/IoFixture.h"

namespace kestrawn::test {
namespace {

using namespace kestrawn::core;

// Feeds text to the reader by three roads, string parses, queued console lines and an in-memory
// load file, and compares the lists with the text Describe writes for them. The tables run through
// one parameterized body each; single tests cover limits, errors and the end of input. Fixture
// tests share the interpreter L and a host that holds console lines and records prompts. Reading a
// file needs load.file, loadOpen and loadAtEnd set before ReadLine.
struct LineCase {
  const char* text;
  const char* list;  // as Describe writes it
};

class ReadLogoText : public IoTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReadLogoText, GivesList) {
  const LineCase& c = GetParam();
  Node list = Parse(c.text);
  EXPECT_EQ(L.errors.code, 0);
  EXPECT_EQ(Describe(L, list), c.list) << "text: " << c.text;
}

// A minus stays with its number after a blank or [, as in 3 -2, but stands alone after a digit,
// letter or parenthesis. After a quote only the first character escapes splitting: "+ is one word,
// "a+b is three. A backslash takes digits as a character code while it stays below 256, plus one
// closing period: \256 reads as 25 and then 6, and \10.. keeps the second period. Open brackets
// are closed at the end of the text.
INSTANTIATE_TEST_SUITE_P(Tokens, ReadLogoText, ::testing::Values(
    LineCase{"", "[]"},
    LineCase{"   ", "[]"},
    LineCase{"print 3-2", "[print 3 - 2]"},
    LineCase{"print 3 -2", "[print 3 -2]"},
    LineCase{"[-2]", "[[-2]]"},
    LineCase{"3 - 2", "[3 - 2]"},
    LineCase{"a-2", "[a - 2]"},
    LineCase{"(-2)", "[( - 2 )]"},
    LineCase{"a<=b", "[a <= b]"},
    LineCase{"<>", "[<>]"},
    LineCase{"a>=b<c>d", "[a >= b < c > d]"},
    LineCase{"=<", "[= <]"},
    LineCase{"2*(3+4)/5;x", "[2 * ( 3 + 4 ) / 5 ; x]"},
    LineCase{"1e-5", "[1e-5]"},
    LineCase{"1.5E+30 2e5x 3.e", "[1.5E+30 2e5x 3.e]"},
    LineCase{"e-5", "[e - 5]"},
    LineCase{"\"abc", "[\"abc]"},
    LineCase{"\"+", "[\"+]"},
    LineCase{"\"a+b", "[\"a + b]"},
    LineCase{"\"(a)", "[\"(a )]"},
    LineCase{"\"a\"b", "[\"a \"b]"},
    LineCase{":size*2", "[:size * 2]"},
    LineCase{"\\65.", "[A]"},
    LineCase{"\\65", "[A]"},
    LineCase{"\\65,", "[A,]"},
    LineCase{"\\[", "[\\[]"},
    LineCase{"a\\ b", "[a\\ b]"},
    LineCase{"a\\-b", "[a-b]"},
    LineCase{"\\10.0", "[<10>0]"},
    LineCase{"\\10..", "[<10>.]"},
    LineCase{"\\256", "[<25>6]"},
    LineCase{"\\0.x", "[x]"},
    LineCase{"\"\\ a", "[\"\\ a]"},
    LineCase{"a\\~", "[a~]"},
    LineCase{"a~b ~x", "[a~b ~x]"},
    LineCase{"a ~ b", "[a ~ b]"},
    LineCase{"[a [b] c] d", "[[a [b] c] d]"},
    LineCase{"[a [b", "[[a [b]]]"},
    LineCase{"[]", "[[]]"},
    LineCase{"[[][]]", "[[[] []]]"},
    LineCase{"a\x01" "b", "[a b]"},
    LineCase{"\xE9t\xE9 \xBB", "[\xE9t\xE9 \xBB]"}));

// writtenLength counts the prefix but not an escaping backslash: "abc gives 4, and \"q gives 2. A
// lone quote is a word with an empty rest.
TEST_F(IoTest, WordTokensSplitTheirPrefix) {
  struct Case {
    const char* text;
    std::uint8_t prefix;
    std::uint16_t written;
    const char* rest;
  };
  for (const Case& c : {Case{"\"abc", '"', 4, "abc"}, Case{":x", ':', 2, "x"}, Case{"abc", 0, 3, "abc"},
                        Case{"\"", '"', 1, ""}, Case{"\\\"q", '"', 2, "q"}}) {
    Node list = Parse(c.text);
    Node w = At<ListNode>(L, list)->first;
    ASSERT_EQ(TagOf(L, w), Tag::Prefixed) << c.text;
    const auto* p = At<PrefixedWord>(L, w);
    EXPECT_EQ(p->prefix, c.prefix) << c.text;
    std::uint16_t written = p->writtenLength;
    EXPECT_EQ(written, c.written) << c.text;
    EXPECT_EQ(Describe(L, p->ref), c.rest) << c.text;
  }
}

TEST_F(IoTest, UnbalancedCloseBracketIsError44AndDropsTheRest) {
  Node list = Parse("a ] b [c");
  EXPECT_EQ(L.errors.code, 44);
  EXPECT_EQ(Describe(L, list), "[a]");
}

// Each entry point has its own cut: ParseStringToList at 255 characters, ParseTextToList at the
// carriage return, ParsePCharToList at the character 0, with a carriage return kept as character
// 13. On a stray bracket ParsePCharToList gives an empty list, not the part read so far.
TEST_F(IoTest, StringParsesKeepTheirLimits) {
  std::string longText(300, 'x');
  Node list = ParseStringToList(L, longText);
  EXPECT_EQ(Describe(L, list), "[" + std::string(255, 'x') + "]");
  EXPECT_EQ(Describe(L, ParseTextToList(L, "a b\rc d")), "[a b]");
  EXPECT_EQ(Describe(L, ParsePCharToList(L, std::string("a\rb\0c", 5))), "[a<13>b]");
  EXPECT_EQ(Describe(L, ParsePCharToList(L, "a ] b")), "[]");
}

// The final z shows that characters past the limit replace the last one: a plain cut at kTokenMax
// would end in a.
TEST_F(IoTest, LongTokenKeepsItsFirstCharactersAndTheLast) {
  std::string text(kTokenMax + 50, 'a');
  text.back() = 'z';
  Node list = Parse(text);
  std::string word = Describe(L, At<ListNode>(L, list)->first);
  EXPECT_EQ(word.size(), kTokenMax);
  EXPECT_EQ(word, std::string(kTokenMax - 1, 'a') + "z");
}

struct DataCase {
  std::uint8_t mode;
  const char* text;
  const char* list;
};

class ReadData : public IoTest, public ::testing::WithParamInterface<DataCase> {};

// The mode holds for one parse only; the last check expects kLogoText again without a call that
// restores it.
TEST_P(ReadData, GivesList) {
  const DataCase& c = GetParam();
  SetTokenizerMode(L, c.mode);
  Node list = ParseTextToList(L, c.text);
  EXPECT_EQ(L.errors.code, 0);
  EXPECT_EQ(Describe(L, list), c.list) << "mode " << int(c.mode) << ": " << c.text;
  EXPECT_EQ(L.io.reader.tokenizerMode, kLogoText);
}

// kDataWords splits at blanks and square brackets but leaves operators and parentheses in the
// word. kDataWordsKeepBlanks puts blanks in front of the next word, so one blank, a, two blanks, b
// gives two words; blanks at the end are dropped. kWholeLine trims the line and makes one word of
// it, brackets included, or an empty list from blanks alone.
INSTANTIATE_TEST_SUITE_P(Modes, ReadData, ::testing::Values(
    DataCase{kDataWords, "  a \"b (c)+d", "[a \"b (c)+d]"},
    DataCase{kDataWords, "[d e]f [g]", "[[d e] f [g]]"},
    DataCase{kDataWords, "x\\y 1e-5 a~", "[x\\\\y 1e-5 a~]"},
    DataCase{kDataWords, "a ~", "[a ~]"},
    DataCase{kDataWordsKeepBlanks, " a  b", "[\\ a \\ \\ b]"},
    DataCase{kDataWordsKeepBlanks, "a   ", "[a]"},
    DataCase{kDataWordsKeepBlanks, "[a] b", "[[a] b]"},
    DataCase{kWholeLine, "  hello  [world]  ", "[hello\\ \\ \\[world\\]]"},
    DataCase{kWholeLine, "   ", "[]"}));

// Lines typed at the console, one physical line after another.
struct ConsoleCase {
  std::vector<std::string> lines;
  const char* list;
  std::vector<std::string> prompts;
};

class ReadConsole : public IoTest, public ::testing::WithParamInterface<ConsoleCase> {};

TEST_P(ReadConsole, JoinsContinuedLines) {
  const ConsoleCase& c = GetParam();
  for (const std::string& line : c.lines) host.input.push_back(line);
  L.io.text.prompt = "? ";
  Node list = ReadLine(L);
  EXPECT_EQ(L.errors.code, 0);
  EXPECT_EQ(Describe(L, list), c.list);
  EXPECT_EQ(std::vector<std::string>(host.prompts.begin(), host.prompts.end()), c.prompts);
}

// The number in braces is the blanks before the continued text plus one: two blanks give {3}, none
// gives {1}. Blanks after the tilde do not count, and a tilde inside a word continues nothing.
INSTANTIATE_TEST_SUITE_P(Continuation, ReadConsole, ::testing::Values(
    ConsoleCase{{"fd 10 ~", "  rt 90"}, "[fd 10 {3}rt 90]", {"? ", "~? "}},
    ConsoleCase{{"fd 10 ~   ", "rt 90"}, "[fd 10 {1}rt 90]", {"? ", "~? "}},
    ConsoleCase{{"repeat 4 [fd 10 ~", "   rt 90]"}, "[repeat 4 [fd 10 {4}rt 90]]", {"? ", "~? "}},
    ConsoleCase{{"print [ ~", " a b]"}, "[print {2}[a b]]", {"? ", "~? "}},
    ConsoleCase{{"a ~", "~", "b"}, "[a {1}b]", {"? ", "~? ", "~? "}},
    ConsoleCase{{"a~b"}, "[a~b]", {"? "}}));

// 300 blanks plus one make 301, which one byte cannot hold; the count stops at 255 instead of
// wrapping to 45.
TEST_F(IoTest, LayoutByteSaturatesAt255) {
  host.input = {"a ~", std::string(300, ' ') + "b"};
  Node list = ReadLine(L);
  EXPECT_EQ(Describe(L, list), "[a {255}b]");
}

// An empty list alone does not prove the end, as a blank line reads the same; hence the flag and
// the error code.
TEST_F(IoTest, EndOfConsoleInputStopsAndIsReported) {
  Node list = ReadLine(L);
  EXPECT_TRUE(ConsoleInputEnded(L));
  EXPECT_EQ(L.errors.code, kErrStopped);
  EXPECT_EQ(Describe(L, list), "[]");
}

TEST_F(IoTest, EndOfConsoleInsideAContinuationEndsTheLine) {
  host.input = {"a b ~"};
  Node list = ReadLine(L);
  EXPECT_TRUE(ConsoleInputEnded(L));
  EXPECT_EQ(Describe(L, list), "[a b]");
}

TEST_F(IoTest, DefinitionBodiesUseTheirOwnPrompts) {
  L.io.reader.load.insideDefinition = true;
  host.input = {"fd 10 ~", "rt 90"};
  Node list = ReadLine(L);
  EXPECT_EQ(Describe(L, list), "[fd 10 {1}rt 90]");
  ASSERT_EQ(host.prompts.size(), 2u);
  EXPECT_EQ(host.prompts[0], "> ");
  EXPECT_EQ(host.prompts[1], "\xBB ");
}

// Reading the Logo source file being loaded, character by character.
class ReadLoadFile : public IoTest {
 protected:
  // Sets the stream and both flags together. The reader state owns the stream, so loading again
  // destroys the previous one.
  void Load(std::string text) {
    L.io.reader.load.file = std::make_unique<TextInput>(std::move(text));
    L.loadOpen = true;
    L.loadAtEnd = false;
  }
  // The result [] stands for an empty line as well as for the end; loadAtEnd tells them apart.
  std::string Next() { return Describe(L, ReadLine(L)); }
};

TEST_F(ReadLoadFile, ReadsLinesUntilItsEnd) {
  Load("to sq :n\r\nrepeat 4 [fd :n rt 90]\r\n\r\nend\r\n");
  EXPECT_EQ(Next(), "[to sq :n]");
  EXPECT_EQ(Next(), "[repeat 4 [fd :n rt 90]]");
  EXPECT_EQ(Next(), "[]");
  EXPECT_FALSE(L.loadAtEnd);
  EXPECT_EQ(Next(), "[end]");
  EXPECT_EQ(Next(), "[]");
  EXPECT_TRUE(L.loadAtEnd);
  EXPECT_TRUE(host.prompts.empty());
}

// A tilde continues a line only when nothing but blanks follows it, so the two in the print line
// are plain characters. Tab and character 3 separate words as a blank does.
TEST_F(ReadLoadFile, ContinuationAndTildesInsideLines) {
  Load("fd 10 ~  \n  rt 90\nprint \"a~b ~  c\nx\ty\x03z\n");
  EXPECT_EQ(Next(), "[fd 10 {3}rt 90]");
  EXPECT_EQ(Next(), "[print \"a~b ~ c]");
  EXPECT_EQ(Next(), "[x y z]");
}

TEST_F(ReadLoadFile, EmptyLineAfterContinuationIsSkippedOnce) {
  Load("a ~\n\n  b\nc");
  EXPECT_EQ(Next(), "[a {3}b]");
  EXPECT_EQ(Next(), "[c]");
}

TEST_F(ReadLoadFile, ALineBeyondTheLimitEndsTheLoadWithTheFileError) {
  std::string text = "print 1\r\n" + std::string(TextInput::kMaxLineBytes + 1, 'a') + "\r\nprint 2\r\n";
  // Built without Load because the stream needs a name, which the error reports as its datum.
  L.io.reader.load.file = std::make_unique<TextInput>(std::move(text), "big.lgo");
  L.loadOpen = true;
  L.loadAtEnd = false;
  EXPECT_EQ(Next(), "[print 1]");
  EXPECT_EQ(L.errors.code, 0);
  // The overlong line fails only when its turn comes, and the load ends there, so print 2 is not
  // read.
  ReadLine(L);
  EXPECT_EQ(L.errors.code, 0x041A);
  EXPECT_EQ(Describe(L, L.errors.datum), "big.lgo");
  EXPECT_TRUE(L.loadAtEnd);
}

// A stream holds one line at a time, yet answers as a text read whole does:
// line ends of every kind, raw bytes, the end.
TEST(TextInputLines, ReadsAsTheWholeTextWould) {
  TextInput in("ab\r\ncd\reF\n\nlast");
  EXPECT_EQ(in.ReadChar(), 'a');
  EXPECT_EQ(in.ReadLine(), "b");
  EXPECT_EQ(in.ReadRawChar(), 'c');
  EXPECT_EQ(in.ReadRawChar(), 'd');
  EXPECT_TRUE(in.AtLineEnd());
  // At a line end ReadChar gives 0 and does not move, while ReadRawChar hands out the line end
  // itself.
  EXPECT_EQ(in.ReadChar(), 0);
  EXPECT_EQ(in.ReadRawChar(), '\r');
  EXPECT_EQ(in.ReadLine(), "eF");
  EXPECT_TRUE(in.AtLineEnd());
  EXPECT_FALSE(in.AtEnd());
  in.NextLine();
  EXPECT_EQ(in.ReadLine(), "last");
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.ReadRawChar(), -1);
  EXPECT_FALSE(in.Failed());

  TextInput crlf("x\r\n");
  EXPECT_EQ(crlf.ReadRawChar(), 'x');
  EXPECT_EQ(crlf.ReadRawChar(), '\r');
  // Between the two bytes of a CR LF pair the line has ended but the text has not.
  EXPECT_TRUE(crlf.AtLineEnd());
  EXPECT_FALSE(crlf.AtEnd());
  EXPECT_EQ(crlf.ReadRawChar(), '\n');
  EXPECT_TRUE(crlf.AtEnd());

  TextInput empty("");
  EXPECT_TRUE(empty.AtEnd());
  // The length is checked before any read; a failed stream also counts as ended, so a loop that
  // waits for AtEnd stops.
  TextInput endless(std::string(TextInput::kMaxLineBytes + 1, '\0'));
  EXPECT_TRUE(endless.Failed());
  EXPECT_TRUE(endless.AtEnd());
}

TEST_F(ReadLoadFile, EndOfFileClosesAnOpenDefinition) {
  Load("to sq\nfd 10");
  L.io.reader.load.insideDefinition = true;
  EXPECT_EQ(Next(), "[to sq]");
  EXPECT_EQ(Next(), "[fd 10]");
  EXPECT_EQ(Next(), "[" + std::string(L.dict.endKeyword) + "]");
  // Nothing here carries out the supplied end line, so the test closes the definition itself; the
  // next read then finds the real end and releases the stream.
  L.io.reader.load.insideDefinition = false;
  EXPECT_EQ(Next(), "[]");
  EXPECT_TRUE(L.loadAtEnd);
  EXPECT_EQ(L.io.reader.load.file, nullptr);
}

// A string parse must leave the open file where it is: its first line is still to come.
TEST_F(ReadLoadFile, StringParseDuringALoadReadsTheString) {
  Load("from file\n");
  EXPECT_EQ(Describe(L, Parse("from string")), "[from string]");
  EXPECT_TRUE(L.loadOpen);
  EXPECT_EQ(Next(), "[from file]");
}

}  // namespace
}  // namespace kestrawn::test
