// The text input and output primitives, called through their dispatcher
// with their inputs on the value stack.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/io/TextIo.h"
#include "core/text/Texts.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "tests/io/IoFixture.h"

namespace kestrawn::test {
namespace {

using namespace kestrawn::core;

// Runs the text primitives the way the interpreter does: inputs are pushed on the value stack, the
// dispatcher is called with a code and a count, and the result is shown as text. The streams
// chosen by Printto and Readfrom stay in L.io between calls, so the order of calls within a test
// matters, and a stream is closed before its file or the clipboard is checked. Effects outside the
// heap are seen through the test's host and box world, where tests queue lines, keys and mouse
// events and find the output.
class TextIoTest : public IoTest {
 protected:
  // Calls a primitive. An input written "[...]" is the list of its text,
  // any other the word of that text.
  Node Call(std::uint16_t code, std::vector<std::string> inputs = {}) {
    // The depth is taken before the inputs are pushed. Equal depth afterwards shows that the
    // primitive removed its inputs, on its error paths too.
    std::size_t depth = StackDepth();
    for (const std::string& in : inputs) {
      // The brackets are cut off because Parse already gives a list: "[a b]" parses "a b", and
      // "[]" parses empty text. A lone "[" is too short for this and becomes a word.
      Node v = in.size() >= 2 && in.front() == '[' && in.back() == ']'
                   ? Parse(std::string_view(in).substr(1, in.size() - 2))
                   : MakeTextWord(L, in);
      PushValue(L, v);
    }
    // Inputs were pushed in order, so the last one is on top. The result is not rooted here, so a
    // caller should use it before it allocates again.
    Node result = TextIoDispatcher(L, code, static_cast<std::uint8_t>(inputs.size()));
    EXPECT_EQ(StackDepth(), depth) << "code " << code << " left inputs on the stack";
    return result;
  }
  // kNil means that the primitive gave no value, which differs from an empty list, shown as "[]".
  std::string Show(Node v) { return v == kNil ? "nothing" : Describe(L, v); }
  std::string CallShown(std::uint16_t code, std::vector<std::string> inputs = {}) { return Show(Call(code, inputs)); }

  std::size_t StackDepth() {
    std::size_t n = 0;
    for (Node c = L.stacks.values; c != kNil; c = At<StackCell>(L, c)->next) ++n;
    return n;
  }

  // Writes the value straight into the word's record, so tests of reading do not depend on the
  // primitives that assign variables.
  void SetVariable(std::string_view name, std::string_view listText) {
    Node record = InternWord(L, name);
    At<WordRecord>(L, record)->value = kNil;
    Node v = Parse(listText);
    At<WordRecord>(L, record)->value = v;
  }
  // kNil stands for two cases, an unknown name and a known word without a value.
  Node ValueOf(std::string_view name) {
    Node record = FindWordByName(L, name);
    if (record == kNil) return kNil;
    return At<WordRecord>(L, record)->value;
  }

  std::string TempPath(const std::string& name) { return ::testing::TempDir() + "kestrawn_io_" + name; }
  static std::string FileText(const std::string& path) {
    // Binary mode keeps "\r\n" as two characters, so the line ends are compared as they were
    // written.
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static void WriteFile(const std::string& path, const std::string& text) {
    // The stream is closed when the function returns, so the text is in the file before a
    // primitive opens it.
    std::ofstream f(path, std::ios::binary);
    f << text;
  }
};

struct PrintPrimitiveCase {
  std::uint16_t code;
  std::vector<std::string> inputs;
  const char* output;
};

class PrintFamily : public TextIoTest, public ::testing::WithParamInterface<PrintPrimitiveCase> {};

TEST_P(PrintFamily, WritesToTheConsole) {
  const PrintPrimitiveCase& c = GetParam();
  Call(c.code, c.inputs);
  EXPECT_EQ(L.errors.code, 0);
  EXPECT_EQ(host.Take(), c.output);
}

// The rows separate the primitives: print drops a list's outer brackets, show keeps them, type
// adds neither blanks nor a line end, and printline gives each element a line. On the console a
// line ends with "\n", unlike the "\r\n" in files.
INSTANTIATE_TEST_SUITE_P(Console, PrintFamily, ::testing::Values(
    PrintPrimitiveCase{kCodePrint, {"[a [b c]]", "5"}, "a [b c] 5\n"},
    PrintPrimitiveCase{kCodeShow, {"[a [b c]]"}, "[a [b c]]\n"},
    PrintPrimitiveCase{kCodeShow, {"[a]", "b"}, "[a] b\n"},
    PrintPrimitiveCase{kCodeType, {"a", "[b c]"}, "ab c"},
    PrintPrimitiveCase{kCodePrint, {}, "\n"},
    PrintPrimitiveCase{kCodePrint, {"[]"}, "\n"},
    PrintPrimitiveCase{kCodeShow, {"[]"}, "[]\n"},
    PrintPrimitiveCase{kCodePrintline, {"[a [b c]]", "d"}, "a\nb c\nd\n"},
    PrintPrimitiveCase{kCodePrintline, {}, "\n"},
    PrintPrimitiveCase{kCodePrintline, {"[]"}, "\n"}));

// There is no line end here, so the text would stay unseen if the primitive left it waiting in the
// console's line.
TEST_F(TextIoTest, TypeThenTypeWritesBothWithoutNewline) {
  Call(kCodeType, {"a"});
  Call(kCodeType, {"b"});
  EXPECT_EQ(host.Take(), "ab");
}

TEST_F(TextIoTest, PrintToAFileWritesLoadableLines) {
  std::string path = TempPath("out");
  // Removes what an earlier run may have left, so the exact comparison sees only this run's lines.
  // The name has no extension, and the primitive adds ".lgo".
  std::remove((path + ".lgo").c_str());
  Call(kCodePrintto, {path});
  ASSERT_EQ(L.errors.code, 0);
  Call(kCodePrint, {"[a [b]]"});
  Call(kCodeType, {"c"});
  Call(kCodePrint, {"d"});
  // An empty list closes the file and turns output back to the console. It must come before the
  // file is read, and the "back" line below then appears on the host.
  Call(kCodePrintto, {"[]"});
  EXPECT_EQ(host.Take(), "");
  EXPECT_EQ(FileText(path + ".lgo"), "a [b]\r\ncd\r\n");
  Call(kCodePrint, {"back"});
  EXPECT_EQ(host.Take(), "back\n");
}

TEST_F(TextIoTest, PrintToAnUnwritablePlaceFails) {
  Call(kCodePrintto, {TempPath("no/such/dir/x")});
  EXPECT_EQ(L.errors.code, 0x011A);
  EXPECT_EQ(L.errors.primitive, kCodePrintto);
}

TEST_F(TextIoTest, ReadFromAFile) {
  std::string path = TempPath("in.txt");
  // Covers both kinds of line end, a tab between words, and a last line with no end. After
  // Readword takes "rt", the rest of that line is still there for Readlist, and the end is
  // reported only once "last" is read.
  WriteFile(path, "fd 10\r\nrt\t90 [a b]\nlast");
  Call(kCodeReadfrom, {path});
  ASSERT_EQ(L.errors.code, 0);
  EXPECT_EQ(CallShown(kCodeReadlist), "[fd 10]");
  EXPECT_EQ(CallShown(kCodeEofP), "false");
  EXPECT_EQ(CallShown(kCodeReadword), "rt");
  EXPECT_EQ(CallShown(kCodeEofP), "false");
  EXPECT_EQ(CallShown(kCodeReadlist), "[90 [a b]]");
  EXPECT_EQ(CallShown(kCodeReadlist), "[last]");
  EXPECT_EQ(CallShown(kCodeEofP), "true");
  EXPECT_TRUE(host.prompts.empty());
}

TEST_F(TextIoTest, ReadCharFromAFileGivesEveryByteThen26) {
  std::string path = TempPath("chars.txt");
  WriteFile(path, "ab\r\n");
  Call(kCodeReadfrom, {path});
  std::string got;
  // Single characters are not joined into lines: "\r" and "\n" come one by one, and the fifth
  // read, past the end, gives character 26.
  for (int i = 0; i < 5; ++i) got += WordText(L, Call(kCodeReadchar));
  EXPECT_EQ(got, "ab\r\n\x1A");
}

TEST_F(TextIoTest, ReadFromAMissingFileFails) {
  Call(kCodeReadfrom, {TempPath("missing-file")});
  EXPECT_EQ(L.errors.code, 0x041A);
  // A failed open must leave the input source as it was, or later reads would go to a stream that
  // does not exist.
  EXPECT_EQ(L.io.text.readFrom, ReadFrom::Console);
}

TEST_F(TextIoTest, ReadFromAVariableOfLines) {
  // Each element is one line. After the word d has emptied the second line, the empty third one is
  // skipped, and the bare word e counts as a line of its own.
  SetVariable("lines", "[a b] [c d] [] e");
  Call(kCodeReadfrom, {":lines"});
  EXPECT_EQ(CallShown(kCodeReadword), "a");
  EXPECT_EQ(CallShown(kCodeReadlist), "[b]");
  EXPECT_EQ(CallShown(kCodeReadword), "c");
  EXPECT_EQ(CallShown(kCodeReadword), "d");
  EXPECT_EQ(CallShown(kCodeEofP), "false");
  EXPECT_EQ(CallShown(kCodeReadlist), "[e]");
  EXPECT_EQ(CallShown(kCodeEofP), "true");
  EXPECT_EQ(CallShown(kCodeReadlist), "[]");
  // Reading past the last line gives an empty list and marks the index with -1.
  EXPECT_EQ(L.io.text.readLineIndex, -1);
}

TEST_F(TextIoTest, ReadFromAVariableHoldingAWordReadsItOnce) {
  Node record = InternWord(L, "w");
  Node word = MakeTextWord(L, "hello");
  At<WordRecord>(L, record)->value = word;
  Call(kCodeReadfrom, {":w"});
  // A word is treated as a single line: it is there for one read, then the end is reported, and a
  // further Readword gives an empty list instead of a word.
  EXPECT_EQ(CallShown(kCodeEofP), "false");
  EXPECT_EQ(CallShown(kCodeReadlist), "[hello]");
  EXPECT_EQ(CallShown(kCodeEofP), "true");
  EXPECT_EQ(CallShown(kCodeReadword), "[]");
}

TEST_F(TextIoTest, ReadCharFromAVariable) {
  SetVariable("v", "[xy [z]] q");
  Call(kCodeReadfrom, {":v"});
  std::string got;
  for (int i = 0; i < 4; ++i) got += WordText(L, Call(kCodeReadchar));
  // Each read uses up a whole element: "xy" gives only its first letter, the inner list gives "[",
  // then comes q from the next line, and character 26 marks the end.
  EXPECT_EQ(got, "x[q\x1A");
}

TEST_F(TextIoTest, LongVariableNamesAreKeptWhole) {
  // The names share their first 16 letters and differ only after them, so a name cut at that
  // length would reach the wrong variable. The box names below repeat this for output.
  SetVariable("abcdefghijklmnopONE", "[one]");
  SetVariable("abcdefghijklmnopTWO", "[two]");
  Call(kCodeReadfrom, {":abcdefghijklmnopTWO"});
  EXPECT_EQ(CallShown(kCodeReadlist), "[two]");
  boxWorld.boxes = "|abcdefghijklmnopBOXONE|abcdefghijklmnopBOXTWO|";
  Call(kCodePrintto, {":abcdefghijklmnopBOXTWO"});
  Call(kCodePrint, {"x"});
  EXPECT_EQ(Show(ValueOf("abcdefghijklmnopBOXTWO")), "[[x]]");
  EXPECT_EQ(ValueOf("abcdefghijklmnopBOXONE"), kNil);
}

TEST_F(TextIoTest, ReadlistAtTheConsoleUsesTheReadListPrompt) {
  PrintGreeting(L);
  host.input = {"one two three"};
  EXPECT_EQ(CallShown(kCodeReadword), "one");
  EXPECT_EQ(CallShown(kCodeReadlist), "[two three]");
  // One prompt covers both reads, because Readlist takes what Readword left on the line and asks
  // for no new one.
  ASSERT_EQ(host.prompts.size(), 1u);
  EXPECT_EQ(host.prompts[0], ": ");
}

TEST_F(TextIoTest, ReadlistAfterTheConsoleEndedStops) {
  // No input line was queued, so the console ends at once. The caller still gets an empty list,
  // and the stop error tells this from a blank line.
  EXPECT_EQ(CallShown(kCodeReadlist), "[]");
  EXPECT_EQ(L.errors.code, kErrStopped);
  EXPECT_TRUE(ConsoleInputEnded(L));
}

TEST_F(TextIoTest, PrintIntoABoxKeepsItsLast25Lines) {
  boxWorld.boxes = "|box|";
  Call(kCodePrintto, {":box"});
  ASSERT_EQ(L.errors.code, 0);
  for (int i = 1; i <= 30; ++i) Call(kCodePrint, {"[line " + std::to_string(i) + "]"});
  Node lines = ValueOf("box");
  std::string shown = Describe(L, lines);
  EXPECT_EQ(shown.substr(0, 15), "[[line 6] [line");
  EXPECT_EQ(shown.substr(shown.size() - 10), "[line 30]]");
  EXPECT_EQ(CountOf(L, lines), 25u);
  EXPECT_TRUE((At<WordRecord>(L, FindWordByName(L, "box"))->flags & kFlagBoxBound) != 0);
  EXPECT_EQ(host.Take(), "");
}

TEST_F(TextIoTest, PrintIntoABoxByKind) {
  boxWorld.boxes = "|b|";
  Call(kCodePrintto, {":b"});
  Call(kCodeType, {"a"});
  Call(kCodeType, {"[b c]"});
  Call(kCodePrint, {"d"});
  Call(kCodePrint, {"e"});
  Call(kCodeShow, {"[x y]", "z"});
  Call(kCodePrintline, {"[[p q] r]", "s"});
  // Type leaves the line open, so a, b, c and the printed d share the first line. Show keeps [x y]
  // as a list inside its line, while printline opens the outer list and makes [p q], r and s a
  // line each.
  EXPECT_EQ(Show(ValueOf("b")), "[[a b c d] [e] [[x y] z] [p q] [r] [s]]");
}

TEST_F(TextIoTest, ScrollingABoxBeingReadNeverPassesItsFirstLine) {
  boxWorld.boxes = "|box|";
  Call(kCodePrintto, {":box"});
  for (int i = 1; i <= 25; ++i) Call(kCodePrint, {"[line " + std::to_string(i) + "]"});
  Call(kCodeReadfrom, {":box"});
  EXPECT_EQ(CallShown(kCodeReadlist), "[line 1]");
  EXPECT_EQ(L.io.text.readLineIndex, 1);
  for (int i = 26; i <= 28; ++i) Call(kCodePrint, {"[line " + std::to_string(i) + "]"});
  EXPECT_EQ(L.io.text.readLineIndex, 0);
  EXPECT_EQ(CallShown(kCodeEofP), "false");
  EXPECT_EQ(CallShown(kCodeReadlist), "[line 4]");
}

TEST_F(TextIoTest, PrintToATurtleThatIsNoBoxFails) {
  Call(kCodePrintto, {":nobox"});
  EXPECT_EQ(L.errors.code, 31);
  // The error keeps the name with its colon, as it was given.
  EXPECT_EQ(Describe(L, L.errors.datum), ":nobox");
}

TEST_F(TextIoTest, PrintToABoxThatWentAwayPrintsOnTheConsole) {
  boxWorld.boxes = "|b|";
  Call(kCodePrintto, {":b"});
  // The box goes away between choosing it and printing, so the check has to be made at the time of
  // output. The text still appears, and the output target is reset to the console.
  boxWorld.boxes.clear();
  Call(kCodePrint, {"here"});
  EXPECT_EQ(host.Take(), "here\n");
  EXPECT_EQ(L.io.text.printTo, PrintTo::Console);
}

TEST_F(TextIoTest, TheClipboardAsAStream) {
  host.clipboard = "kept";
  Call(kCodePrintto, {"CLIPBOARD"});
  Call(kCodePrintto, {"[]"});
  // Opening and closing without printing must leave the old clipboard text alone. Different
  // spellings of the name in this test also show that case does not matter.
  EXPECT_EQ(host.clipboard, "kept");
  Call(kCodePrintto, {"clipboard"});
  Call(kCodePrint, {"[hello world]"});
  Call(kCodePrint, {"2"});
  Call(kCodePrintto, {"[]"});
  EXPECT_EQ(host.clipboard, "hello world\r\n2\r\n");
  Call(kCodeReadfrom, {"Clipboard"});
  EXPECT_EQ(CallShown(kCodeReadlist), "[hello world]");
  EXPECT_EQ(CallShown(kCodeReadlist), "[2]");
  EXPECT_EQ(CallShown(kCodeEofP), "true");
}

TEST_F(TextIoTest, ThreeThousandCharactersGoToTheClipboardAndComeBack) {
  // 100 lines of 28 characters and their line ends: more than two of the
  // device's 1024-byte steps.
  const std::string line = "abcdefghijklmnopqrstuvwxyz01";
  Call(kCodePrintto, {"clipboard"});
  for (int i = 0; i < 100; ++i) Call(kCodePrint, {line});
  Call(kCodePrintto, {"[]"});
  ASSERT_EQ(host.clipboard.size(), 3000u);
  EXPECT_EQ(host.clipboard.find('\0'), std::string::npos) << "no terminator travels with the text";
  // Each line takes 30 characters with its "\r\n", so the hundredth starts at 99 * 30 = 2970.
  EXPECT_EQ(host.clipboard.substr(2970), line + "\r\n");
  Call(kCodeReadfrom, {"clipboard"});
  for (int i = 0; i < 100; ++i) ASSERT_EQ(CallShown(kCodeReadword), line) << "line " << i;
  EXPECT_EQ(CallShown(kCodeEofP), "true");
  Call(kCodeReadfrom, {"[]"});
  // A clipboard without text is an empty stream at once.
  host.clipboard.clear();
  Call(kCodeReadfrom, {"clipboard"});
  EXPECT_EQ(CallShown(kCodeEofP), "true");
}

TEST_F(TextIoTest, CloseStreamsReturnsToTheConsole) {
  Call(kCodePrintto, {"clipboard"});
  Call(kCodePrint, {"x"});
  SetVariable("v", "[a]");
  Call(kCodeReadfrom, {":v"});
  CloseStreams(L);
  // Closing has to hand the collected text to the clipboard, as printing to an empty list does,
  // and not just reset the two stream settings.
  EXPECT_EQ(host.clipboard, "x\r\n");
  EXPECT_EQ(L.io.text.printTo, PrintTo::Console);
  EXPECT_EQ(L.io.text.readFrom, ReadFrom::Console);
}

class ReadKeyTest : public TextIoTest {
 protected:
  void SetUp() override {
    Node record = InternWord(L, "codearea");
    // The list alternates rectangles, as left, top, right and bottom, with the code a click there
    // gives. The second rectangle comes twice, first with x and then with 9, to show that an entry
    // whose code is not a number is passed over.
    At<WordRecord>(L, record)->plist = Parse("[0 10 10 0] 7 [20 30 40 20] x [20 30 40 20] 9");
    ASSERT_TRUE(LoadEnglishNames(L));
  }
  // Kind 0 is a press, 1 a move and 2 a release. Each event has two positions: x and y are what
  // lastMouseX reports, while the turtle position is matched against the rectangles.
  static Host::MouseEvent Mouse(std::uint8_t kind, std::int16_t x, std::int16_t y, double tx, double ty) {
    Host::MouseEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.turtleX = tx;
    e.turtleY = ty;
    return e;
  }
};

TEST_F(ReadKeyTest, KeysAndClicks) {
  host.keys = {'A'};
  EXPECT_EQ(CallShown(kCodeReadkey), "65");
  // A 0 before a key marks a key without a character, and the pair is answered as one negative
  // number. In the next step the added 256 is dropped, so 'a' still gives 97.
  host.keys = {0, 72};
  EXPECT_EQ(CallShown(kCodeReadkey), "-72");
  host.keys = {'a' | 256};
  EXPECT_EQ(CallShown(kCodeReadkey), "97");
  host.keys = {'a', 'b', 'c'};
  // Mode 1 skips what has piled up and answers the latest key, c, which is 99.
  EXPECT_EQ(CallShown(kCodeReadkey, {"1"}), "99");
  // A press and a release in the same rectangle make one click, and the move between them is
  // ignored. A press outside the rectangles gives 0 at once, and a release there with no such
  // press gives -2.
  host.mouse = {Mouse(0, 100, 100, 5, 5), Mouse(1, 101, 100, 6, 5), Mouse(2, 100, 100, 5, 5)};
  EXPECT_EQ(CallShown(kCodeReadkey), "7");
  EXPECT_EQ(L.io.text.lastMouseX, 100);
  host.mouse = {Mouse(0, 100, 100, 30, 25), Mouse(2, 120, 110, 35, 22)};
  EXPECT_EQ(CallShown(kCodeReadkey), "9");
  host.mouse = {Mouse(0, 1, 2, 50, 50)};
  EXPECT_EQ(CallShown(kCodeReadkey), "0");
  host.mouse = {Mouse(2, 1, 2, 50, 50)};
  EXPECT_EQ(CallShown(kCodeReadkey), "-2");
}

TEST_F(ReadKeyTest, ReleaseOutsideTheAreaWaitsForMore) {
  // The press hits the first rectangle but the release misses both, so no click is answered and
  // the wait goes on to the queued key, 113 for q.
  host.mouse = {Mouse(0, 100, 100, 5, 5), Mouse(2, 300, 300, 60, 60)};
  host.keys = {'q'};
  EXPECT_EQ(CallShown(kCodeReadkey), "113");
}

TEST_F(ReadKeyTest, ModeZeroEmptiesTheQueues) {
  host.keys = {'a'};
  host.mouse = {Mouse(0, 1, 1, 1, 1)};
  EXPECT_EQ(CallShown(kCodeKeyP), "true");
  EXPECT_EQ(CallShown(kCodeReadkey, {"0"}), "nothing");
  EXPECT_EQ(CallShown(kCodeKeyP), "false");
}

TEST_F(ReadKeyTest, NoInputLeftEndsTheWait) {
  EXPECT_EQ(CallShown(kCodeReadkey), "nothing");
  // With both queues empty the wait would never end, so it stops with an error and marks the
  // console as ended.
  EXPECT_EQ(L.errors.code, kErrStopped);
  EXPECT_TRUE(ConsoleInputEnded(L));
}

TEST_F(TextIoTest, ReadCharFromTheConsoleTakesAKey) {
  host.keys = {'x'};
  EXPECT_EQ(CallShown(kCodeReadchar), "x");
}

struct ErrorCase {
  std::uint16_t code;
  std::vector<std::string> inputs;
  std::uint16_t error;
};

class InputErrors : public TextIoTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(InputErrors, AreReported) {
  const ErrorCase& c = GetParam();
  Call(c.code, c.inputs);
  EXPECT_EQ(L.errors.code, c.error);
  // The error must also name the primitive that was called, so it is compared with the row's own
  // code.
  EXPECT_EQ(L.errors.primitive, c.code);
}

// Wrong shape and wrong range are told apart: for the cursor, a word and an empty list share one
// error, a list with one number has another, and column 81 or row 0 gives 6. For the message box,
// three or nine numbers fail by their count, while five pass that check and fail on a value.
INSTANTIATE_TEST_SUITE_P(Primitives, InputErrors, ::testing::Values(
    ErrorCase{kCodeSetcursor, {"a"}, 0x0602},
    ErrorCase{kCodeSetcursor, {"[]"}, 0x0602},
    ErrorCase{kCodeSetcursor, {"[1]"}, 0x1102},
    ErrorCase{kCodeSetcursor, {"[81 1]"}, 6},
    ErrorCase{kCodeSetcursor, {"[1 0]"}, 6},
    ErrorCase{kCodeSetformat, {"21"}, 6},
    ErrorCase{kCodeSettc, {"256"}, 6},
    ErrorCase{kCodeReadkey, {"3"}, 6},
    ErrorCase{kCodePrinttext, {"maybe"}, 10},
    ErrorCase{kCodeMessagebox, {}, 7},
    ErrorCase{kCodeMessagebox, {"a", "b", "[1 2 3 4 0 1 2 3 4]"}, 0x0C02},
    ErrorCase{kCodeMessagebox, {"a", "b", "[1 2 3]"}, 0x0C02},
    ErrorCase{kCodeMessagebox, {"a", "b", "[1 2 3 4 3]"}, 6},
    ErrorCase{kCodeReadlistdialog, {"a", "b", "[]", "c", "d"}, 17},
    ErrorCase{kCodeReadlistdialog, {"a", "b", "x"}, 0x0602}));

TEST_F(TextIoTest, CursorAndColours) {
  Call(kCodeSetcursor, {"[5 3]"});
  EXPECT_EQ(host.cursorColumn, 5);
  EXPECT_EQ(host.cursorRow, 3);
  EXPECT_EQ(CallShown(kCodeCursor), "[5 3]");
  Call(kCodeSettc, {"0"});
  // Colour 0 is a special case and sets the attribute to 0xF0; 31 is stored as given.
  EXPECT_EQ(host.attribute, 0xF0);
  Call(kCodeSettc, {"31"});
  EXPECT_EQ(host.attribute, 31);
  Call(kCodeSetformat, {"4"});
  EXPECT_EQ(L.values.numberPrecision, 4);
}

TEST_F(TextIoTest, Prompts) {
  Call(kCodeSetprompt, {"a very long prompt indeed"});
  // The prompt is cut to 16 characters. The other prompt shows that a list loses only its outer
  // brackets.
  EXPECT_EQ(L.io.text.prompt, "a very long prom");
  Call(kCodeSetreadlistprompt, {"[say [it]]"});
  EXPECT_EQ(L.io.text.readListPrompt, "say [it]");
  host.input = {"x"};
  Call(kCodeReadlist);
  EXPECT_EQ(host.prompts.back(), "say [it]");
}

TEST_F(TextIoTest, InputAndMessageBoxes) {
  // The inputs are the message, the caption, the position with its size, and the text offered for
  // editing. Nothing is typed here, so the offered text comes back, read as a list.
  EXPECT_EQ(CallShown(kCodeReadlistdialog, {"[type here]", "cap", "[10 10 200 0]", "fd 10"}), "[fd 10]");
  ASSERT_EQ(host.boxRequests.size(), 1u);
  EXPECT_EQ(host.boxRequests[0].message, "type here");
  EXPECT_EQ(host.boxRequests[0].caption, "cap");
  EXPECT_EQ(host.boxRequests[0].width, 200);
  EXPECT_EQ(host.boxRequests[0].height, 0);
  host.typed = "rt [90";
  // The typed text lacks a closing bracket, and the reader supplies it. With no inputs the caption
  // falls back to the title text.
  EXPECT_EQ(CallShown(kCodeReadlistdialog), "[rt [90]]");
  EXPECT_EQ(host.boxRequests[1].caption, FetchText(L, kTextTitle));
  EXPECT_EQ(CallShown(kCodeMessagebox, {"[hi there]"}), "nothing");
  EXPECT_EQ(host.boxRequests[2].message, "hi there");
}

TEST_F(TextIoTest, PrintmemoryOnlyRemovesItsInputs) {
  Call(kCodePrintmemory, {"a", "[b]", "c"});
  EXPECT_EQ(host.Take(), "");
  EXPECT_EQ(L.errors.code, 0);
}

TEST_F(TextIoTest, GreetingShowsTheVersionAndSetsThePrompts) {
  // Starting from another prompt shows that the greeting sets it, not merely that it already had
  // the right value.
  L.io.text.prompt = "x";
  PrintGreeting(L);
  std::string out = host.Take();
  EXPECT_NE(out.find("1.1"), std::string::npos);
  EXPECT_EQ(out.find('@'), std::string::npos);
  EXPECT_EQ(out.find('$'), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
  EXPECT_EQ(L.io.text.prompt, "? ");
  EXPECT_EQ(L.io.text.readListPrompt, ": ");
}

}  // namespace
}  // namespace kestrawn::test
