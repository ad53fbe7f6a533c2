// The node heap: layouts, allocation, regions, the stacks and the roots.
#include <gtest/gtest.h>

#include "core/Interp.h"
#include "core/heap/Allocator.h"
#include "core/heap/Collector.h"
#include "core/heap/HeapCheck.h"
#include "core/values/Words.h"
#include "tests/support/TextHost.h"

namespace kestrawn::core {
namespace {

// A copy of a packed field: the test macros take references, which a
// packed field cannot give.
template <class T>
T Val(T v) {
  return v;
}

HeapConfig Config() {
  HeapConfig c = HeapConfig::FromEnvironment();
  c.check = true;
  return c;
}

class HeapTest : public ::testing::Test {
 protected:
  // Declared before L, which is constructed over it and must be destroyed first.
  test::TextHost host;
  Interp L{host, Config()};

  std::uint16_t HeadUsed() { return L.heap.Region(L.heap.young)->used; }
};

TEST_F(HeapTest, WordsReserveAtLeastFourDataBytes) {
  struct Case {
    std::uint16_t length;
    std::uint16_t capacity;
  };
  // The capacity is the larger of the length and 4: length 1 reserves 4 bytes, length 5 exactly 5.
  // With the 6 bytes ahead of the data, those nodes take 10 and 11 bytes.
  for (Case c : {Case{0, 4}, Case{1, 4}, Case{4, 4}, Case{5, 5}, Case{200, 200}}) {
    Node w = NewWord(L, kTextWord, c.length);
    EXPECT_EQ(Val(At<WordNode>(L, w)->capacity), c.capacity) << c.length;
    EXPECT_EQ(L.heap.NodeSize(w), 6u + c.capacity);
  }
}

TEST_F(HeapTest, WordRecordsLiveInThePermanentChainZeroFilled) {
  Node r = NewWordRecord(L);
  EXPECT_EQ(Heap::RegionOf(r), L.heap.permanent);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(At<WordRecord>(L, r));
  EXPECT_EQ(bytes[0], 4);
  // Starts at 1 because byte 0 was checked above; the other 43 of the record's 44 bytes must be
  // zero.
  for (int i = 1; i < 44; ++i) EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(HeapTest, TurtleTemplateDefaults) {
  Node t = NewTurtle(L);
  // Reads raw bytes instead of named fields, so that the offsets are tested too: moving a field in
  // TurtleNode fails here even if its default stays the same.
  const auto* b = reinterpret_cast<const std::uint8_t*>(At<TurtleNode>(L, t));
  EXPECT_EQ(b[0], 8);
  EXPECT_EQ(b[78], 1);   // phase
  EXPECT_EQ(b[79], 1);   // pen down
  EXPECT_EQ(b[80], 0);   // pen colour
  EXPECT_EQ(b[81], 1);   // wrap on
  EXPECT_EQ(b[128], 1);  // pen width
  EXPECT_EQ(b[87], 0);   // hidden
}

TEST_F(HeapTest, ValueStackKeepsOrderAndReusesCells) {
  Node a = MakeTextWord(L, "a"), b = MakeTextWord(L, "b");
  Rooted r(L, a, b);
  PushValue(L, a);
  PushValue(L, b);
  EXPECT_EQ(PeekValue(L, 0), b);
  EXPECT_EQ(PeekValue(L, 1), a);
  EXPECT_EQ(PopValue(L), b);
  // Taken after a pop has freed one cell. The next push must reuse that cell, which shows as a
  // clock that does not move.
  std::int64_t clock = L.heap.allocationClock;
  PushValue(L, b);  // from the free list: no allocation
  EXPECT_EQ(L.heap.allocationClock, clock);
  EXPECT_EQ(PopValue(L), b);
  EXPECT_EQ(PopValue(L), a);
}

TEST_F(HeapTest, ProcedureFramesAreCounted) {
  PushControlFrame(L, ControlFrame{.code = kProcedureFrameCode});
  PushFrame(L, 7, 1, 2, 0, kNil);
  PushControlFrame(L, ControlFrame{.code = kProcedureFrameCode});
  // Three frames are on the stack, but the one with code 7 is not a procedure frame and does not
  // count.
  EXPECT_EQ(L.stacks.procedureDepth, 2);
  PopFrame(L);
  PopFrame(L);
  // The two pops removed a procedure frame and the plain frame, so the depth falls by one only.
  EXPECT_EQ(L.stacks.procedureDepth, 1);
  PopFrame(L);
  EXPECT_EQ(L.stacks.procedureDepth, 0);
  EXPECT_EQ(L.stacks.frames, kNil);
}

TEST_F(HeapTest, VariadicFramesTakeAnyNumberOfInputs) {
  PushFrame(L, 7, kVariadicKind, 2, 0, kNil);
  // The kind overrides the count passed in: 2 was given, yet the limit is 255. With kind 1 below,
  // the 2 stands.
  EXPECT_EQ(At<OperatorFrame>(L, L.stacks.frames)->maxInputs, 255);
  PushFrame(L, 7, 1, 2, 0, kNil);
  EXPECT_EQ(At<OperatorFrame>(L, L.stacks.frames)->maxInputs, 2);
}

TEST_F(HeapTest, RootGuardsRestoreTheCountOnAResume) {
  std::size_t before = L.roots.Count();
  Node a = kNil, b = kNil;
  try {
    Rooted r(L, a);
    r.Add(b);
    EXPECT_EQ(L.roots.Count(), before + 2);
    // Unwinding destroys r before the handler runs, and its destructor must take back both
    // entries, the one from the constructor and the one from Add.
    throw LogoResume{};
  } catch (const LogoResume&) {
  }
  EXPECT_EQ(L.roots.Count(), before);
}

// Fills the head region with garbage until a new head opens.
TEST_F(HeapTest, AFullHeadWithLiveDataOpensANewHead) {
  Node keep = kNil;
  Rooted r(L, keep);
  std::uint16_t number = L.heap.Region(L.heap.young)->number;
  while (L.heap.Region(L.heap.young)->number == number) {
    // Each new node holds the previous one as its first element, and keep is rooted, so the whole
    // chain is reachable. A collection can free nothing, which forces a new head and ends the
    // loop.
    keep = Cons(L, keep, kNil);  // everything stays alive
  }
  EXPECT_EQ(Val(L.heap.Region(L.heap.young)->number), number + 1);
  // The former head is now the second region of the chain, one generation older.
  Node old = L.heap.Region(L.heap.young)->next;
  EXPECT_EQ(Val(L.heap.Region(old)->generation), 1);
  EXPECT_NE(Val(L.heap.Region(old)->deadline), kNeverDue);  // retired to the schedule
  EXPECT_EQ(VerifyHeap(L), std::nullopt);
}

TEST_F(HeapTest, GarbageInAFullHeadIsCollectedInPlace) {
  Node head = L.heap.young;
  std::uint16_t number = L.heap.Region(head)->number;
  std::uint64_t collections = L.heap.collections;
  // No result is kept, so every one of these nodes is garbage at once and collecting the head
  // makes room again.
  for (int i = 0; i < 20000; ++i) Cons(L, kNil, kNil);
  EXPECT_GT(L.heap.collections, collections);
  EXPECT_EQ(Val(L.heap.Region(L.heap.young)->number), number);  // no new head was needed
}

TEST_F(HeapTest, DeadlinesGrowWithTheGeneration) {
  // 25,856 x g / 3 with the default region size.
  Node r = L.heap.young;
  L.heap.Region(r)->generation = 1;
  std::int64_t clock = L.heap.allocationClock;
  Node spare = L.heap.CreateRegion(100, 0, 5, 1, kNil, kNil);
  ScheduleRegion(L, spare);
  // A deadline is an absolute clock value. For g = 1 the interval is 25,856 / 3 = 8,618.67,
  // rounded to 8,619; for g = 3 below it is the full 25,856.
  EXPECT_EQ(Val(L.heap.Region(spare)->deadline), clock + 8619);
  L.heap.Region(spare)->generation = 3;
  // The deadline is worked out when a region is scheduled, so a changed generation takes effect
  // only after the region is taken out and put back.
  UnscheduleRegion(L, spare);
  ScheduleRegion(L, spare);
  EXPECT_EQ(Val(L.heap.Region(spare)->deadline), clock + 25856);
  // The region leaves the schedule before it is released, so that no entry is left for a region
  // that is gone.
  UnscheduleRegion(L, spare);
  L.heap.ReleaseRegion(spare);
}

}  // namespace
}  // namespace kestrawn::core
