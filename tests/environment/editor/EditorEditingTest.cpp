// The editor's keyboard and mouse: caret moves, selection, word moves,
// typing with auto-indent and aligned tabs, splitting and joining lines,
// deletion, lines longer than any buffer, word selection, dragging the
// selection and scrolling while the button is down.
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/environment/editor/EditorFixture.h"

namespace kestrawn::environment {
namespace {

using namespace platform;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

class EditorEditingTest : public testing::EditorFixture {};

// The modifiers default to off, so {vk::Left} in a table is the bare key, and the field order
// matches the parameters of Key(): {vk::Up, false, true} is Ctrl+Up.
struct Stroke {
  std::uint16_t key;
  bool shift = false;
  bool ctrl = false;
};

TEST_F(EditorEditingTest, KeysMoveTheCaretAndVerticalMovesKeepTheColumn) {
  // The rows are 5, 2, 0 and 16 characters long. The table leans on this: the empty row 2 checks
  // that the column survives a row that cannot hold it.
  Open("ab cd\r\nxy\r\n\r\nlonger line here\r\n");
  // Up from (3, 10) twice crosses the empty row and lands at (1, 2), the end of "xy", yet three
  // Ups and three Downs return to column 10. The column aimed for is therefore kept apart from the
  // column shown. Home resets it, so the Up that follows it lands at column 0.
  struct Case {
    const char* what;
    int row, col;
    std::vector<Stroke> keys;
    int toRow, toCol;
  } cases[] = {
      {"left at the very start", 0, 0, {{vk::Left}}, 0, 0},
      {"right at the very end", 3, 16, {{vk::Right}}, 3, 16},
      {"right over a line end", 0, 5, {{vk::Right}}, 1, 0},
      {"left over a line start", 1, 0, {{vk::Left}}, 0, 5},
      {"up keeps the column, shortened", 3, 10, {{vk::Up}, {vk::Up}}, 1, 2},
      {"up and down come back", 3, 10, {{vk::Up}, {vk::Up}, {vk::Up}, {vk::Down}, {vk::Down}, {vk::Down}}, 3, 10},
      {"down on the last line", 3, 4, {{vk::Down}}, 3, 4},
      {"ctrl up does nothing", 1, 1, {{vk::Up, false, true}}, 1, 1},
      {"home and end", 0, 3, {{vk::Home}}, 0, 0},
      {"end", 0, 1, {{vk::End}}, 0, 5},
      {"ctrl end and home", 1, 1, {{vk::End, false, true}}, 3, 16},
      {"ctrl home", 3, 3, {{vk::Home, false, true}}, 0, 0},
      {"word right", 0, 0, {{vk::Right, false, true}}, 0, 3},
      {"word right to the line end", 0, 3, {{vk::Right, false, true}}, 0, 5},
      {"word right over the line end", 0, 5, {{vk::Right, false, true}}, 1, 0},
      {"word left to the word start", 0, 5, {{vk::Left, false, true}}, 0, 3},
      {"word left over a blank", 0, 3, {{vk::Left, false, true}}, 0, 0},
      {"word left inside the first word", 1, 1, {{vk::Left, false, true}}, 1, 0},
      {"word left at a line start", 1, 0, {{vk::Left, false, true}}, 0, 5},
      {"horizontal moves set the column", 3, 12, {{vk::Home}, {vk::Up}}, 2, 0},
  };
  // None of these keys changes the text, so one window serves the whole table and PutCaret gives
  // each case its own start.
  for (const Case& c : cases) {
    PutCaret(c.row, c.col);
    for (const Stroke& p : c.keys) Key(p.key, p.shift, p.ctrl);
    EXPECT_EQ(Caret(), std::make_pair(c.toRow, c.toCol)) << c.what;
    EXPECT_FALSE(editor->HasSelection()) << c.what;
  }
}

TEST_F(EditorEditingTest, PagesScrollTheViewAndKeepTheCaretsScreenRow) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
  TEditorWindow& e = Open(text);
  // A page is one row less than the window shows. The view and the caret both move by that amount,
  // so the caret stays on screen row 2 in both directions.
  const int page = e.ClientRows() - 1;
  PutCaret(2, 3);
  Key(vk::Next);
  EXPECT_EQ(e.TopRow(), page);
  EXPECT_EQ(Caret(), std::make_pair(page + 2, 3));
  Key(vk::Prior);
  EXPECT_EQ(e.TopRow(), 0);
  EXPECT_EQ(Caret(), std::make_pair(2, 3));
}

TEST_F(EditorEditingTest, ShiftExtendsTheSelectionFromWhereItBegan) {
  Open("ab cd\r\nxy\r\n");
  PutCaret(0, 1);
  for (int i = 0; i < 3; ++i) Key(vk::Right, true);
  EXPECT_EQ(Selected(), "b c");
  // The caret goes from column 4 to row 1, which has two characters, so the selection ends at (1,
  // 2). The Up that follows returns to column 4, not 2.
  Key(vk::Down, true);
  EXPECT_EQ(Selected(), "b cd\r\nxy");
  Key(vk::Up, true);
  // Four steps left take the caret from column 4 to 0, past the anchor at 1. The selection turns
  // round and holds the "a" before the anchor, which itself must not move.
  Key(vk::Left, true);
  Key(vk::Left, true);
  Key(vk::Left, true);
  Key(vk::Left, true);
  EXPECT_EQ(Selected(), "a");
  EXPECT_EQ(editor->Selection().anchorCol, 1);
  Key(vk::Right);
  EXPECT_FALSE(editor->HasSelection());
}

TEST_F(EditorEditingTest, EnterSplitsTheLineAndIndentsByTheBlanksBeforeTheCaret) {
  TEditorWindow& e = Open("    ab\r\n  fd 10\r\n");
  PutCaret(0, 2);
  // The split leaves two blanks above and "  ab" below. The two blanks before the caret are then
  // put in front of the new row, giving "    ab" with the caret after the added indent.
  Type("\r");
  EXPECT_EQ(Text(), "  \r\n    ab\r\n  fd 10\r\n");
  EXPECT_EQ(Caret(), std::make_pair(1, 2));
  PutCaret(2, 7);
  Type("\rrt 90");
  EXPECT_EQ(Text(), "  \r\n    ab\r\n  fd 10\r\n  rt 90\r\n");
  EXPECT_TRUE(e.IsModified());
  // The command toggles auto-indent, here to off, so the next Enter starts its row at column 0
  // although the row above begins with two blanks.
  e.DoCommand(cmEditIndent);
  Type("\rx");
  EXPECT_EQ(Text(), "  \r\n    ab\r\n  fd 10\r\n  rt 90\r\nx\r\n");
  EXPECT_EQ(e.LineCount(), 5);
}

TEST_F(EditorEditingTest, TabAlignsWithTheNextWordAboveOrTheNextStop) {
  // A word start above wins: under "abcd    efgh", column 1 goes to 8. With no further word but
  // text still to the right, the goal is the end of that text, as from 5 to 6 under "ab  cd  ".
  // Otherwise it is the next multiple of 8. Empty rows are skipped when looking for the row above.
  struct Case {
    const char* what;
    const char* text;
    int row, col;
    int toCol;
  } cases[] = {
      {"next word of the line above", "abcd    efgh\r\nx\r\n", 1, 1, 8},
      {"only blank lines above", "      \r\n\r\nabc\r\n", 2, 2, 8},
      {"past the end of the line above", "ab\r\nabcdef\r\n", 1, 4, 8},
      {"the end of the text above", "ab  cd  \r\n12345\r\n", 1, 5, 6},
      {"the first line", "abc\r\n", 0, 3, 8},
      {"an empty line between", "a   b\r\n\r\nx\r\n", 2, 1, 4},
  };
  for (const Case& c : cases) {
    Open(c.text);
    PutCaret(c.row, c.col);
    Type("\t");
    EXPECT_EQ(editor->CaretCol(), c.toCol) << c.what;
    // The row's old length is read from the case's own text, up to its line break. It must have
    // grown by exactly the columns the caret moved, which shows that blanks were inserted: in the
    // first case 1 + 8 - 1 = 8.
    EXPECT_EQ(static_cast<int>(editor->LineBuffer().size()),
              static_cast<int>(std::string_view(c.text).find('\r', editor->LineStartPos(c.row)) -
                               editor->LineStartPos(c.row)) + c.toCol - c.col)
        << c.what;
  }
}

TEST_F(EditorEditingTest, BackspaceUnindentsToTheIndentAboveAndJoinsLines) {
  Open("to sq\r\n  fd 10\r\n    rt 90\r\n      \r\n");
  PutCaret(2, 4);
  // With nothing but blanks before the caret, one key goes from column 4 to 2, the indent of "  fd
  // 10", and the next to 0, the indent of "to sq".
  Type("\b");
  EXPECT_EQ(editor->LineBuffer(), "  rt 90");
  Type("\b");
  EXPECT_EQ(editor->LineBuffer(), "rt 90");
  // A line of blanks goes back to the indent above and is cut there.
  PutCaret(3, 6);
  Type("\b");
  EXPECT_EQ(Caret(), std::make_pair(3, 0));
  EXPECT_EQ(editor->LineBuffer(), "");
  // At column 0 the line joins the one above; at the very start nothing.
  PutCaret(2, 0);
  Type("\b");
  EXPECT_EQ(Text(), "to sq\r\n  fd 10rt 90\r\n\r\n");
  EXPECT_EQ(Caret(), std::make_pair(1, 7));
  PutCaret(0, 0);
  Type("\b");
  EXPECT_EQ(Text(), "to sq\r\n  fd 10rt 90\r\n\r\n");
  // Without auto-indent it removes one blank.
  editor->DoCommand(cmEditIndent);
  // The row above has no indent, so with auto-indent on this key would have removed both blanks.
  PutCaret(1, 2);
  Type("\b");
  EXPECT_EQ(editor->LineBuffer(), " fd 10rt 90");
}

TEST_F(EditorEditingTest, DeleteRemovesACharacterOrTheLineBreak) {
  Open("abc\r\nde\r\n");
  PutCaret(0, 1);
  Key(vk::Delete);
  EXPECT_EQ(Text(), "ac\r\nde\r\n");
  // Ctrl+Delete leaves the text alone.
  Key(vk::Delete, false, true);
  EXPECT_EQ(Text(), "ac\r\nde\r\n");
  Key(vk::End);
  Key(vk::Delete);
  EXPECT_EQ(Text(), "acde\r\n");
  Key(vk::End);
  // At the end of the last row there is nothing to join, and the final line break stays.
  Key(vk::Delete);
  EXPECT_EQ(Text(), "acde\r\n");
  // The delete command acts as the key, on a selection too.
  PutCaret(0, 0);
  Key(vk::Right, true);
  Key(vk::Right, true);
  editor->DoCommand(cmEditDelete);
  EXPECT_EQ(Text(), "de\r\n");
}

// The line being edited has no length limit: nothing typed, tabbed, split
// or joined is lost beyond 255 characters.
TEST_F(EditorEditingTest, LinesLongerThan255CharactersKeepEveryCharacter) {
  const std::string longLine(300, 'q');
  Open("start\r\n" + longLine + "\r\nend\r\n");
  PutCaret(1, 300);
  // The row above is too short to align with, so the tab goes from column 303 to the next stop,
  // 304 = 38 * 8, and adds a single blank.
  Type("xyz\t!");
  EXPECT_EQ(editor->LineBuffer(), longLine + "xyz !");
  PutCaret(1, 150);
  Type("\r");
  EXPECT_EQ(Text(), "start\r\n" + std::string(150, 'q') + "\r\n" + std::string(150, 'q') + "xyz !\r\nend\r\n");
  Key(vk::Home);
  Type("\b");
  EXPECT_EQ(Text(), "start\r\n" + longLine + "xyz !\r\nend\r\n");
  PutCaret(0, 5);
  Key(vk::Delete);
  EXPECT_EQ(Text(), "start" + longLine + "xyz !\r\nend\r\n");
  EXPECT_EQ(errors, std::vector<int>{});
}

TEST_F(EditorEditingTest, AFullStoreRefusesMoreTextWithError46AndKeepsTheText) {
  EditorOptions o = Options();
  o.storeLimit = 512;
  const std::string line(500, 'a');
  Open(line + "\r\n", o);
  Key(vk::End);
  // The line and its break take 502 characters, so 20 more would make 522, beyond the limit of
  // 512. The checks below leave open how many of the typed characters fit, but nothing may stand
  // between the old text and the final break except them.
  Type(std::string(20, 'b'));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), kErrEditorNoRoom);
  const std::string text = Text();
  EXPECT_LT(static_cast<int>(text.size()), 512);
  EXPECT_EQ(text.substr(0, 500), line);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(text.find_first_not_of('b', 500), text.size() - 2);
}

TEST_F(EditorEditingTest, DraggingTheSelectionMovesOrCopiesIt) {
  // The drop column is counted in the text before the selection is taken out. Dropping "ab" at
  // column 5 of "ab cd" leaves " cd", where that place has become column 3, and gives " cdab". The
  // dropped text is selected afterwards.
  struct Case {
    const char* what;
    int from, to;  // the selection, 0-based offsets
    int pressCol;
    int dropRow, dropCol;
    bool copy;
    const char* text;
    const char* selected;
  } cases[] = {
      {"after its end", 0, 2, 0, 0, 5, false, " cdab\r\nxy\r\n", "ab"},
      {"before its start", 3, 5, 4, 0, 0, false, "cdab \r\nxy\r\n", "cd"},
      {"onto the next line", 0, 3, 1, 1, 1, false, "cd\r\nxab y\r\n", "ab "},
      {"copied", 0, 2, 1, 0, 5, true, "ab cdab\r\nxy\r\n", "ab"},
  };
  for (const Case& c : cases) {
    Open("ab cd\r\nxy\r\n");
    // SelectRange counts from 1, so offsets 0 to 2 are passed as 1 and 3.
    editor->SelectRange(c.from + 1, c.to + 1);
    // The press must hit the selection, or it would place the caret instead of starting a drag.
    Press(0, c.pressCol, c.copy ? MK_CONTROL : 0);
    EXPECT_TRUE(editor->Dragging()) << c.what;
    MoveTo(c.dropRow, c.dropCol);
    Release(c.dropRow, c.dropCol);
    EXPECT_FALSE(editor->Dragging()) << c.what;
    EXPECT_EQ(Text(), c.text) << c.what;
    EXPECT_EQ(Selected(), c.selected) << c.what;
    EXPECT_TRUE(editor->IsModified()) << c.what;
  }
  // A drop on the selection itself only removes the selection.
  Open("ab cd\r\nxy\r\n");
  editor->SelectRange(1, 4);
  Press(0, 0);
  MoveTo(0, 1);
  Release(0, 1);
  EXPECT_EQ(Text(), "ab cd\r\nxy\r\n");
  EXPECT_FALSE(editor->HasSelection());
  EXPECT_EQ(Caret(), std::make_pair(0, 1));
  EXPECT_FALSE(editor->IsModified());
  // Ctrl pressed during the drag makes it a copy.
  editor->SelectRange(1, 3);
  Press(0, 0);
  // The mouse messages that follow carry no MK_CONTROL, so the copy depends on the editor noticing
  // this key message during the drag.
  Key(vk::Control);
  MoveTo(1, 2);
  Release(1, 2);
  EXPECT_EQ(Text(), "ab cd\r\nxyab\r\n");
}

TEST_F(EditorEditingTest, ClicksPlaceTheCaretAndDoubleClicksSelectWholeWords) {
  Open("forward 100 rt\r\nsecond line\r\n");
  Press(1, 3);
  Release(1, 3);
  EXPECT_EQ(Caret(), std::make_pair(1, 3));
  // Shift extends from the caret; Ctrl takes the whole line.
  Press(0, 2, MK_SHIFT);
  Release(0, 2);
  EXPECT_EQ(Selected(), "rward 100 rt\r\nsec");
  Press(1, 4, MK_CONTROL);
  Release(1, 4);
  EXPECT_EQ(Selected(), "second line");
  // DoubleClick leaves the button down, so a Release has to follow before the next click, and a
  // MoveTo in between acts as a drag.
  DoubleClick(0, 2);
  EXPECT_EQ(Selected(), "forward");
  Release(0, 2);
  // On a blank nothing is selected.
  DoubleClick(0, 7);
  Release(0, 7);
  EXPECT_FALSE(editor->HasSelection());
  // Dragging after a double click extends by whole words.
  DoubleClick(0, 9);
  EXPECT_EQ(Selected(), "100");
  MoveTo(0, 13);
  EXPECT_EQ(Selected(), "100 rt");
  // Back before the word first hit, from the start of that word.
  MoveTo(0, 1);
  // The selection now ends at column 8, where "100" starts, so the word first hit drops out and
  // the blank before it stays in.
  EXPECT_EQ(Selected(), "forward ");
  Release(0, 1);
}

TEST_F(EditorEditingTest, TheButtonHeldBelowTheWindowScrollsAndExtendsTheSelection) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
  TEditorWindow& e = Open(text);
  Press(0, 2);
  EXPECT_EQ(Window::Capture(), &e);
  const int below = e.ClientRect().bottom + 25;
  e.Send(WM_MOUSEMOVE, MK_LBUTTON, PointLParam(20, below));
  // Taken after the move, so that the growth checked below must come from the timer message alone,
  // with the mouse at rest.
  const int rowBefore = e.CaretRow();
  e.Send(WM_TIMER, 1);
  EXPECT_GT(e.TopRow(), 0);
  EXPECT_GT(e.CaretRow(), rowBefore);
  EXPECT_EQ(e.Selection().startRow, 0);
  EXPECT_EQ(e.Selection().endRow, e.CaretRow());
  e.Send(WM_LBUTTONUP, 0, PointLParam(20, below));
  EXPECT_EQ(Window::Capture(), nullptr);
  // Once released, the timer and the moves change nothing.
  const int top = e.TopRow();
  e.Send(WM_TIMER, 1);
  // This point is near the top of the window. Were the selection still being dragged, its end
  // would follow the mouse there.
  e.Send(WM_MOUSEMOVE, 0, PointLParam(20, 10));
  EXPECT_EQ(e.TopRow(), top);
  EXPECT_EQ(e.Selection().endRow, e.CaretRow());
}

}  // namespace
}  // namespace kestrawn::environment
