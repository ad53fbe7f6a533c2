// The command history buffer.
#include <gtest/gtest.h>

#include <string>

#include "environment/CommandHistory.h"

namespace kestrawn::environment {
namespace {

TEST(CommandHistoryTest, WalksBackToTheOldestAndForwardPastTheNewest) {
  CommandHistory h;
  h.Add("fd 10");
  h.Add("rt 90");
  h.Add("cs");
  // End is the place after the newest entry, so a walk back starts there and its first step gives
  // "cs".
  std::size_t at = h.Previous(h.End());
  EXPECT_EQ(h.EntryAt(at), "cs");
  at = h.Previous(at);
  EXPECT_EQ(h.EntryAt(at), "rt 90");
  at = h.Previous(at);
  EXPECT_EQ(h.EntryAt(at), "fd 10");
  EXPECT_EQ(h.Previous(at), at);  // the oldest stays the oldest
  at = h.Next(h.Next(at));
  EXPECT_EQ(h.EntryAt(at), "cs");
  // Stepping past the newest returns to End, the place where a new walk back begins.
  EXPECT_EQ(h.Next(at), h.End());
}

TEST(CommandHistoryTest, TheSameLineTwiceIsStoredOnce) {
  CommandHistory h;
  h.Add("fd 10");
  h.Add("fd 10");
  // Five characters and the terminating zero byte.
  EXPECT_EQ(h.BytesUsed(), 6u);
  h.Add("rt 90");
  h.Add("fd 10");  // only the newest entry is compared
  // Three entries of 6 bytes: the older "fd 10" does not stop the second one from being stored.
  EXPECT_EQ(h.BytesUsed(), 18u);
}

TEST(CommandHistoryTest, AFullBufferDropsItsOldestEntries) {
  CommandHistory h;
  h.Add(std::string(4000, 'a'));
  h.Add(std::string(4000, 'b'));
  h.Add(std::string(4000, 'c'));
  EXPECT_LE(h.BytesUsed(), CommandHistory::kCapacity);
  // Each line takes 4001 bytes. Two fit and three do not, so the first goes and the second moves
  // to offset 0.
  EXPECT_EQ(h.EntryAt(0), std::string(4000, 'b'));
  EXPECT_EQ(h.EntryAt(h.NewestStart()), std::string(4000, 'c'));
}

TEST(CommandHistoryTest, ALineThatCanNeverFitLeavesTheHistoryEmpty) {
  CommandHistory h;
  h.Add("fd 10");
  h.Add(std::string(CommandHistory::kCapacity, 'x'));
  // With its zero byte the line is one byte too long. The older entry is lost as well, though the
  // new one is not stored.
  EXPECT_TRUE(h.Empty());
  h.Add(std::string(CommandHistory::kCapacity - 1, 'y'));  // with its zero byte it just fits
  EXPECT_EQ(h.BytesUsed(), CommandHistory::kCapacity);
}

}  // namespace
}  // namespace kestrawn::environment
