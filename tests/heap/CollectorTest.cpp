// The collector: copying, merging, the schedule, images and exhaustion.
#include <gtest/gtest.h>

#include <algorithm>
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
  // Before the interpreter, which gives its last images back when it ends.
  std::set<std::uint16_t> deleted;
  Interp L{host, SmallConfig()};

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

  // Takes every region off the schedule, so that none falls due on its own.
  void UnscheduleAll() {
    while (L.heap.scheduleHead != kNil) UnscheduleRegion(L, L.heap.scheduleHead);
    L.heap.schedulePeriod = 65000;
    L.heap.scheduleDivisor = 1;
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

TEST_F(CollectorTest, FullCollectionKeepsTheLiveDataAndTheRegionOrder) {
  // Lists spread over many regions, garbage between them, two images of
  // which one dies: one pass collects them all.
  Node kept = kNil, image = kNil;
  Rooted r(L, kept, image);
  // Torture's own collections of older regions would clean them first.
  L.heap.torture = false;
  UnscheduleAll();
  image = NewImage(L, 31, 0);
  {
    Node doomed = NewImage(L, 32, 33);
    Rooted d(L, doomed);
    RetireHead();
  }
  for (int round = 0; round < 8; ++round) {
    BuildList(kept, 100);
    Node garbage = kNil;
    Rooted g(L, garbage);
    BuildList(garbage, round == 4 ? 600 : 200);
  }
  int regions = YoungRegions();
  ASSERT_GT(regions, 8);
  std::uint32_t deletedBefore = L.heap.deletedImages;
  ASSERT_TRUE(FullCollection(L));
  EXPECT_EQ(VerifyHeap(L), std::nullopt);
  EXPECT_LT(YoungRegions(), regions);
  EXPECT_EQ(Length(kept), 800);
  // Each round's list counts down from 99, the last round's first.
  Node n = kept;
  for (int round = 0; round < 8; ++round)
    for (int i = 99; i >= 0; --i, n = At<ListNode>(L, n)->rest)
      ASSERT_EQ(WordText(L, At<ListNode>(L, n)->first), std::to_string(i));
  EXPECT_EQ(At<ImageNode>(L, image)->bitmap, 31);
  EXPECT_EQ(L.heap.deletedImages, deletedBefore + 1);
  EXPECT_EQ(deleted, (std::set<std::uint16_t>{32, 1033}));
  // Every region but the head is scheduled again, earliest first.
  int scheduled = 0;
  for (Node s = L.heap.scheduleHead; s != kNil; s = L.heap.Region(s)->schedNext, ++scheduled)
    if (Node next = L.heap.Region(s)->schedNext) EXPECT_LE(Val(L.heap.Region(s)->deadline), L.heap.Region(next)->deadline);
  EXPECT_EQ(scheduled, YoungRegions() - 1);
}

TEST_F(CollectorTest, BigCleanOfManyRegionsLeavesNoNeighboursToMerge) {
  // Sixty regions that each keep a little live data among their garbage: the
  // clean collects them all and merges the small survivors.
  Node kept = kNil;
  Rooted r(L, kept);
  L.heap.torture = false;  // the regions must fill with garbage
  UnscheduleAll();
  while (YoungRegions() < 60) {
    BuildList(kept, 10);
    Node garbage = kNil;
    Rooted g(L, garbage);
    BuildList(garbage, 100);
  }
  int lists = Length(kept);
  BigClean(L);
  EXPECT_EQ(VerifyHeap(L), std::nullopt);
  EXPECT_EQ(Length(kept), lists);
  // Twenty bytes a live element; no two neighbours below the merge limit.
  EXPECT_LE(YoungRegions(), 2 + lists * 20 * 2 / L.heap.mergeLimit);
  for (Node y = L.heap.Region(L.heap.young)->next; y != kNil; y = L.heap.Region(y)->next)
    if (Node older = L.heap.Region(y)->next)
      EXPECT_GE(L.heap.Region(y)->used + L.heap.Region(older)->used, L.heap.mergeLimit);
  EXPECT_EQ(Val(L.heap.Region(L.heap.young)->deadline), kNeverDue);
}

TEST_F(CollectorTest, ADueRegionWaitsForItsPayAndKeepsItsGeneration) {
  // A heap of many regions makes every scheduled collection dear.
  Node kept = kNil;
  Rooted r(L, kept);
  while (YoungRegions() < 24) BuildList(kept, 100);
  UnscheduleAll();
  Node oldest = L.heap.young;
  while (L.heap.Region(oldest)->next != kNil) oldest = L.heap.Region(oldest)->next;
  L.heap.Region(oldest)->generation = 0;
  ScheduleRegion(L, oldest);
  L.heap.Region(oldest)->generation = 3;
  L.heap.credit = 0;
  NewWord(L, kTextWord, 1);
  EXPECT_EQ(L.heap.scheduleHead, oldest) << "collected without its pay";
  EXPECT_EQ(Val(L.heap.Region(oldest)->generation), 3);
  // Allocation pays for it in the end, and it is collected.
  std::uint64_t collections = L.heap.collections;
  while (L.heap.scheduleHead == oldest) NewWord(L, kTextWord, 4);
  EXPECT_GT(L.heap.collections, collections);
  EXPECT_EQ(Length(kept) % 100, 0);
  EXPECT_EQ(VerifyHeap(L), std::nullopt);
}

TEST_F(CollectorTest, GarbageInWaitingRegionsDoesNotGrowTheHeapWithoutBound) {
  // Live data of about 40 regions, then a hundred times as much garbage that
  // lives just long enough to be retired with its head.
  Node kept = kNil;
  Rooted r(L, kept);
  BuildList(kept, 8000);
  std::uint64_t peak = 0;
  for (int round = 0; round < 400; ++round) {
    Node garbage = kNil;
    Rooted g(L, garbage);
    BuildList(garbage, 200);
    peak = std::max(peak, L.heap.BytesInUse());
  }
  std::uint64_t live = 8000 * 20;
  EXPECT_LE(peak, 2 * std::max(2 * live, L.heap.growthFloor) + 4 * L.heap.maxRegion);
  EXPECT_EQ(Length(kept), 8000);
}

TEST_F(CollectorTest, TortureForcesOutAStaleReferenceIntoAnOlderRegion) {
  // A node kept in a variable the collector does not know of, in a region
  // that is no longer the head and not due: under torture its region is
  // collected within a few allocations, and its old place then holds the
  // poison pattern, which no node starts with.
  Node kept = kNil;
  Rooted r(L, kept);
  kept = Cons(L, MakeTextWord(L, "stale"), kNil);
  RetireHead();
  RetireHead();
  UnscheduleAll();
  Node stale = At<ListNode>(L, kept)->first;
  ASSERT_NE(Heap::RegionOf(stale), Heap::RegionOf(L.heap.young));
  ASSERT_NE(L.heap.Base()[stale], 0xDB);
  L.heap.torture = true;
  for (int i = 0; i < 64 && L.heap.Base()[stale] != 0xDB; ++i) NewWord(L, kTextWord, 1);
  EXPECT_EQ(L.heap.Base()[stale], 0xDB);
  EXPECT_EQ(WordText(L, At<ListNode>(L, kept)->first), "stale") << "the rooted copy";
}

}  // namespace
}  // namespace kestrawn::core
