// The command window's event queue and the translation of keys and mouse
// actions into its entries.
#include <gtest/gtest.h>

#include <vector>

#include "environment/CommandKeys.h"
#include "environment/EventQueue.h"
#include "platform/system/Messages.h"

namespace kestrawn::environment {
namespace {

namespace vk = platform::vk;

// Entries of one, two and four words go in and a flat run of seven comes out, so the queue keeps
// no mark of where one entry ends. The reader has to tell that from the words themselves.
TEST(EventQueueTest, WordsComeOutInTheOrderTheyWentIn) {
  EventQueue q;
  ASSERT_TRUE(q.Queue({65}));
  ASSERT_TRUE(q.Queue({0, 72}));
  ASSERT_TRUE(q.Queue({0, 129, 3, 7}));
  std::vector<std::uint16_t> out;
  while (auto w = q.Take()) out.push_back(*w);
  // Two of the expected words are 0. The loop above gets past them because it stops when Take has
  // nothing to give, not when the word it gives is 0.
  EXPECT_EQ(out, (std::vector<std::uint16_t>{65, 0, 72, 0, 129, 3, 7}));
  EXPECT_FALSE(q.Take());
}

// The capacity is 64 words, not 64 entries. When it is full the newcomer is refused and the oldest
// word stays first in line, so typing ahead never overwrites what is already waiting.
TEST(EventQueueTest, SixtyFourSingleWordsFillTheQueueAndTheNextIsDropped) {
  EventQueue q;
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(q.Queue({static_cast<std::uint16_t>('a' + i % 26)}));
  EXPECT_FALSE(q.Queue({'z'}));
  EXPECT_EQ(q.Count(), 64);
  EXPECT_EQ(q.Take(), 'a');
}

// An entry goes in completely or not at all. If part of one were stored, the reader would take a
// leading 0 and then find the words that belong to it missing.
TEST(EventQueueTest, AnEntryIsDroppedWholeWhenItsWordsDoNotFit) {
  EventQueue q;
  for (int i = 0; i < 61; ++i) ASSERT_TRUE(q.Queue({'x'}));
  EXPECT_FALSE(q.Queue({0, 129, 1, 1}));  // four words, three places
  EXPECT_EQ(q.Count(), 61);
  EXPECT_TRUE(q.Queue({0, 75}));  // two words still fit
  // One place is still free here, 63 of 64 being taken, but a two-word entry needs 65.
  EXPECT_FALSE(q.Queue({0, 77}));
  EXPECT_EQ(q.Count(), 63);
}

// In all 250 words pass through 64 places, so places are used again. The factor of 100 gives each
// round its own values (0 to 49, then 100 to 149), and a stale word from an earlier round would
// show up as a mismatch.
TEST(EventQueueTest, TheRingWrapsAround) {
  EventQueue q;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(q.Queue({static_cast<std::uint16_t>(round * 100 + i)}));
    for (int i = 0; i < 50; ++i) ASSERT_EQ(q.Take(), round * 100 + i);
  }
  EXPECT_TRUE(q.Empty());
}

// Peek counts from 0 at the oldest word, so with four words waiting 3 is the last valid index and
// 4 yields nothing.
TEST(EventQueueTest, PeekLooksWithoutTaking) {
  EventQueue q;
  q.Queue({0, 132, 2, 9});
  EXPECT_EQ(q.Peek(1), 132);
  EXPECT_EQ(q.Peek(3), 9);
  EXPECT_FALSE(q.Peek(4));
  EXPECT_EQ(q.Count(), 4);
}

// One key press of the command window: what it puts in the queue.
struct KeyCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and made of
  // letters and digits.
  const char* name;
  std::uint16_t virtualKey;
  bool shift, ctrl, running;
  std::uint8_t variant;
  CommandKey::Kind kind;
  // Compared for Extended rows only; the other rows carry 0 as a filler.
  std::uint16_t code;
};

using Kind = CommandKey::Kind;

class CommandKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CommandKeyTest, Translates) {
  const KeyCase& k = GetParam();
  CommandKey key = TranslateCommandKey(k.virtualKey, k.shift, k.ctrl, k.running, k.variant);
  EXPECT_EQ(key.kind, k.kind);
  if (k.kind == Kind::Extended) {
    EXPECT_EQ(key.code, k.code);
  }
}

// Counts from 1, so F(1) is vk::F1 itself and F(12) lies eleven codes above it.
constexpr std::uint16_t F(int n) { return static_cast<std::uint16_t>(vk::F1 + n - 1); }

// Shift does not simply add 256 to the plain code: Home goes from 71 to 256 + 71, but Insert goes
// from 82 to 256 + 76. The variant decides who gets a function key. Under 12, F12 yields 70 even
// during a run, while under 1 it stops the run and does nothing when idle.
INSTANTIATE_TEST_SUITE_P(
    Keys, CommandKeyTest,
    ::testing::Values(
        KeyCase{"ShiftInsert", vk::Insert, true, false, false, 1, Kind::Extended, 256 + 76},
        KeyCase{"Insert", vk::Insert, false, false, false, 1, Kind::Extended, 82},
        KeyCase{"CtrlInsert", vk::Insert, false, true, false, 1, Kind::Extended, 131},
        KeyCase{"Delete", vk::Delete, false, false, false, 1, Kind::Extended, 83},
        KeyCase{"ShiftDelete", vk::Delete, true, false, false, 1, Kind::Extended, 256 + 130},
        KeyCase{"CtrlDelete", vk::Delete, false, true, false, 1, Kind::None, 0},
        KeyCase{"Home", vk::Home, false, false, false, 1, Kind::Extended, 71},
        KeyCase{"ShiftHome", vk::Home, true, false, false, 1, Kind::Extended, 256 + 71},
        KeyCase{"CtrlHome", vk::Home, false, true, false, 1, Kind::None, 0},
        KeyCase{"PageUp", vk::Prior, false, false, false, 1, Kind::Extended, 73},
        KeyCase{"PageDown", vk::Next, false, false, false, 1, Kind::Extended, 81},
        KeyCase{"End", vk::End, false, false, false, 1, Kind::Extended, 79},
        KeyCase{"Left", vk::Left, false, false, false, 1, Kind::Extended, 75},
        KeyCase{"CtrlLeft", vk::Left, false, true, false, 1, Kind::Extended, 115},
        KeyCase{"CtrlShiftLeft", vk::Left, true, true, false, 1, Kind::Extended, 256 + 115},
        KeyCase{"Up", vk::Up, false, false, false, 1, Kind::Extended, 72},
        KeyCase{"CtrlUp", vk::Up, false, true, false, 1, Kind::Extended, 117},
        KeyCase{"Right", vk::Right, false, false, false, 1, Kind::Extended, 77},
        KeyCase{"CtrlRight", vk::Right, false, true, false, 1, Kind::Extended, 116},
        KeyCase{"Down", vk::Down, false, false, false, 1, Kind::Extended, 80},
        KeyCase{"CtrlDown", vk::Down, false, true, false, 1, Kind::Extended, 118},
        KeyCase{"F1UnderVariant12", F(1), false, false, false, 12, Kind::Extended, 59},
        KeyCase{"CtrlF1", F(1), false, true, false, 1, Kind::Extended, 30},
        KeyCase{"ShiftF1", F(1), true, false, false, 12, Kind::None, 0},
        KeyCase{"F1UnderVariant1", F(1), false, false, true, 1, Kind::None, 0},
        KeyCase{"F5UnderVariant0", F(5), false, false, true, 0, Kind::Extended, 63},
        KeyCase{"F11UnderVariant12", F(11), false, false, true, 12, Kind::Extended, 69},
        KeyCase{"CtrlF2", F(2), false, true, true, 12, Kind::None, 0},
        KeyCase{"F12UnderVariant12", F(12), false, false, true, 12, Kind::Extended, 70},
        KeyCase{"F12StopsARun", F(12), false, false, true, 1, Kind::Stop, 0},
        KeyCase{"F12WhileIdle", F(12), false, false, false, 1, Kind::None, 0},
        KeyCase{"CtrlF12", F(12), false, true, true, 1, Kind::None, 0},
        KeyCase{"CtrlBreakStopsARun", vk::Cancel, false, true, true, 1, Kind::Stop, 0},
        KeyCase{"ShiftCtrlBreak", vk::Cancel, true, true, true, 1, Kind::None, 0},
        KeyCase{"CtrlBreakWhileIdle", vk::Cancel, false, true, false, 1, Kind::None, 0},
        KeyCase{"Letter", 'A', false, false, false, 1, Kind::None, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(MouseCodeTest, PressesDoubleClicksAndDrags) {
  EXPECT_EQ(MousePressCode(false, false, false), 129);
  // The Shift form is the plain code plus 256: 129 becomes 385, and 133 becomes 389 below.
  EXPECT_EQ(MousePressCode(true, false, false), 385);
  EXPECT_EQ(MousePressCode(false, true, false), 133);
  EXPECT_EQ(MousePressCode(true, true, false), 389);
  EXPECT_EQ(MousePressCode(false, false, true), 132);
  EXPECT_EQ(MousePressCode(true, false, true), 385);  // with Shift a double click is a press
  // The same 385 as a press with Shift, so the code alone does not tell the two apart.
  EXPECT_EQ(MouseDragCode(false), 385);
  EXPECT_EQ(MouseDragCode(true), 134);
  EXPECT_TRUE(IsMouseCode(385));
  // 131 lies among the mouse codes but belongs to Ctrl+Insert, so a plain range test from 129 to
  // 134 would take that key for a mouse action.
  EXPECT_FALSE(IsMouseCode(131));
}

TEST(MouseCodeTest, TheColumnIsTheNearestCharacterBoundary) {
  // 8 x 15 cells, scrolled by 2 columns and 1 row.
  EXPECT_EQ(CellAtPoint(3, 0, 8, 15, 0, 0, 80, 25).column, 1);
  EXPECT_EQ(CellAtPoint(4, 0, 8, 15, 0, 0, 80, 25).column, 2);
  // Column: 20 is nearest to boundary 3 (24 / 8), plus 2 scrolled, plus 1 because cells count from
  // 1, gives 6. Row: 31 / 15 is 2, plus 1 scrolled, plus 1, gives 4.
  GridCell c = CellAtPoint(20, 31, 8, 15, 2, 1, 80, 25);
  EXPECT_EQ(c.column, 6);
  EXPECT_EQ(c.row, 4);
}

TEST(MouseCodeTest, CellsBeyondTwoHundredFiftyFiveColumnsKeepTheirPlace) {
  // A cell stays two words of its own, so a wide grid tells column 300 of
  // row 2 from any other cell.
  GridCell c = CellAtPoint(299 * 8, 15, 8, 15, 0, 0, 400, 60);
  // 300 does not fit in one byte, where it would come back as 44.
  EXPECT_EQ(c.column, 300);
  EXPECT_EQ(c.row, 2);
  // A point far outside the grid is held to the last column instead of giving one past 12000.
  EXPECT_EQ(CellAtPoint(99999, 99999, 8, 15, 0, 0, 400, 60).column, 400);
}

}  // namespace
}  // namespace kestrawn::environment
