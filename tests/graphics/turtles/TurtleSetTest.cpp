// Making, redefining, installing and removing turtles, and the checks that
// come before any change.
#include <gtest/gtest.h>

#include <cstring>

#include "core/dict/Dictionary.h"
#include "core/heap/Allocator.h"
#include "core/heap/Collector.h"
#include "core/heap/HeapCheck.h"
#include "core/values/Words.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/turtles/TurtleGetters.h"
#include "tests/graphics/turtles/TurtleSession.h"

namespace kestrawn::graphics {
namespace {

using testing::TurtleSession;

// A picture of [n] images of 5 x 5 with the hot spot (2, 2).
core::Node MakePicture(core::Interp& L, int n) { return testing::BlankPicture(L, n, 2, 2, 5, 5); }

TEST(DefineTurtle, NamesCompareWithoutCaseByTheirFirst16Characters) {
  TurtleSession s;
  s.Make("a");
  s.Make("b");
  // The list was 0, a, b. The name A matches a, which keeps its old spelling but takes the new
  // place and home.
  ASSERT_NE(s.Make("A", 7, 8), core::kNil);
  // The second definition found the first and moved it to the end.
  EXPECT_EQ(s.AllNames(), "0 b a");
  EXPECT_EQ(Get(s.T("a")->x), 7);
  EXPECT_EQ(Get(s.T("a")->homeY), 8);
  // Twenty letters are cut to sixteen when the name is stored, and the lookup below cuts its
  // argument in the same way.
  s.Make("abcdefghijklmnopqrst");
  EXPECT_EQ(s.AllNames(), "0 b a abcdefghijklmnop");
  EXPECT_NE(FindTurtle(s.L, "ABCDEFGHIJKLMNOPxyz"), core::kNil);
  // Fifteen letters that merely begin a stored name do not match it; the cut is no prefix search.
  EXPECT_EQ(FindTurtle(s.L, "abcdefghijklmno"), core::kNil);
  // The lookup counts the place where it stopped.
  core::Node found;
  EXPECT_TRUE(FindTurtleIndexed(s.L, "b", found));
  // The list is now 0, b, a and the long name, so b is found at place 2. A failed search passes
  // all four and ends at 5, one more than the length of the list.
  EXPECT_EQ(TurtleSetOf(s.L).lookupCount, 2);
  EXPECT_FALSE(FindTurtleIndexed(s.L, "zz", found));
  EXPECT_EQ(TurtleSetOf(s.L).lookupCount, 5);
}

TEST(DefineTurtle, AJoinInsideAskIsRefusedBeforeAnythingChanges) {
  TurtleSession s;
  s.Make("a", 1, 1);
  // Setting the level by hand stands for a running ask, so DefineTurtle can be called directly and
  // its result examined.
  TurtleSetOf(s.L).tellLevel = 2;  // as inside an ask
  TurtleDefinition d;
  d.name = "a";
  d.homeX = 50;
  d.join = true;
  EXPECT_EQ(DefineTurtle(s.L, d), core::kNil);
  EXPECT_EQ(s.L.errors.code, kErrInsideAskOrEach);
  // The definition asked for 50, so an x or homeX other than 1 would mean that fields were written
  // before the refusal. No batch may be left open either.
  EXPECT_EQ(Get(s.T("a")->x), 1);
  EXPECT_EQ(Get(s.T("a")->homeX), 1);
  EXPECT_FALSE(BatchOpen(s.L));
  d.name = "new";
  core::ClearErrorState(s.L);
  // A new name is refused as well, and no half-made turtle may remain in the list.
  EXPECT_EQ(DefineTurtle(s.L, d), core::kNil);
  EXPECT_EQ(s.AllNames(), "0 a");
  // Without joining it may be defined inside an ask.
  core::ClearErrorState(s.L);
  d.join = false;
  EXPECT_NE(DefineTurtle(s.L, d), core::kNil);
  EXPECT_EQ(s.AllNames(), "0 a new");
  // The mask is copied first because the test macros take references, which a packed field cannot
  // give.
  const std::uint32_t mask = s.T("new")->tellMask;
  EXPECT_EQ(mask, 0u);
}

TEST(DefineTurtle, JoiningMakesTheTurtleAMemberAtOnce) {
  TurtleSession s;
  ASSERT_EQ(s.ActiveNames(), "0");
  TurtleDefinition d;
  d.name = "a";
  d.join = true;
  ASSERT_NE(DefineTurtle(s.L, d), core::kNil);
  EXPECT_EQ(s.ActiveNames(), "0 a");
  // Redefining the first member moves it to the end of the active list too.
  d.name = "0";
  // The active list was 0, a. Redefining 0 takes it from the front and appends it, so the head of
  // the list must pass to a.
  ASSERT_NE(DefineTurtle(s.L, d), core::kNil);
  EXPECT_EQ(s.ActiveNames(), "a 0");
}

TEST(DefineTurtle, AShapeThatCannotBeHadChangesNothing) {
  TurtleSession s;
  core::Node t = s.Make("a", 3, 3);
  core::Rooted roots(s.L, t);
  const struct {
    const char* source;
    std::uint16_t error;
  } cases[] = {
      {":nothing", 3},          // no such variable
      {":number", 0x0702},      // not a picture
      {"nosuch.lgw", 0x041A},   // a shape file that is not there
  };
  // The variable must exist before the loop; without it the second case would end in the error for
  // a missing variable instead of the one for a wrong value.
  ASSERT_EQ(s.Run("make \"number 5"), 0);
  // Each source is tried twice: on the existing a, whose x must stay 3 and not become 99, and on
  // the unused name b, which must not turn up in the list.
  for (const auto& c : cases) {
    core::ClearErrorState(s.L);
    TurtleDefinition d;
    d.name = "a";
    d.homeX = 99;
    d.shapeSource = c.source;
    EXPECT_EQ(DefineTurtle(s.L, d), core::kNil) << c.source;
    EXPECT_EQ(s.L.errors.code, c.error) << c.source;
    EXPECT_EQ(Get(s.T("a")->x), 3) << c.source;
    d.name = "b";
    core::ClearErrorState(s.L);
    EXPECT_EQ(DefineTurtle(s.L, d), core::kNil) << c.source;
    EXPECT_EQ(s.AllNames(), "0 a") << c.source;
    EXPECT_FALSE(BatchOpen(s.L));
  }
  core::ClearErrorState(s.L);
  core::Node picture = MakePicture(s.L, 2);
  // The picture is rooted before the word is interned, since an allocation may run the collector
  // and only a rooted variable follows a moved node.
  roots.Add(picture);
  core::Node var = core::InternWord(s.L, "pic");
  core::At<core::WordRecord>(s.L, var)->value = picture;
  TurtleDefinition d;
  d.name = "a";
  d.shapeSource = ":pic";
  ASSERT_NE(DefineTurtle(s.L, d), core::kNil);
  // The variable is looked up again by name because var is not rooted and DefineTurtle may have
  // moved its node. The turtle must share the variable's picture, not hold a copy.
  const core::Node shape = s.T("a")->shape, value = core::At<core::WordRecord>(s.L, core::FindWordByName(s.L, "pic"))->value;
  EXPECT_EQ(shape, value);
  d.shapeSource = "emptyimage";
  ASSERT_NE(DefineTurtle(s.L, d), core::kNil);
  EXPECT_EQ(core::Node{s.T("a")->shape}, TurtleSetOf(s.L).emptyImage);
  // Phase 0 goes with the empty image: such a turtle has no image to stamp.
  EXPECT_EQ(s.T("a")->phase, 0);
}

TEST(InstallTurtle, AReplacedTurtleLeavesTheActiveList) {
  TurtleSession s;
  s.Make("a", 1, 0);
  s.Make("b", 2, 0);
  ASSERT_EQ(s.Run("tell [a b]"), 0);
  ASSERT_EQ(s.ActiveNames(), "a b");
  core::Node old = FindTurtle(s.L, "a");
  core::Node fresh = core::kNil;
  // Both variables are rooted before NewTurtle allocates, so old still names the replaced turtle
  // at the end, after it has left the lists.
  core::Rooted roots(s.L, old, fresh);
  fresh = core::NewTurtle(s.L);
  TurtleRecord* r = TurtleAt(s.L, fresh);
  SetTurtleName(r, "A");
  ToReal6(77, r->x);
  r->tellMask = 1;
  r->next = old;  // whatever the reader left there is cleared
  InstallTurtle(s.L, fresh);
  ASSERT_EQ(s.L.errors.code, 0);
  EXPECT_EQ(s.AllNames(), "0 b A");
  // The new turtle stands at the end of the active list, not in the place a had, and its own
  // spelling A is kept, unlike in a redefinition.
  EXPECT_EQ(s.ActiveNames(), "b A");
  // The replaced turtle was the head of the active list, so the head itself must have moved on to
  // b.
  EXPECT_EQ(FirstActiveTurtle(s.L), FindTurtle(s.L, "b"));
  EXPECT_EQ(Get(s.T("a")->x), 77);
  // The old turtle is out of every list.
  EXPECT_EQ(core::Node{TurtleAt(s.L, old)->next}, core::kNil);
  EXPECT_EQ(core::Node{TurtleAt(s.L, old)->nextActive}, core::kNil);
  EXPECT_FALSE(BatchOpen(s.L));
}

TEST(EraseTurtle, DropsTheWindowRegionAndTheColouredShape) {
  TurtleSession s;
  core::Node t = s.Make("a");
  core::Rooted roots(s.L, t);
  TurtleRecord* r = TurtleAt(s.L, t);
  // The window is set as a plain rectangle; the first move, in the ask below, turns it into a
  // region owned by the turtle.
  r->windowKind = kWindowRect;
  r->windowRect = {-5, 5, 5, -5};
  ASSERT_EQ(s.Run("ask \"a [fd 1]"), 0);
  ASSERT_EQ(TurtleAt(s.L, t)->windowKind, kWindowRegion);
  const raster::RegionHandle region{TurtleAt(s.L, t)->windowRegion};
  ASSERT_NE(s.gdi.Get(region), nullptr);
  core::Node shape = MakePicture(s.L, 3);
  // The picture is made in its own statement and the record fetched afterwards, because making it
  // may move the turtle and leave an earlier pointer stale.
  TurtleAt(s.L, t)->shape = shape;
  TurtleAt(s.L, t)->turtleFlags |= kFlagShapeColouring;
  RebuildColouredShape(s.L, t);
  EXPECT_EQ(PhaseCount(s.L, TurtleAt(s.L, t)->colouredShape), 3);
  ASSERT_EQ(s.Run("eraseturtle \"a"), 0);
  EXPECT_EQ(s.gdi.Get(region), nullptr);
  // The record is fetched again through the rooted t, as r dates from before the runs and
  // allocations above.
  r = TurtleAt(s.L, t);
  EXPECT_EQ(r->windowKind, kNoWindow);
  EXPECT_EQ(core::Node{r->shape}, core::kNil);
  EXPECT_EQ(core::Node{r->colouredShape}, core::kNil);
  EXPECT_EQ(s.AllNames(), "0");
}

TEST(RebuildColouredShape, FitsTheCacheToTheShape) {
  TurtleSession s;
  core::Node t = s.Make("a");
  core::Rooted roots(s.L, t);
  core::Node shape = MakePicture(s.L, 2);
  TurtleAt(s.L, t)->shape = shape;
  RebuildColouredShape(s.L, t);
  EXPECT_EQ(core::Node{TurtleAt(s.L, t)->colouredShape}, core::kNil) << "colouring is off";
  TurtleAt(s.L, t)->turtleFlags |= kFlagShapeColouring;
  RebuildColouredShape(s.L, t);
  core::Node cache = TurtleAt(s.L, t)->colouredShape;
  // Rooting the cache lets the later comparison hold even if the collector moves it: equal nodes
  // then mean that the cache was kept, not rebuilt.
  roots.Add(cache);
  ASSERT_EQ(PhaseCount(s.L, cache), 2);
  // A cache of the right size is kept, its bitmaps dropped.
  const raster::BitmapHandle made = s.gdi.CreateCompatibleBitmap(4, 4);
  // A real bitmap is put into the second image so that dropping it can be seen twice, in the
  // image's zeroed field and in the missing GDI object.
  core::At<core::ImageNode>(s.L, PhaseImage(s.L, cache, 1))->bitmap = made.id;
  RebuildColouredShape(s.L, t);
  EXPECT_EQ(core::Node{TurtleAt(s.L, t)->colouredShape}, cache);
  const std::uint16_t dropped = core::At<core::ImageNode>(s.L, PhaseImage(s.L, cache, 1))->bitmap;
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(s.gdi.Get(made), nullptr);
  // A box never has one.
  TurtleAt(s.L, t)->boxByte = 1;
  RebuildColouredShape(s.L, t);
  EXPECT_EQ(core::Node{TurtleAt(s.L, t)->colouredShape}, core::kNil);
}

// The cache is made while other values live on: its allocations cross from
// one region into the next again and again, and the picture that holds the
// images must never be older than they are.
TEST(RebuildColouredShape, ANewCacheNeverRefersToNewerImages) {
  TurtleSession s;
  core::Node t = s.Make("a");
  core::Node kept = core::kNil;
  core::Rooted roots(s.L, t, kept);
  core::Node shape = MakePicture(s.L, 36);
  TurtleAt(s.L, t)->shape = shape;
  for (int i = 0; i < 200; ++i) {
    // Switching the flag off drops the cache, so the second rebuild has to allocate a picture and
    // 36 images anew instead of reusing them.
    TurtleAt(s.L, t)->turtleFlags &= static_cast<std::uint8_t>(~kFlagShapeColouring);
    RebuildColouredShape(s.L, t);
    TurtleAt(s.L, t)->turtleFlags |= kFlagShapeColouring;
    RebuildColouredShape(s.L, t);
    ASSERT_EQ(core::VerifyHeap(s.L), std::nullopt) << "after " << i << " caches";
    // Forty cells stay alive after each round, so the next cache starts at another place in its
    // region and the region's end falls between different allocations.
    for (int j = 0; j < 40; ++j) kept = core::Cons(s.L, core::kNil, kept);
  }
  core::BigClean(s.L);
  EXPECT_EQ(core::VerifyHeap(s.L), std::nullopt);
  EXPECT_EQ(PhaseCount(s.L, TurtleAt(s.L, t)->colouredShape), 36);
}

TEST(TurtleAtPoint, AnswersTheTopmostVisibleTurtle) {
  TurtleSession s;
  s.Make("a", 0, 0, true);
  s.Make("b", 2, 0, true);
  s.Make("c", 4, 0, false);
  core::Node a = FindTurtle(s.L, "a"), b = FindTurtle(s.L, "b"), c = FindTurtle(s.L, "c");
  core::Rooted roots(s.L, a, b, c);
  // The loop goes through pointers to the rooted variables, so after MakePicture each *t names the
  // turtle where it is now.
  for (core::Node* t : {&a, &b, &c}) {
    core::Node shape = MakePicture(s.L, 1);
    TurtleAt(s.L, *t)->shape = shape;
    DrawTurtleImage(s.L, *t);
  }
  // a covers columns 317..321, b 319..323, c 321..325 (hidden).
  EXPECT_EQ(TurtleAtPoint(s.L, 317, 239), a);
  // Both a and b cover column 320; b comes later in the list, is drawn over a and is therefore the
  // answer. Column 324 lies only under the hidden c, and row 300 is below them all.
  EXPECT_EQ(TurtleAtPoint(s.L, 320, 239), b);
  EXPECT_EQ(TurtleAtPoint(s.L, 324, 239), core::kNil);
  EXPECT_EQ(TurtleAtPoint(s.L, 320, 300), core::kNil);
}

}  // namespace
}  // namespace kestrawn::graphics

namespace kestrawn::graphics {
namespace {

TEST(TurtleGetters, ReadTheCurrentTurtleOrAnswerTheDefaults) {
  TurtleSession s;
  // The raw pointer serves only for the writes before the first getter; it must not be used after
  // Run, which may move the turtle.
  TurtleRecord* t = s.T("0");
  ToReal6(-90, t->heading);
  ToReal6(-12.9L, t->x);
  ToReal6(1e30L, t->y);
  t->penColorIndex = 4;
  t->fillColorIndex = kRgbColorIndex;
  t->fillRgb[0] = 1;
  t->fillRgb[1] = 2;
  t->fillRgb[2] = 3;
  // The shape colour 9 shares this byte with the colouring flag, so it is shifted into place and
  // must read back as 9 alone.
  t->turtleFlags |= kFlagShapeColouring | (9 << kShapeColorShift);
  t->patterns = 0x52;
  t->penWidth = 7;
  EXPECT_EQ(CurrentHeading(s.L), 270);
  // A colour index is answered with 0x01000000 added, and an RGB colour without it, red in the
  // lowest byte: 1, 2, 3 gives 0x030201.
  EXPECT_EQ(CurrentPenColor(s.L), 0x01000004u);
  EXPECT_EQ(CurrentFillColor(s.L), 0x030201u);
  EXPECT_EQ(CurrentShapeColor(s.L), 0x01000009u);
  // Positions are cut toward zero, so -12.9 gives -12 and not -13, and a value beyond 32 bits
  // stops at the largest integer.
  EXPECT_EQ(CurrentPosition(s.L).x, -12);
  EXPECT_EQ(CurrentPosition(s.L).y, INT32_MAX);
  // One byte holds both patterns: of 0x52 the upper four bits, 5, are the fill's and the lower
  // four, 2, the pen's.
  EXPECT_EQ(CurrentFillPattern(s.L), 5);
  EXPECT_EQ(CurrentPenPattern(s.L), 2);
  EXPECT_EQ(CurrentPenWidth(s.L), 7);
  // An empty tell leaves no active turtle, so the getters below must answer defaults instead of
  // the values set above.
  ASSERT_EQ(s.Run("tell []"), 0);
  EXPECT_EQ(CurrentHeading(s.L), 0);
  EXPECT_EQ(CurrentPenColor(s.L), 0u);
  EXPECT_EQ(CurrentShapeColor(s.L), 0x01000000u);
  EXPECT_EQ(CurrentPenWidth(s.L), 1);
  std::uint8_t phase = 42;
  EXPECT_EQ(CurrentShape(s.L, phase), core::kNil);
  // Without a turtle the phase argument is not written, so a caller keeps whatever it put there.
  EXPECT_EQ(phase, 42);
  EXPECT_EQ(CurrentFont(s.L).name, "");
  EXPECT_EQ(s.L.errors.code, 0) << "no error is left behind";
}

}  // namespace
}  // namespace kestrawn::graphics
