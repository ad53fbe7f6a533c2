// The editor's text store: lines, growth and its limit, the character
// operations and the undo copy.
#include "environment/editor/TextStore.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrawn::environment {
namespace {

// A store holding [text] with line breaks as given.
TTextStore StoreOf(std::string_view text, int limit = TTextStore::kMaxCapacity) {
  TTextStore s(limit);
  EXPECT_TRUE(s.InsertText(1, text));
  return s;
}

// Every byte from End() to the end of the block is zero: nothing was
// written past the text.
void ExpectCleanTail(const TTextStore& s) {
  for (int p = s.End(); p < s.Capacity(); ++p) ASSERT_EQ(s.At(p), '\0') << "at " << p;
  EXPECT_EQ(s.At(0), '\0');
}

TEST(TextStoreTest, ANewStoreIsOneEmptyLineAndGetsItsLineBreak) {
  TTextStore s;
  EXPECT_EQ(s.End(), 1);
  EXPECT_EQ(s.Capacity(), 512);
  EXPECT_EQ(s.LineCount(), 1);
  EXPECT_EQ(s.MaxLineLength(), 1);
  EXPECT_TRUE(s.IsLastLine(1));
  ASSERT_TRUE(s.EnsureFinalLineBreak());
  EXPECT_EQ(s.Text(), "\r\n");
  EXPECT_EQ(s.End(), 3);
  EXPECT_EQ(s.LineCount(), 1);
  ASSERT_TRUE(s.EnsureFinalLineBreak());
  EXPECT_EQ(s.Text(), "\r\n");
}

TEST(TextStoreTest, LineWalksStopAtTheFirstAndLastLines) {
  TTextStore s = StoreOf("to sq\r\n fd 10\r\nend\r\n");
  int pos = 1;
  EXPECT_FALSE(s.PrevLine(pos));
  ASSERT_TRUE(s.NextLine(pos));
  EXPECT_EQ(pos, 8);
  EXPECT_EQ(s.LineAt(pos), " fd 10");
  ASSERT_TRUE(s.NextLine(pos));
  EXPECT_EQ(s.LineAt(pos), "end");
  EXPECT_TRUE(s.IsLastLine(pos));
  EXPECT_FALSE(s.NextLine(pos));
  EXPECT_EQ(pos, 16);
  ASSERT_TRUE(s.PrevLine(pos));
  EXPECT_EQ(pos, 8);
  // Any position inside a line, its CR and its LF belong to that line.
  for (int p : {8, 10, 14, 15}) EXPECT_EQ(s.LineStart(p), 8) << p;
  EXPECT_EQ(s.LineIndexOf(14), 1);
  EXPECT_EQ(s.LineIndexOf(16), 2);
  EXPECT_EQ(s.LinePos(2), 16);
  EXPECT_EQ(s.LinePos(3), s.End());
  EXPECT_EQ(s.LinePos(40), s.End());
  EXPECT_EQ(s.LineCount(), 3);
  EXPECT_EQ(s.MaxLineLength(), 6);
  EXPECT_EQ(s.LineLengthOf(1), 6);
  EXPECT_EQ(s.LineLengthOf(2), 3);
}

TEST(TextStoreTest, ReplaceInsertAndDeleteLinesKeepTheTextAndTheCounts) {
  TTextStore s = StoreOf("ab\r\ncd\r\n");
  ASSERT_EQ(s.LineCount(), 2);
  struct Step {
    const char* what;
    bool (*apply)(TTextStore&);
    const char* text;
    int lines;
  } steps[] = {
      {"longer line", [](TTextStore& t) { return t.ReplaceLine(1, "abcdef"); }, "abcdef\r\ncd\r\n", 2},
      {"shorter line", [](TTextStore& t) { return t.ReplaceLine(1, "a"); }, "a\r\ncd\r\n", 2},
      {"split inside", [](TTextStore& t) { return t.InsertLine(5, ""); }, "a\r\nc\r\nd\r\n", 3},
      {"insert before", [](TTextStore& t) { return t.InsertLine(1, "zz"); }, "zz\r\na\r\nc\r\nd\r\n", 4},
      {"delete a line", [](TTextStore& t) { return t.DeleteLine(5); }, "zz\r\nc\r\nd\r\n", 3},
      // At a line's CR only the break goes: the line joins the next.
      {"join at CR", [](TTextStore& t) { return t.DeleteLine(3); }, "zzc\r\nd\r\n", 2},
      {"append at End", [](TTextStore& t) { return t.ReplaceLine(t.End(), "new"); }, "zzc\r\nd\r\nnew\r\n", 2},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(step.apply(s)) << step.what;
    EXPECT_EQ(s.Text(), step.text) << step.what;
    EXPECT_EQ(s.LineCount(), step.lines) << step.what;
    ExpectCleanTail(s);
  }
  EXPECT_FALSE(s.DeleteLine(s.End()));
  EXPECT_EQ(s.MaxLineLength(), 6);  // it only grows until a character operation
}

TEST(TextStoreTest, GrowthCrossesBlockStepsAndStopsAtTheLimit) {
  TTextStore s;
  const std::string line(500, 'x');
  ASSERT_TRUE(s.ReplaceLine(1, line));
  EXPECT_EQ(s.Capacity(), 512);
  ASSERT_TRUE(s.InsertText(s.End(), "0123456789"));
  EXPECT_EQ(s.Capacity(), 1024);
  EXPECT_EQ(s.Text(), line + "\r\n0123456789");
  ExpectCleanTail(s);

  // Fill a store to its limit: the request that needs more fails and leaves
  // the text as it was.
  TTextStore full;
  const std::string chunk(1000, 'y');
  while (full.InsertText(full.End(), chunk)) {
  }
  EXPECT_LE(full.Capacity(), TTextStore::kMaxCapacity);
  EXPECT_GT(full.End() + 1000, TTextStore::kMaxCapacity - 1);
  const std::string before(full.Text());
  EXPECT_FALSE(full.InsertText(full.End(), chunk));
  EXPECT_FALSE(full.Grow(65025));
  EXPECT_TRUE(full.Grow(65024));
  EXPECT_EQ(full.Text(), before);
  EXPECT_EQ(TTextStore(1 << 20).Limit(), TTextStore::kMaxCapacity);
}

// Appending a line at the end writes the text, its CR LF and the closing
// zero byte: all of it must fit in the block, however close the text came
// to the block's end.
TEST(TextStoreTest, AppendingALineNearTheBlockEndGrowsForItsLineBreak) {
  for (int fill = 500; fill <= 511; ++fill) {
    TTextStore s(1024);
    ASSERT_TRUE(s.InsertText(1, std::string(static_cast<std::size_t>(fill - 3), 'a') + "\r\n"));
    const int end = s.End();
    ASSERT_TRUE(s.ReplaceLine(end, "tail")) << fill;
    EXPECT_EQ(s.End(), end + 6) << fill;
    EXPECT_LT(s.End(), s.Capacity()) << fill;
    EXPECT_EQ(s.LineAt(end), "tail") << fill;
    ExpectCleanTail(s);
  }
  // Where the limit leaves no room for the line break, the append fails
  // and changes nothing.
  TTextStore tight(512);
  ASSERT_TRUE(tight.InsertText(1, std::string(505, 'b')));
  const std::string before(tight.Text());
  EXPECT_FALSE(tight.ReplaceLine(tight.End(), "cdef"));
  EXPECT_EQ(tight.Text(), before);
}

TEST(TextStoreTest, LinesOfAnyLengthAreReadWhole) {
  TTextStore s = StoreOf(std::string(300, 'q') + "\r\nshort\r\n");
  EXPECT_EQ(s.LineAt(1).size(), 300u);
  ASSERT_TRUE(s.ReplaceLine(1, std::string(700, 'r')));
  EXPECT_EQ(s.LineAt(1), std::string(700, 'r'));
  int pos = 1;
  ASSERT_TRUE(s.NextLine(pos));
  EXPECT_EQ(s.LineAt(pos), "short");
}

TEST(TextStoreTest, InsertedTextKeepsEveryLineBreakACrLfPair) {
  struct Case {
    const char* inserted;
    const char* stored;
  } cases[] = {
      {"a\nb", "a\r\nb"},
      {"a\rb", "a\r\nb"},
      {"a\r\nb", "a\r\nb"},
      {"a\n\rb", "a\r\n\r\nb"},
      {"\r", "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeLineBreaks(c.inserted), c.stored) << c.inserted;
  EXPECT_EQ(NormalizeLineBreaks(std::string_view("x\0y", 3)), "xy");

  TTextStore s = StoreOf("end\r\n");
  ASSERT_TRUE(s.InsertText(1, "to a\nfd 1\rrt 2\n"));
  EXPECT_EQ(s.Text(), "to a\r\nfd 1\r\nrt 2\r\nend\r\n");
  EXPECT_EQ(s.LineCount(), 4);
  int pos = 1, lines = 1;
  while (s.NextLine(pos)) ++lines;
  EXPECT_EQ(lines, 4);
}

TEST(TextStoreTest, CharacterOperationsMoveTextAndRecount) {
  TTextStore s = StoreOf("abCDEfg\r\n");
  // A two-character block followed by a three-character block: the three
  // come first, each block in its own order.
  s.SwapBlocks(1, 2, 5);
  EXPECT_EQ(s.Text(), "CDEabfg\r\n");
  EXPECT_EQ(s.CopyOut(4, 6), "ab");
  s.DeleteRange(2, 4);
  EXPECT_EQ(s.Text(), "Cabfg\r\n");
  ExpectCleanTail(s);
  ASSERT_TRUE(s.InsertText(3, "1\r\n22222222\r\n3"));
  EXPECT_EQ(s.LineCount(), 3);
  EXPECT_EQ(s.MaxLineLength(), 8);
  s.DeleteRange(1, s.End());
  EXPECT_EQ(s.End(), 1);
  EXPECT_EQ(s.LineCount(), 1);
  ExpectCleanTail(s);
}

TEST(TextStoreTest, TwoSnapshotSwapsRestoreTheText) {
  TTextStore s = StoreOf("one\r\n");
  TTextSnapshot snap;
  EXPECT_FALSE(s.SwapWithSnapshot(snap));
  ASSERT_TRUE(s.SaveSnapshot(snap));
  ASSERT_TRUE(s.InsertText(s.End(), std::string(600, 'z') + "\r\n"));
  ASSERT_TRUE(s.SwapWithSnapshot(snap));
  EXPECT_EQ(s.Text(), "one\r\n");
  EXPECT_EQ(s.LineCount(), 1);
  ASSERT_TRUE(s.SwapWithSnapshot(snap));
  EXPECT_EQ(s.Text(), "one\r\n" + std::string(600, 'z') + "\r\n");
  EXPECT_EQ(s.LineCount(), 2);
  EXPECT_EQ(s.Capacity(), 1024);
}

}  // namespace
}  // namespace kestrawn::environment
