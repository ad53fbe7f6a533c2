// The merge rules of the graphics window's two recorded mouse events.
#include <gtest/gtest.h>

#include <string>

#include "environment/MouseEvents.h"

namespace kestrawn::environment {
namespace {

// The kinds left in the record, as letters: p press, m move, r release,
// b a box changed.
std::string Kinds(const MouseEventBuffer& b) {
  std::string s;
  // The kind itself indexes the letters, so this holds only while press, move, release and box
  // changed are numbered 0 to 3 in that order.
  for (int i = 0; i < b.Count(); ++i) s += "pmrb"[b.At(i).kind];
  return s;
}

// No case leaves more than two events. A move in second place gives way to what follows, so
// "pmmmr" ends as "pr", while a move in first place can stay, as in "mr".
TEST(MouseEvents, MergeRules) {
  struct Case {
    const char* events;  // recorded in order, nobody reading
    const char* left;
  } const cases[] = {
      {"p", "p"},       {"pm", "pm"},     {"pmmm", "pm"},   {"pmmmr", "pr"},  {"pr", "pr"},
      {"rp", "rp"},     {"rm", "r"},      {"rr", "r"},      {"pp", "p"},      {"prp", "rp"},
      {"prm", "pr"},    {"mm", "mm"},     {"mmm", "mm"},    {"rpr", "r"},     {"mrr", "mr"},
      {"mr", "mr"},     {"mrp", "rp"},    {"pb", "pb"},     {"mb", "mb"},     {"mbb", "bb"},
      {"prb", "b"},     {"rpb", "rp"},    {"rb", "rb"},     {"pmb", "pb"},    {"bp", "p"},
  };
  for (const Case& c : cases) {
    // A fresh buffer for each case, since what is left over would merge with the next case's
    // events.
    MouseEventBuffer b;
    for (const char* e = c.events; *e; ++e) {
      const std::uint8_t kind = *e == 'p' ? kMousePress : *e == 'm' ? kMouseMove : *e == 'r' ? kMouseRelease
                                                                                           : kMouseBoxChanged;
      // The event's index serves as its x, though only the kinds are compared here; the points are
      // checked in the next test.
      b.Record(kind, static_cast<int>(e - c.events), 0);
    }
    EXPECT_EQ(Kinds(b), c.left) << "after " << c.events;
  }
}

TEST(MouseEvents, TheReaderTakesTheFirstAndKeepsThePoints) {
  MouseEventBuffer b;
  b.Record(kMousePress, 10, 20);
  b.Record(kMouseMove, 11, 21);
  b.Record(kMouseMove, 12, 22);
  b.Record(kMouseRelease, 13, 23);
  const std::optional<MouseRecord> first = b.Take();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, (MouseRecord{kMousePress, 10, 20}));
  const std::optional<MouseRecord> second = b.Take();
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, (MouseRecord{kMouseRelease, 13, 23})) << "the release replaced the moves";
  // Four events were recorded but two remained, so the third take finds the buffer empty.
  EXPECT_FALSE(b.Take());
}

}  // namespace
}  // namespace kestrawn::environment
