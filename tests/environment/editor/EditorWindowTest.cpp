// The editor window's model on Qt's offscreen platform: the text the owner
// puts in and reads back, painting with colouring and selection, and
// scrolling.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/raster/Color.h"
#include "tests/environment/editor/EditorFixture.h"

namespace kestrawn::environment {
namespace {

using namespace platform;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

constexpr ColorRef kTeal = raster::Rgb(0, 128, 128);

class EditorWindowTest : public testing::EditorFixture {};

TEST_F(EditorWindowTest, TheOwnersTextComesBackWithTheCurrentLineWrittenBack) {
  TEditorWindow& e = Open("to sq\r\nfd 10\r\nend");
  EXPECT_EQ(Text(), "to sq\r\nfd 10\r\nend\r\n");
  EXPECT_EQ(e.LineCount(), 3);
  EXPECT_EQ(e.LineStartPos(1), 7);
  EXPECT_EQ(e.LineLengthOf(2), 3);
  EXPECT_EQ(e.CopyRange(7, 12), "fd 10");
  EXPECT_EQ(e.LineBuffer(), "to sq");
  EXPECT_FALSE(e.IsModified());
  // Appending in several pieces keeps their order.
  e.ClearText();
  e.AppendText("a\n");
  e.AppendText("b\r");
  e.AppendText("c");
  e.EnsureFinalLineBreak();
  e.ResetCaret();
  EXPECT_EQ(Text(), "a\r\nb\r\nc\r\n");
  EXPECT_TRUE(e.IsModified());
}

TEST_F(EditorWindowTest, OnlyPrimitiveNamesAreColouredAndSelectedTextNever) {
  TEditorWindow& e = Open("forward 100\r\nforwards 1\r\n");
  const ColorRef text = GetSysColor(COLOR_WINDOWTEXT);
  for (int c = 0; c < 7; ++c) EXPECT_TRUE(CellHas(0, c, kTeal)) << c;
  for (int c = 8; c < 11; ++c) {
    EXPECT_TRUE(CellHas(0, c, text)) << c;
    EXPECT_FALSE(CellHas(0, c, kTeal)) << c;
  }
  for (int c = 0; c < 8; ++c) EXPECT_FALSE(CellHas(1, c, kTeal)) << c;
  // Select "ward 1": highlighted cells, no teal among them.
  e.SelectRange(4, 10);
  PumpPendingMessages();
  const ColorRef mark = GetSysColor(COLOR_HIGHLIGHT);
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(CellHas(0, c, kTeal)) << c;
  for (int c = 3; c < 9; ++c) {
    EXPECT_TRUE(CellHas(0, c, mark)) << c;
    EXPECT_FALSE(CellHas(0, c, kTeal)) << c;
  }
  EXPECT_FALSE(CellHas(0, 9, mark));
  EXPECT_EQ(e.CaretCol(), 9);
  // Colouring off: the name is drawn like every other word.
  e.DoCommand(cmEditHighlight);
  PumpPendingMessages();
  EXPECT_FALSE(CellHas(0, 0, kTeal));
}

TEST_F(EditorWindowTest, TheHorizontalRangeFollowsTheLongestLineOrTheCurrentLine) {
  const std::string longLine(120, 'x');
  TEditorWindow& e = Open("short\r\n" + longLine + "\r\n");
  ASSERT_GT(e.ClientCols(), 10);
  ASSERT_LT(e.ClientCols(), 120);
  EXPECT_EQ(e.MaxScrollX(), 120 - e.ClientCols());
  EXPECT_EQ(e.GetScrollRange(ScrollBar::Horizontal), std::make_pair(0, 120 - e.ClientCols()));
  e.Send(WM_HSCROLL, SB_BOTTOM);
  EXPECT_EQ(e.ScrollX(), 120 - e.ClientCols());
  // The first visible column's character is drawn at the left margin.
  e.Send(WM_HSCROLL, CommandWParam(SB_THUMBPOSITION, 10));
  PumpPendingMessages();
  EXPECT_EQ(e.ScrollX(), 10);
  EXPECT_EQ(e.PointOf(1, 10).x, e.MarginX());
  EXPECT_TRUE(CellHas(1, 10, GetSysColor(COLOR_WINDOWTEXT)));
  // Row 0 ("short") has nothing left to draw at column 10.
  EXPECT_FALSE(CellHas(0, 10, GetSysColor(COLOR_WINDOWTEXT)));
}

TEST_F(EditorWindowTest, ScrollBarsKeepARangeWhenEverythingFits) {
  TEditorWindow& e = Open("fd 1\r\n");
  EXPECT_EQ(e.MaxScrollX(), 0);
  EXPECT_EQ(e.MaxScrollY(), 0);
  EXPECT_EQ(e.GetScrollRange(ScrollBar::Horizontal), std::make_pair(0, 1));
  EXPECT_EQ(e.GetScrollRange(ScrollBar::Vertical), std::make_pair(0, 1));
  e.Send(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(e.TopRow(), 0);
}

TEST_F(EditorWindowTest, VerticalScrollingMovesByLinesAndPages) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
  TEditorWindow& e = Open(text);
  const int rows = e.ClientRows();
  ASSERT_GT(rows, 3);
  EXPECT_EQ(e.MaxScrollY(), 100 - rows);
  e.Send(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(e.TopRow(), 1);
  e.Send(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(e.TopRow(), rows);
  e.Send(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(e.TopRow(), 100 - rows);
  e.Send(WM_VSCROLL, CommandWParam(SB_THUMBTRACK, 3));
  EXPECT_EQ(e.TopRow(), 100 - rows);
  PumpPendingMessages();
  // The last row painted after the scroll is the text's last line: its
  // digits are drawn, the row below it is blank.
  EXPECT_TRUE(CellHas(rows - 1, 5, GetSysColor(COLOR_WINDOWTEXT)));
  e.Send(WM_VSCROLL, SB_TOP);
  PumpPendingMessages();
  EXPECT_EQ(e.TopRow(), 0);
  // A paint from scratch gives the same pixels as the scrolled ones.
  e.Send(WM_VSCROLL, SB_PAGEDOWN);
  PumpPendingMessages();
  const Surface scrolled = e.Backing();
  e.Invalidate();
  e.Update();
  const Surface repainted = e.Backing();
  EXPECT_EQ(scrolled.Image(), repainted.Image());
}

TEST_F(EditorWindowTest, AWindowBelowOneRowStillShowsTheCaretRow) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "row " + std::to_string(i) + "\r\n";
  TEditorWindow& e = Open(text);
  e.SelectRange(e.LineStartPos(20) + 1, e.LineStartPos(20) + 1);
  ASSERT_EQ(e.CaretRow(), 20);
  const Rect r = e.WindowRect();
  e.Move(Rect::FromSize(r.left, r.top, r.Width(), r.Height() - e.ClientRect().Height() + e.LineHeight() + 2));
  PumpPendingMessages();
  EXPECT_LE(e.ClientRows(), 1);
  EXPECT_EQ(e.TopRow(), 20);
}

}  // namespace
}  // namespace kestrawn::environment
