// The line editor driven by a fake queue over a real character grid: the
// editing keys, the selection and the clipboard, the history, paste as
// type-ahead, the control codes of the main window, the choosers' entry and
// the limits of a line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LineEditorDevice.h"
#include "environment/CommandKeys.h"
#include "environment/EventQueue.h"
#include "environment/LineEditor.h"

namespace kestrawn::environment {
namespace {

using testing::FakeLineDevice;

// The prompt takes two cells, so a line's first character stands in grid column 2 counted from 0,
// or column 3 in the cursor's and the mouse's count.
constexpr std::string_view kPrompt = "? ";

// The device is declared before the editor because the editor is constructed from it. Both live
// through a whole test, so the history, the type-ahead and the cursor row carry over from one Read
// to the next.
class LineEditorTest : public ::testing::Test {
 protected:
  explicit LineEditorTest(int columns = 40, int rows = 10) : device(columns, rows), editor(device) {}
  // An empty optional means that the keys ran out before the line was finished; an empty string is
  // a finished line with nothing in it. Command mode is off by default, so Enter does not consult
  // the chooser.
  std::optional<std::string> Read(bool command = false) { return editor.Read(kPrompt, command, true); }

  FakeLineDevice device;
  LineEditor editor;
};

TEST_F(LineEditorTest, ATypedLineIsEchoedReturnedAndRemembered) {
  device.Type("fd 10");
  device.Enter();
  EXPECT_EQ(Read(), "fd 10");
  EXPECT_EQ(device.Row(0), "? fd 10");
  // WhereY counts from 1, so 2 is the row below Row(0).
  EXPECT_EQ(device.grid.WhereY(), 2);  // the newline after the line
  EXPECT_EQ(device.grid.WhereX(), 1);
  EXPECT_EQ(device.entered, std::vector<std::string>{"fd 10"});
  EXPECT_EQ(device.logged, std::vector<std::string>{"fd 10"});
  EXPECT_EQ(editor.History().EntryAt(editor.History().NewestStart()), "fd 10");
}

// Enter alone still finishes the read with an empty string, but the line is neither reported to
// the device nor put in the history.
TEST_F(LineEditorTest, AnEmptyLineIsNotRemembered) {
  device.Enter();
  EXPECT_EQ(Read(), "");
  EXPECT_TRUE(device.entered.empty());
  EXPECT_TRUE(editor.History().Empty());
}

// Keys typed at a fresh prompt, and the line that Enter hands over.
struct EditCase {
  const char* name;
  std::function<void(FakeLineDevice&)> keys;
  std::string line;
};

TEST_F(LineEditorTest, EditingKeys) {
  auto times = [](int n, std::function<void()> f) {
    for (int i = 0; i < n; ++i) f();
  };
  // Expected lines follow from the caret: in "print [a b]" it starts after the bracket, Ctrl+Left
  // takes it to the b, and X lands there. Literals such as "a\xA0" "b" are split because b is a
  // hex digit and would otherwise be read as part of the escape.
  const std::vector<EditCase> cases = {
      {"insert inside the line",
       [](auto& d) { d.Type("acd"); d.Key(kKeyLeft); d.Key(kKeyLeft); d.Type("b"); }, "abcd"},
      {"Home then Delete", [](auto& d) { d.Type("abcd"); d.Key(kKeyHome); d.Key(kKeyDelete); }, "bcd"},
      {"Backspace", [](auto& d) { d.Type("abcd\b"); }, "abc"},
      {"Backspace at the start", [](auto& d) { d.Type("abcd"); d.Key(kKeyHome); d.Type("\b"); }, "abcd"},
      {"End", [](auto& d) { d.Type("abc"); d.Key(kKeyHome); d.Key(kKeyEnd); d.Type("d"); }, "abcd"},
      {"Right stops at the end", [](auto& d) { d.Type("ab"); d.Key(kKeyRight); d.Type("c"); }, "abc"},
      {"Ctrl+K deletes to the end",
       [&](auto& d) { d.Type("hello world"); d.Key(kKeyHome); times(5, [&] { d.Key(kKeyRight); }); d.Code(11); },
       "hello"},
      {"Ctrl+T deletes the word and its blanks",
       [](auto& d) { d.Type("fd 100 rt 90"); d.Key(kKeyHome); d.Code(20); }, "100 rt 90"},
      {"Ctrl+Left goes to the previous word start",
       [](auto& d) { d.Type("print [a b]"); d.Key(kKeyCtrlLeft); d.Type("X"); }, "print [a Xb]"},
      {"Ctrl+Right goes to the next word start",
       [](auto& d) { d.Type("fd 10 rt 90"); d.Key(kKeyHome); d.Key(kKeyCtrlRight); d.Type("Y"); }, "fd Y10 rt 90"},
      {"a no-break space is a blank", [](auto& d) { d.Type("a\xA0" "b"); }, "a b"},
      {"character 255 is ignored", [](auto& d) { d.Type("a\xFF" "b"); }, "ab"},
      {"other control characters are ignored", [](auto& d) { d.Type("a\x01\x09" "b"); }, "ab"},
      {"Shift+Right three times selects three characters; a letter replaces them",
       [&](auto& d) { d.Type("abcdef"); d.Key(kKeyHome); times(3, [&] { d.Key(kKeyRight, true); }); d.Type("X"); },
       "Xdef"},
      {"Backspace deletes the selection",
       [&](auto& d) { d.Type("abcdef"); times(2, [&] { d.Key(kKeyLeft, true); }); d.Type("\b"); }, "abcd"},
      {"Shift+End selects to the end; Delete removes it",
       [](auto& d) { d.Type("abcdef"); d.Key(kKeyHome); d.Key(kKeyEnd, true); d.Key(kKeyDelete); }, ""},
      {"a move without Shift ends the selection",
       [](auto& d) { d.Type("abc"); d.Key(kKeyLeft, true); d.Key(kKeyLeft); d.Type("X"); }, "aXbc"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh device and editor for each case keep the history, the clipboard and the screen of
    // one case out of the next, and put the prompt on row 0 every time.
    FakeLineDevice d(40, 10);
    LineEditor e(d);
    c.keys(d);
    d.Enter();
    EXPECT_EQ(e.Read(kPrompt, false, false), c.line);
    // Row drops trailing blanks, so an empty line leaves just the mark of the prompt. For the same
    // reason a new case whose line ends in a blank would not match here.
    EXPECT_EQ(d.Row(0), c.line.empty() ? "?" : "? " + c.line);
  }
}

// There is no Enter, so the read stops with the selection still open. The prompt fills columns 0
// and 1 and the two selected characters fill 2 and 3. The last check is that highlighting is
// switched off again once they are drawn, or later output would come out highlighted.
TEST_F(LineEditorTest, TheSelectionIsHighlightedOnTheScreen) {
  device.Type("abcdef");
  device.Key(kKeyHome);
  device.Key(kKeyRight, true);
  device.Key(kKeyRight, true);
  EXPECT_FALSE(Read());  // no more keys
  EXPECT_FALSE(device.grid.HighlightedAt(1, 0));
  EXPECT_TRUE(device.grid.HighlightedAt(2, 0));
  EXPECT_TRUE(device.grid.HighlightedAt(3, 0));
  EXPECT_FALSE(device.grid.HighlightedAt(4, 0));
  EXPECT_FALSE(device.grid.Highlighting());
}

// Copying has to leave the selection in place, since the cut that follows works on the same three
// characters. The cut leaves "def", End moves behind it, and the paste appends "abc".
TEST_F(LineEditorTest, CutCopyAndPaste) {
  device.Type("abcdef");
  device.Key(kKeyHome);
  for (int i = 0; i < 3; ++i) device.Key(kKeyRight, true);
  device.Key(kKeyCopy);
  device.Key(kKeyCut, true);  // Shift+Delete
  device.Key(kKeyEnd);
  device.Key(kKeyPaste, true);  // Shift+Insert
  device.Enter();
  EXPECT_EQ(Read(), "defabc");
  EXPECT_EQ(device.clipboard, "abc");
}

// The three entered lines take rows 0 to 2, so the recalled ones appear on row 3. Going from
// "three" to the shorter "two" shows that the leftover characters are erased.
TEST_F(LineEditorTest, UpTwiceAndDownOnceShowTheSecondNewestThenTheNewest) {
  for (const char* line : {"one", "two", "three"}) {
    device.Type(line);
    device.Enter();
    ASSERT_EQ(Read(), line);
  }
  device.Key(kKeyUp);
  device.Key(kKeyUp);
  EXPECT_FALSE(Read());
  EXPECT_EQ(device.Row(3), "? two");  // "three" left no trace

  // A new read starts its walk at the newest entry again: three, two, then down to three. Had the
  // position stayed at "two", the same keys would end elsewhere.
  device.Key(kKeyUp);
  device.Key(kKeyUp);
  device.Key(kKeyDown);
  device.Enter();
  EXPECT_EQ(Read(), "three");
}

// With a single entry, the second Up has nowhere to go and keeps "one" on the line. Down from the
// newest entry leads to an empty line, not back to the same entry.
TEST_F(LineEditorTest, UpAtTheOldestShowsTheOldestAgainAndDownPastTheNewestEmptiesTheLine) {
  device.Type("one");
  device.Enter();
  ASSERT_EQ(Read(), "one");
  device.Key(kKeyUp);
  device.Key(kKeyUp);
  device.Enter();
  EXPECT_EQ(Read(), "one");
  device.Key(kKeyUp);
  device.Key(kKeyDown);
  device.Enter();
  EXPECT_EQ(Read(), "");
}

TEST_F(LineEditorTest, EnteringTheSameLineTwiceStoresItOnce) {
  for (int i = 0; i < 2; ++i) {
    device.Type("fd 10");
    device.Enter();
    ASSERT_EQ(Read(), "fd 10");
  }
  // One entry costs its characters plus one byte: 5 + 1 for "fd 10". A second copy would raise the
  // count.
  EXPECT_EQ(editor.History().BytesUsed(), 6u);
}

// One paste key feeds three reads. The question mark at the start of a pasted line is dropped but
// the blank after it stays, hence " print 1", and the empty line between the two commands yields
// no read of its own. "print" has no line end, so it stays open for typed keys.
TEST_F(LineEditorTest, PastedLinesRunOneByOneWithoutTheirPrompts) {
  device.clipboard = "? print 1\r\n\r\n? print 2\r\nprint";
  device.Key(kKeyPaste, true);
  EXPECT_EQ(Read(), " print 1");
  EXPECT_EQ(Read(), " print 2");
  EXPECT_TRUE(editor.TypeAheadPending());
  device.Type(" 3");
  device.Enter();
  EXPECT_EQ(Read(), "print 3");  // the last piece waits for its Enter
  EXPECT_EQ(device.entered, (std::vector<std::string>{" print 1", " print 2", "print 3"}));
}

// The mark is dropped as a pasted prompt at the start of a line; here x already stands before it,
// so it counts as text.
TEST_F(LineEditorTest, AMarkIsKeptWhenThePasteDoesNotBeginTheLine) {
  device.clipboard = "?y";
  device.Type("x");
  device.Code(22);  // Ctrl+V
  device.Enter();
  EXPECT_EQ(Read(), "x?y");
}

// The first read takes "fd 1" and leaves "fd 2" waiting. If the clearing missed it, the last read
// would return "fd 2" instead of "other".
TEST_F(LineEditorTest, ClearingTheTypeAheadDropsThePastedLinesLeft) {
  device.clipboard = "fd 1\rfd 2\r";
  device.Key(kKeyPaste, true);
  EXPECT_EQ(Read(), "fd 1");
  editor.ClearTypeAhead();  // what an error report does
  EXPECT_FALSE(editor.TypeAheadPending());
  device.clipboard = "other\r";
  device.Key(kKeyPaste, true);
  EXPECT_EQ(Read(), "other");
}

// The clearing stays within the same read: the prompt remains on row 0 and typing goes on behind
// it.
TEST_F(LineEditorTest, ControlCode27ClearsTheLine) {
  device.Type("abc");
  device.Code(kCodeClearLine);
  device.Type("x");
  device.Enter();
  EXPECT_EQ(Read(), "x");
  EXPECT_EQ(device.Row(0), "? x");
}

// Unlike code 27, this code leaves the abandoned text on the screen and prompts again one row
// below. The abandoned text is not part of the returned line.
TEST_F(LineEditorTest, ControlCode26StartsOverOnANewLine) {
  device.Type("abc");
  device.Code(kCodeStartOver);
  device.Type("y");
  device.Enter();
  EXPECT_EQ(Read(), "y");
  EXPECT_EQ(device.Row(0), "? abc");
  EXPECT_EQ(device.Row(1), "? y");
}

// The new prompt replaces the old one on row 0, so row 1 must stay blank.
TEST_F(LineEditorTest, ControlCode28ClearsAndPromptsAgainInPlace) {
  device.Type("abc");
  device.Code(kCodeRestartInput);
  device.Type("z");
  device.Enter();
  EXPECT_EQ(Read(), "z");
  EXPECT_EQ(device.Row(0), "? z");
  EXPECT_EQ(device.Row(1), "");
}

// No Enter is queued: the code itself ends the read. The typed "abc" is thrown away without being
// reported or remembered.
TEST_F(LineEditorTest, ControlCode29ReturnsAnEmptyLineAtOnce) {
  device.Type("abc");
  device.Code(kCodeEmptyLine);
  EXPECT_EQ(Read(), "");
  EXPECT_TRUE(device.entered.empty());
  EXPECT_TRUE(editor.History().Empty());
}

// Row 0 is compared with an empty string, not with "?", because the prompt must go as well as the
// line.
TEST_F(LineEditorTest, ControlCode31WithoutAStartupInstructionErasesThePrompt) {
  device.Code(kCodeStartupInstruction);
  EXPECT_EQ(Read(), "");
  EXPECT_EQ(device.Row(0), "");
}

// The first delivery acts like a typed line, with echo, report and history entry. Later ones still
// return the text but leave the screen and the entered list alone. The 8 bytes are the seven
// characters of "startup" plus one.
TEST_F(LineEditorTest, AStartupInstructionIsTypedOnceAndThenDeliveredSilently) {
  editor.SetStartupInstruction("startup", false);
  device.Code(kCodeStartupInstruction);
  EXPECT_EQ(Read(), "startup");
  EXPECT_EQ(device.Row(0), "? startup");
  EXPECT_TRUE(editor.StartupDelivered());
  EXPECT_EQ(device.entered.size(), 1u);

  device.Code(kCodeStartupInstruction);  // command 503 queues another
  EXPECT_EQ(Read(), "startup");
  EXPECT_EQ(device.Row(1), "");  // no echo, the prompt erased
  EXPECT_EQ(device.entered.size(), 1u);
  EXPECT_EQ(editor.History().BytesUsed(), 8u);
}

// With true as the second argument even the first delivery is silent, and it leaves no history
// entry.
TEST_F(LineEditorTest, AProjectsStartupInstructionIsDeliveredWithoutEcho) {
  editor.SetStartupInstruction("go", true);
  device.Code(kCodeStartupInstruction);
  EXPECT_EQ(Read(), "go");
  EXPECT_EQ(device.Row(0), "");
  EXPECT_TRUE(editor.History().Empty());
}

// Regression: the instruction used to carry its "delivered" mark as a
// trailing character, which a 255-character instruction had no room for.
TEST(LineEditorStartupTest, StartupInstructionOf255CharactersIsDeliveredWhole) {
  FakeLineDevice d(80, 25);
  LineEditor e(d);
  const std::string instruction(255, 'a');
  // 259 characters are passed in and the first 255 are kept. Both the echoed and the silent
  // delivery must then return them unchanged.
  e.SetStartupInstruction(instruction + "tail", false);
  EXPECT_EQ(e.StartupInstruction(), instruction);
  d.Code(kCodeStartupInstruction);
  EXPECT_EQ(e.Read(kPrompt, false, false), instruction);
  d.Code(kCodeStartupInstruction);
  EXPECT_EQ(e.Read(kPrompt, false, false), instruction);
}

// Regression: a line taller than the grid moved its start above the grid's
// first row; the line now stops at what the grid can show.
TEST(LineEditorLimitTest, LineIsLimitedToWhatTheGridHolds) {
  FakeLineDevice d(10, 3);
  LineEditor e(d);
  d.Type(std::string(40, 'x'));
  d.Enter();
  std::optional<std::string> line = e.Read(kPrompt, false, false);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->size(), 27u);  // 30 cells, less the prompt and the caret

  // The same input without Enter leaves the line on the grid as it is being edited. The 27
  // characters split into 8 beside the prompt, 10 on the middle row and 9 on the last, whose final
  // cell is left for the caret.
  FakeLineDevice shown(10, 3);
  LineEditor screen(shown);
  shown.Type(std::string(40, 'x'));
  EXPECT_FALSE(screen.Read(kPrompt, false, false));
  EXPECT_EQ(shown.Row(0), "? " + std::string(8, 'x'));  // the start stays on the grid
  EXPECT_EQ(shown.Row(2), std::string(9, 'x'));
}

// The grid has 200 x 60 = 12000 cells, more than the 10005 typed characters need, so the limit met
// here is that of the line and not that of the grid.
TEST(LineEditorLimitTest, ALineHoldsAtMost9997Characters) {
  FakeLineDevice d(200, 60);
  LineEditor e(d);
  d.Type(std::string(10005, 'y'));
  d.Enter();
  std::optional<std::string> line = e.Read(kPrompt, false, false);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->size(), LineEditor::kMaxLineLength);
}

// Regression: a chooser's text inserted into a nearly full line ran past
// the line buffer.
TEST(LineEditorLimitTest, ChooserInsertionIsLimitedToTheLine) {
  FakeLineDevice d(200, 60);
  LineEditor e(d);
  d.chooser = [](ChooserKey, std::string_view) { return ChooserAnswer{true, std::string(255, 'z')}; };
  d.Type("fd " + std::string(9987, 'a'));  // 9990 characters
  d.Key(kKeyF9);
  d.Enter();
  std::optional<std::string> line = e.Read(kPrompt, false, false);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->size(), LineEditor::kMaxLineLength);
  // The insertion begins right behind the 9990 typed characters with its separating blank; what no
  // longer fits of the 255 letters is cut off.
  EXPECT_EQ(line->substr(9990, 2), " z");
}

// The first two lines fill rows 0 and 1, so the prompt starts on row 2. Twelve characters need a
// second row, the grid scrolls by one, and the start of the line moves to row 1. Home must find
// that new place: the A appears there, followed by 7 and then 5 of the x's.
TEST(LineEditorLimitTest, ALongLineMovesItsStartUpWhenItGrowsPastTheBottom) {
  FakeLineDevice d(10, 3);
  LineEditor e(d);
  for (const char* line : {"a", "b"}) {
    d.Type(line);
    d.Enter();
    ASSERT_EQ(e.Read(kPrompt, false, false), line);
  }
  d.Type(std::string(12, 'x'));  // the prompt is on the last row: the grid scrolls
  d.Key(kKeyHome);
  d.Type("A");
  EXPECT_FALSE(e.Read(kPrompt, false, false));
  EXPECT_EQ(d.Row(0), "? b");
  EXPECT_EQ(d.Row(1), "? A" + std::string(7, 'x'));
  EXPECT_EQ(d.Row(2), std::string(5, 'x'));
}

// The caret stands behind two blanks, yet the word before them is the one offered. The text goes
// in directly after that word with a blank on either side, which together with the two typed
// blanks makes three at the end.
TEST_F(LineEditorTest, F9InsertsTheChoosersTextAfterTheWord) {
  device.chooser = [](ChooserKey, std::string_view) { return ChooserAnswer{true, "100"}; };
  device.Type("repeat 4 [fd  ");
  device.Key(kKeyF9);
  device.Enter();
  EXPECT_EQ(Read(), "repeat 4 [fd 100   ");
  ASSERT_EQ(device.chooserCalls.size(), 1u);
  EXPECT_EQ(device.chooserCalls[0].first, ChooserKey::WordAtCaret);
  EXPECT_EQ(device.chooserCalls[0].second, "fd");
}

// No Enter is queued, so the read can finish only through the CR in the chooser's answer. No blank
// is added behind the text in this case.
TEST_F(LineEditorTest, AChoosersTextEndingWithCRRunsTheLine) {
  device.chooser = [](ChooserKey, std::string_view) { return ChooserAnswer{true, "100\r"}; };
  device.Type("fd");
  device.Key(kKeyF9);
  EXPECT_EQ(Read(), "fd 100");
}

// F9 asks about the word at the caret and Alt+F9 asks with an empty word. The third key must not
// reach the chooser, hence two calls.
TEST_F(LineEditorTest, ARefusedChooserLeavesTheLineAsItWas) {
  device.chooser = [](ChooserKey, std::string_view) { return ChooserAnswer{}; };
  device.Type("fd");
  device.Key(kKeyF9);
  device.Key(kKeyAltF9);
  device.Key(kKeyF9, true);  // not with Shift
  device.Enter();
  EXPECT_EQ(Read(), "fd");
  ASSERT_EQ(device.chooserCalls.size(), 2u);
  EXPECT_EQ(device.chooserCalls[1].first, ChooserKey::ByName);
  EXPECT_EQ(device.chooserCalls[1].second, "");
}

// The chooser gets the word without its surrounding blanks, while the returned line keeps them. A
// refusal returns to editing, so a second Enter is needed; acceptance with no text lets the line
// through unchanged.
TEST_F(LineEditorTest, EnterInCommandModeOffersTheChooserForALoneWord) {
  int calls = 0;
  device.chooser = [&](ChooserKey key, std::string_view word) {
    EXPECT_EQ(key, ChooserKey::LineWord);
    EXPECT_EQ(word, "fd");
    return ChooserAnswer{++calls > 1, {}};  // the first is refused
  };
  device.Type(" fd ");
  device.Enter();
  device.Enter();
  EXPECT_EQ(Read(true), " fd ");
  EXPECT_EQ(calls, 2);

  device.Type("fd 10");
  device.Enter();
  EXPECT_EQ(Read(true), "fd 10");
  EXPECT_EQ(calls, 2);  // a line of several words is not asked about
}

// Every read prompts one row lower, so the mouse rows go up from 1 to 4 with the reads. In the
// first, column 5 holds the c, and X goes in before it. Ctrl selects the whole line, so Z replaces
// it. In the last, Shift extends the selection from the start to column 6, the d, and Q replaces
// "abc".
TEST_F(LineEditorTest, TheMousePlacesTheCaretAndSelects) {
  device.Type("abcdef");
  device.Mouse(kMouseDown, 1, 5);  // the line starts in column 3, after "? "
  device.Type("X");
  device.Enter();
  EXPECT_EQ(Read(), "abXcdef");

  device.Type("fd 10 rt 90");
  device.Mouse(kMouseDoubleClick, 2, 10);  // inside "rt"
  device.Type("lt");
  device.Enter();
  EXPECT_EQ(Read(), "fd 10 lt 90");

  device.Type("fd 10 rt 90");
  device.Mouse(kMouseCtrlDown, 3, 4);
  device.Type("Z");
  device.Enter();
  EXPECT_EQ(Read(), "Z");

  device.Type("abcdef");
  device.Key(kKeyHome);
  device.Mouse(kMouseShiftDown, 4, 6);  // Shift: the selection extends
  device.Type("Q");
  device.Mouse(kMouseDown, 9, 3);  // below the line: ignored
  device.Type("!");
  device.Enter();
  EXPECT_EQ(Read(), "Q!def");
}

// Behind the blank the caret touches no word, which gives the beep. One step left it stands at the
// end of "print", and that is close enough for help.
TEST_F(LineEditorTest, CtrlF1AsksForHelpOnTheWordAndBeepsElsewhere) {
  device.Type("print ");
  device.Key(kKeyCtrlF1);
  device.Key(kKeyLeft);
  device.Key(kKeyCtrlF1);
  device.Enter();
  EXPECT_EQ(Read(), "print ");
  EXPECT_EQ(device.beeps, 1);
  EXPECT_EQ(device.help, std::vector<std::string>{"print"});
}

// Asking the window to close does not finish the read; the Enter after it does.
TEST_F(LineEditorTest, Code45ClosesTheMainWindow) {
  device.Key(kKeyCloseWindow);
  device.Enter();
  EXPECT_EQ(Read(), "");
  EXPECT_EQ(device.closes, 1);
}

TEST_F(LineEditorTest, AClearedWindowTakesTheCursorAsTheNewLineStart) {
  // The clear-text command runs while the editor waits: it clears the
  // window, resets the anchor and queues code 28.
  device.chooser = [this](ChooserKey, std::string_view) {
    device.grid.Clear();
    editor.ResetLineAnchor();
    // The code goes to the front because "x" and Enter are already queued; at the back it would
    // come after the line had ended. It makes the editor drop "say" and prompt again at the
    // cleared grid's cursor, on row 0.
    device.keys.push_front(kCodeRestartInput);
    return ChooserAnswer{};
  };
  device.Type("say");
  device.Key(kKeyF9);
  device.Type("x");
  device.Enter();
  EXPECT_EQ(Read(), "x");
  EXPECT_EQ(device.Row(0), "? x");
  EXPECT_EQ(device.Row(1), "");
}

}  // namespace
}  // namespace kestrawn::environment
