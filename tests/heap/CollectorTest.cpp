// The collector: copying, merging, the schedule, images and exhaustion.
#include <gtest/gtest.h>

#include <set>

#include "core/Interp.h"
#include "core/errors/Fatal.h"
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

// Small regions make every rule of the collector reachable in a few
// thousand allocations.
HeapConfig SmallConfig() {
  HeapConfig c = HeapConfig::FromEnvironment();
  c.maxRegion = 4000;
  c.mergeLimit = 10000;
  c.check = true;
  return c;
}

class CollectorTest : public ::testing::Test {
 protected:
  test::TextHost host;
  Interp L{host, SmallConfig()};
  std::set<std::uint16_t> deleted;

  void SetUp() override {
    L.heap.deleteBitmap = [this](std::uint16_t h, bool mask) { deleted.insert(mask ? 1000 + h : h); };
  }

  // A list of n fresh words, kept in `into`.
  void BuildList(Node& into, int n) {
    Node word = kNil;
    Rooted r(L, word);
    for (int i = 0; i < n; ++i) {
      // The word is made before `into` is read: making it may move the list.
      word = MakeTextWord(L, std::to_string(i));
      into = Cons(L, word, into);
    }
  }

  int Length(Node list) {
    int n = 0;
    for (; list != kNil; list = At<ListNode>(L, list)->rest) ++n;
    return n;
  }

  // Fills the head with data that stays alive until a new head opens, then
  // lets the filler go: the retired region holds garbage and what else lived.
  void RetireHead() {
    Node filler = kNil;
    Rooted r(L, filler);
    std::uint16_t number = L.heap.Region(L.heap.young)->number;
    while (L.heap.Region(L.heap.young)->number == number) filler = Cons(L, kNil, filler);
  }

  int YoungRegions() {
    int n = 0;
    for (Node r = L.heap.young; r != kNil; r = L.heap.Region(r)->next) ++n;
    return n;
  }
};

TEST_F(CollectorTest, LiveListsSurviveCollectionsWithTheirContents) {
  Node list = kNil;
  Rooted r(L, list);
  BuildList(list, 3000);  // spans several regions and collections
  BigClean(L);
  ASSERT_EQ(Length(list), 3000);
  int expect = 2999;
  for (Node n = list; n != kNil; n = At<ListNode>(L, n)->rest, --expect)
    EXPECT_EQ(WordText(L, At<ListNode>(L, n)->first), std::to_string(expect));
  EXPECT_EQ(VerifyHeap(L), std::nullopt);
}

TEST_F(CollectorTest, AllGarbageRegionDisappearsAndItsImagesAreDeleted) {
  RetireHead();  // the start-up's constants leave the head
  {
    Node a = kNil, b = kNil;
    Rooted r(L, a, b);
    a = NewImage(L, 11, 12);
    b = NewImage(L, 13, 0);
    RetireHead();  // the images stay alive until their region is retired
  }
  // Newer regions are scanned whole, dead nodes included: the head's last
  // filler node still refers into the retired region until the head is
  // collected.
  CollectRegion(L, L.heap.young, false, L.heap.collectThreshold);
  Node retired = L.heap.Region(L.heap.young)->next;
  ASSERT_NE(Val(L.heap.Region(retired)->imageChain), kNil);
  int regions = YoungRegions();
  std::uint32_t deletedBefore = L.heap.deletedImages;
  // Make the retired region due at once and let the allocator collect it.
  UnscheduleRegion(L, retired);
  L.heap.Region(retired)->generation = 0;
  ScheduleRegion(L, retired);
  NewWord(L, kTextWord, 1);
  EXPECT_EQ(YoungRegions(), regions - 1);
  EXPECT_EQ(L.heap.deletedImages, deletedBefore + 2);
  EXPECT_EQ(deleted, (std::set<std::uint16_t>{11, 1012, 13}));
  EXPECT_EQ(VerifyHeap(L), std::nullopt);
}

TEST_F(CollectorTest, SmallNeighboursMerge) {
  // Two regions of about 3,000 used bytes: collecting the newer appends its
  // survivors to the older one.
  Node older = kNil, newer = kNil;
  Rooted r(L, older, newer);
  BuildList(older, 150);  // 150 x (10 + 10) bytes
  RetireHead();
  Node oldRegion = L.heap.Region(L.heap.young)->next;
  BuildList(newer, 150);
  RetireHead();
  Node newRegion = L.heap.Region(L.heap.young)->next;
  ASSERT_EQ(Val(L.heap.Region(newRegion)->next), oldRegion);
  std::uint16_t oldUsed = L.heap.Region(oldRegion)->used;
  Node v = newRegion;
  UnscheduleRegion(L, v);
  CollectResult res = CollectRegion(L, v, true, L.heap.collectThreshold * 10);
  EXPECT_TRUE(res.merged);
  EXPECT_EQ(v, oldRegion);
  EXPECT_GT(Val(L.heap.Region(oldRegion)->used), oldUsed);
  EXPECT_EQ(Val(L.heap.Region(oldRegion)->capacity), L.heap.Region(oldRegion)->used);
  EXPECT_EQ(Length(newer), 150);
  EXPECT_EQ(Length(older), 150);
  EXPECT_EQ(VerifyHeap(L), std::nullopt);
}

TEST_F(CollectorTest, PictureInAVariableKeepsItsImagesAndBitmaps) {
  Node pic = kNil, img = kNil;
  Rooted r(L, pic, img);
  pic = NewWord(L, kPicture + 2, 8);
  for (int i = 0; i < 2; ++i) {
    img = NewImage(L, static_cast<std::uint16_t>(20 + i), 0);
    std::memcpy(At<WordNode>(L, pic)->Data() + 4 * i, &img, 4);
  }
  img = kNil;
  Node before;
  std::memcpy(&before, At<WordNode>(L, pic)->Data(), 4);
  CollectRegion(L, L.heap.young, false, L.heap.collectThreshold);
  Node after;
  std::memcpy(&after, At<WordNode>(L, pic)->Data(), 4);
  EXPECT_NE(before, after);  // moved with the picture
  EXPECT_EQ(At<ImageNode>(L, after)->bitmap, 20);
  EXPECT_TRUE(deleted.empty());
}

TEST_F(CollectorTest, TurtleReachedOnlyThroughTheStackKeepsItsShape) {
  // A turtle not yet linked into the turtle list is copied through a stack
  // cell: all its pointer fields must follow the copy.
  Node t = kNil, shape = kNil;
  Rooted r(L, t, shape);
  t = NewTurtle(L);
  shape = MakeTextWord(L, "shape");
  At<TurtleNode>(L, t)->shape = shape;
  shape = kNil;
  PushValue(L, t);
  t = kNil;
  BigClean(L);
  Node moved = PopValue(L);
  Node s = At<TurtleNode>(L, moved)->shape;
  EXPECT_EQ(WordText(L, s), "shape");
  EXPECT_EQ(VerifyHeap(L), std::nullopt);
}

TEST_F(CollectorTest, OldFullHeadIsRetiredInsteadOfReused) {
  // The head must fill with garbage, which torture mode never lets happen.
  if (L.heap.torture) GTEST_SKIP() << "needs a head that fills with garbage";
  Node keep = kNil;
  Rooted r(L, keep);
  BuildList(keep, 150);  // more than the threshold of 800 bytes stays live
  RegionHeader* head = L.heap.Region(L.heap.young);
  head->generation = 21;
  std::uint16_t number = head->number;
  while (L.heap.Region(L.heap.young)->number == number) NewWord(L, kTextWord, 20);
  EXPECT_EQ(Val(L.heap.Region(L.heap.young)->number), number + 1);
}

TEST_F(CollectorTest, TooLargeARequestIsErrorNineAtTheCatchFrame) {
  CatchFrameGuard armed(L);
  bool resumed = false;
  try {
    NewWord(L, kTextWord, 5000);  // larger than a fresh region
  } catch (const LogoResume&) {
    resumed = true;
  }
  EXPECT_TRUE(resumed);
  EXPECT_EQ(L.errors.code, 9);
}

TEST(CollectorDeathTest, ExhaustionBeforeTheTopLevelIsInternalError1024) {
  EXPECT_EXIT(
      {
        test::TextHost host;
        Interp L(host, SmallConfig());
        NewWord(L, kTextWord, 5000);
      },
      ::testing::ExitedWithCode(kInternalErrorExitCode), "1024");
}

TEST_F(CollectorTest, RetryAfterBigCleanLinksTheNewHeadToTheCurrentHead) {
  // Garbage fills an old region; the live data of the head then needs a new
  // region that the limit refuses until a full collection frees the garbage.
  {
    Node garbage = kNil;
    Rooted r(L, garbage);
    BuildList(garbage, 150);
    RetireHead();
  }
  L.heap.schedulePeriod = 60000;  // nothing falls due on its own
  Node live = kNil;
  Rooted r(L, live);
  L.heap.limitBytes = L.heap.BytesInUse();
  int regions = YoungRegions();
  for (int i = 0; i < 400; ++i) live = Cons(L, kNil, live);
  EXPECT_EQ(Length(live), 400);
  EXPECT_LE(YoungRegions(), regions + 1);
  EXPECT_EQ(VerifyHeap(L), std::nullopt);
}

}  // namespace
}  // namespace kestrawn::core
