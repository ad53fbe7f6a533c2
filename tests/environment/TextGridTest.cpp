// The command window's character grid as a plain model: writing, wrapping,
// the ring of lines, backspace, attributes and the view.
#include <gtest/gtest.h>

#include <string>

#include "environment/TextGrid.h"

namespace kestrawn::environment {
namespace {

// The text of a grid row, trailing blanks dropped.
std::string RowText(const TextGrid& g, int row) {
  std::string s;
  for (int c = 0; c < g.Columns(); ++c) s += g.CharAt(c, row);
  // For an all-blank row find_last_not_of returns npos, and adding 1 wraps it to 0, so the result
  // is the empty string. The check after Clear relies on this.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

struct Recorder : TextGridObserver {
  int ringAdvances = 0;
  int bells = 0;
  int viewMoves = 0;
  void RingAdvanced() override { ++ringAdvances; }
  void Bell() override { ++bells; }
  void ViewMoved(int, int) override { ++viewMoves; }
};

TEST(TextGridTest, HundredCharactersWrapAfterTheEightiethColumn) {
  TextGrid g(80, 25);
  g.Write(std::string(100, 'x'));
  EXPECT_EQ(RowText(g, 0), std::string(80, 'x'));
  EXPECT_EQ(RowText(g, 1), std::string(20, 'x'));
  // 100 characters less the 80 that fill row 0 leave 20 on row 1, so the next character goes to
  // column 20.
  EXPECT_EQ(g.CursorColumn(), 20);
  EXPECT_EQ(g.CursorRow(), 1);
}

TEST(TextGridTest, WritingPastTheLastRowAdvancesTheRing) {
  TextGrid g(10, 3);
  Recorder r;
  g.SetObserver(&r);
  g.Write("one\r\ntwo\r\nthree");
  // Three lines fill the three rows, and with no line end after the last one nothing has had to
  // scroll yet.
  EXPECT_EQ(g.FirstLine(), 0);
  g.Write("\r\nfour");
  EXPECT_EQ(r.ringAdvances, 1);
  EXPECT_EQ(g.FirstLine(), 1);
  EXPECT_EQ(RowText(g, 0), "two");
  EXPECT_EQ(RowText(g, 1), "three");
  EXPECT_EQ(RowText(g, 2), "four");
  EXPECT_EQ(g.CursorRow(), 2);
}

TEST(TextGridTest, TheNewLastRowTakesTheCurrentAttribute) {
  TextGrid g(4, 2);
  g.Write("ab\r\ncd");
  g.SetAttribute(0x1E);
  // The cursor is already on the last row, so this line feed takes over the row that held "ab". It
  // must come back blank and in 0x1E, not with its old text or colours.
  g.Write("\r\n");
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(g.CharAt(c, 1), ' ');
    EXPECT_EQ(g.AttributeAt(c, 1), 0x1E);
  }
  EXPECT_EQ(g.AttributeAt(0, 0), TextGrid::kDefaultAttribute);  // "cd" kept its colours
}

TEST(TextGridTest, BackspaceAtColumnZeroDoesNothing) {
  TextGrid g(10, 3);
  g.Write("abc\r\n\b");
  EXPECT_EQ(g.CursorColumn(), 0);
  EXPECT_EQ(g.CursorRow(), 1);
  EXPECT_EQ(RowText(g, 0), "abc");
}

TEST(TextGridTest, BackspaceBlanksTheCellAndKeepsItsAttribute) {
  TextGrid g(10, 3);
  g.SetAttribute(0x2C);
  g.Write("ab");
  // The attribute changes between the write and the backspace, so a cell repainted in the current
  // colours would show 0xF0 where 0x2C is expected.
  g.SetAttribute(0xF0);
  g.Write("\b");
  EXPECT_EQ(RowText(g, 0), "a");
  EXPECT_EQ(g.CursorColumn(), 1);
  EXPECT_EQ(g.AttributeAt(1, 0), 0x2C);
}

TEST(TextGridTest, ControlCharacters) {
  TextGrid g(10, 3);
  Recorder r;
  g.SetObserver(&r);
  g.Write("abc\rX");  // CR returns to column 0
  EXPECT_EQ(RowText(g, 0), "Xbc");
  g.Write("\nY");  // LF alone keeps the column
  EXPECT_EQ(RowText(g, 1), " Y");
  // The cursor stands at column 2 here: X left it at 1, the line feed kept that, and Y moved it on
  // by one.
  g.Write("\a\t\x01");
  EXPECT_EQ(r.bells, 1);
  EXPECT_EQ(g.CursorColumn(), 2);  // tab and other controls are ignored
}

TEST(TextGridTest, HighlightedCellsAreMarked) {
  TextGrid g(10, 2);
  g.Write("a");
  g.SetHighlighting(true);
  g.Write("bc");
  g.SetHighlighting(false);
  g.Write("d");
  EXPECT_FALSE(g.HighlightedAt(0, 0));
  EXPECT_TRUE(g.HighlightedAt(1, 0));
  EXPECT_TRUE(g.HighlightedAt(2, 0));
  EXPECT_FALSE(g.HighlightedAt(3, 0));
}

TEST(TextGridTest, GotoXYIsOneBasedAndClamped) {
  TextGrid g(10, 5);
  g.GotoXY(3, 2);
  EXPECT_EQ(g.WhereX(), 3);
  EXPECT_EQ(g.WhereY(), 2);
  g.GotoXY(0, 99);
  EXPECT_EQ(g.WhereX(), 1);
  EXPECT_EQ(g.WhereY(), 5);
}

TEST(TextGridTest, TheViewFollowsTheCursor) {
  TextGrid g(20, 10);
  Recorder r;
  g.SetObserver(&r);
  g.SetVisibleSize(5, 3);
  g.Write("\r\n\r\n\r\n\r\n");  // cursor on row 4
  // The view has 3 rows and the cursor is on row 4, so the first row shown is 4 - 3 + 1 = 2.
  EXPECT_EQ(g.ScrollRow(), 2);
  g.Write("abcdefg");  // cursor in column 7
  // The same rule across: column 7 in a view 5 wide gives 7 - 5 + 1 = 3.
  EXPECT_EQ(g.ScrollColumn(), 3);
  g.GotoXY(1, 1);
  g.KeepCursorVisible();
  EXPECT_EQ(g.ScrollRow(), 0);
  EXPECT_EQ(g.ScrollColumn(), 0);
  EXPECT_GT(r.viewMoves, 0);
}

TEST(TextGridTest, GrowingTheViewKeepsTheCursorRowAtTheBottom) {
  TextGrid g(20, 10);
  g.SetVisibleSize(20, 2);
  g.Write("\r\n\r\n\r\n\r\n\r\n");  // cursor on row 5, rows 4 and 5 shown
  EXPECT_EQ(g.ScrollRow(), 4);
  g.SetVisibleSize(20, 4);
  EXPECT_EQ(g.ScrollRow(), 2);  // rows 2 to 5: the cursor row stays at the bottom
  g.SetVisibleSize(20, 8);
  // 5 - 8 + 1 would be -2.
  EXPECT_EQ(g.ScrollRow(), 0);  // clamped at the top
  // 10 rows less the 8 visible ones.
  EXPECT_EQ(g.MaxScrollRow(), 2);
}

TEST(TextGridTest, ClearBlanksWithTheCurrentAttributeAndResetsTheRing) {
  TextGrid g(4, 2);
  // Three lines in a two-row grid advance the ring once, so FirstLine is 1 before Clear and its
  // return to 0 really tests the reset.
  g.Write("ab\r\ncd\r\nef");
  g.SetAttribute(0x4F);
  g.Clear();
  EXPECT_EQ(g.FirstLine(), 0);
  EXPECT_EQ(g.CursorColumn(), 0);
  EXPECT_EQ(g.CursorRow(), 0);
  EXPECT_EQ(RowText(g, 0), "");
  EXPECT_EQ(g.AttributeAt(3, 1), 0x4F);
}

}  // namespace
}  // namespace kestrawn::environment
