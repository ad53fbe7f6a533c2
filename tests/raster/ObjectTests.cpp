// Drawing objects: handle tables, the budget, guarded creation with one collection, and the resource check.
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::raster {
namespace {

// A default handle counts as null and is treated like a deleted one: Get answers nullptr and
// Delete answers false.
TEST(HandleTables, RefuseIdsWhoseObjectIsGone) {
  GdiObjects objects;
  const PenHandle pen = objects.CreatePen(PenStyle::Dash, 1, Rgb(1, 2, 3));
  ASSERT_TRUE(pen);
  EXPECT_EQ(*objects.Get(pen), (Pen{PenStyle::Dash, 1, Rgb(1, 2, 3)}));
  EXPECT_TRUE(objects.Delete(pen));
  EXPECT_EQ(objects.Get(pen), nullptr);
  EXPECT_FALSE(objects.Delete(pen));
  EXPECT_EQ(objects.Get(PenHandle{}), nullptr);
  EXPECT_FALSE(objects.Delete(BitmapHandle{}));
}

// Each bitmap is deleted before the next is made, so a table that took the lowest free id would
// answer the same one every time. A thousand different ids show that fresh ids are used up first,
// which keeps a stale handle from soon naming a new object.
TEST(HandleTables, DoNotHandOutAFreedIdAgainSoon) {
  GdiObjects objects;
  const BitmapHandle first = objects.CreateCompatibleBitmap(1, 1);
  objects.Delete(first);
  std::set<std::uint16_t> seen;
  for (int i = 0; i < 1000; ++i) {
    const BitmapHandle h = objects.CreateCompatibleBitmap(1, 1);
    ASSERT_TRUE(h);
    EXPECT_NE(h.id, first.id);
    seen.insert(h.id);
    objects.Delete(h);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

// Ids run from 1 to 65535, with 0 kept as the answer for failure. The budget is larger than that,
// so it is the table that fills up and not the budget. Freed ids come back in the order of their
// release: 900 before 7, although 7 is lower.
TEST(HandleTables, ReuseTheOldestFreedIdOnceAllIdsWereUsed) {
  ResourceBudget budget(70000);
  HandleTable<int> table;
  for (int i = 1; i <= 65535; ++i) ASSERT_EQ(table.Insert(std::make_shared<int>(i), budget.Acquire()), i);
  EXPECT_EQ(table.Insert(std::make_shared<int>(0), budget.Acquire()), 0);  // all in use
  table.Erase(900);
  table.Erase(7);
  EXPECT_EQ(table.Insert(std::make_shared<int>(1), budget.Acquire()), 900);
  EXPECT_EQ(table.Insert(std::make_shared<int>(2), budget.Acquire()), 7);
  EXPECT_EQ(*table.Find(7), 2);
  // The refused insert must give its ticket back. With 65535 inserted, two erased and two inserted
  // again, a kept ticket would make this 65536.
  EXPECT_EQ(budget.InUse(), 65535);
}

TEST(HandleTables, KeepEachKindApart) {
  GdiObjects objects;
  const BitmapHandle bitmap = objects.CreateCompatibleBitmap(2, 2);
  const MaskHandle mask = objects.CreateBitmap(2, 2);
  ASSERT_TRUE(bitmap && mask);
  EXPECT_EQ(bitmap.id, mask.id);  // separate id spaces
  objects.Delete(bitmap);
  EXPECT_NE(objects.Get(mask), nullptr);
  EXPECT_EQ(objects.ObjectCount(), 1u);
}

// The context shares ownership of the bitmap that Get returned. Delete only drops the table's
// share and the id, so drawing goes on.
TEST(HandleTables, AnObjectStaysAliveWhileAContextHasItSelected) {
  GdiObjects objects;
  const BitmapHandle h = objects.CreateCompatibleBitmap(4, 4);
  DeviceContext dc(objects.Get(h));
  objects.Delete(h);
  EXPECT_EQ(dc.SetPixel(1, 1, kWhite), kWhite);
}

TEST(Creation, RefusesBadArguments) {
  GdiObjects objects;
  EXPECT_FALSE(objects.CreateCompatibleBitmap(-1, 5));
  EXPECT_FALSE(objects.CreateCompatibleBitmap(40000, 5));
  // A row of 16 pixels takes 2 bytes, so two rows need 4.
  EXPECT_FALSE(objects.CreateBitmap(16, 2, std::vector<std::uint8_t>(3)));  // needs 4 bytes
  EXPECT_FALSE(objects.CreatePen(static_cast<PenStyle>(9), 1, 0));
  EXPECT_FALSE(objects.CreateHatchBrush(static_cast<HatchStyle>(6), 0));
  // The mask is 2 by 2 and the colour image 3 by 2; an icon needs both of one size.
  EXPECT_FALSE(objects.CreateIcon(*MonoBitmap::Create(2, 2), *ColorBitmap::Create(3, 2)));
  // Refused calls must not hold on to any of the budget.
  EXPECT_EQ(objects.Budget().InUse(), 0);
}

// The highest bit is the leftmost pixel and each row is filled up to 16 bits. In the first row
// 0x81 sets pixels 0 and 7; the ninth pixel is the top bit of the next byte, which 0x40 leaves
// clear. PackedBits writes padding as zero, so that byte comes back as 0x00.
TEST(Creation, MakesMasksFromPackedRows) {
  GdiObjects objects;
  // Two rows of 16 bits; the 0x40 lies in the padding beyond the 9 pixels.
  const std::vector<std::uint8_t> bits = {0x81, 0x40, 0x01, 0x80};
  const MaskHandle h = objects.CreateBitmap(9, 2, bits);
  ASSERT_TRUE(h);
  EXPECT_EQ(testing::Picture(*objects.Get(h)), (std::vector<std::string>{"#......#.", ".......##"}));
  EXPECT_EQ(objects.Get(h)->PackedBits(), (std::vector<std::uint8_t>{0x81, 0x00, 0x01, 0x80}));
}

TEST(Budget, FailsCreationWhenUsedUpAndRecoversOnDelete) {
  GdiObjects objects(3);
  const BrushHandle a = objects.CreateSolidBrush(0), b = objects.CreateSolidBrush(0);
  // A memory context takes a unit of the budget like any handle, but gives it back when its owning
  // pointer is reset.
  MemoryDc dc = objects.CreateCompatibleDC();
  ASSERT_TRUE(a && b && dc);
  EXPECT_EQ(objects.Budget().InUse(), 3);
  EXPECT_FALSE(objects.CreateSolidBrush(0));
  dc.reset();
  // The handle is dropped but the brush stays in its table, since handles own nothing. The budget
  // is therefore full again for the region below.
  EXPECT_TRUE(objects.CreateSolidBrush(0));
  EXPECT_FALSE(objects.CreateRectRgn(0, 0, 1, 1));
  objects.Delete(a);
  EXPECT_TRUE(objects.CreateRectRgn(0, 0, 1, 1));
}

// The count is shared by all kinds of object: the bitmap uses up the first failure and the pen the
// second, with plenty of budget free.
TEST(Budget, ScheduledFailuresComeFirst) {
  GdiObjects objects;
  objects.Budget().FailNextCreations(2);
  EXPECT_FALSE(objects.CreateCompatibleBitmap(1, 1));
  EXPECT_FALSE(objects.CreatePen(PenStyle::Solid, 1, 0));
  EXPECT_TRUE(objects.CreateCompatibleBitmap(1, 1));
}

// The share is rounded down: 9 of 200 is 4.5 percent and answers 4. A ticket returns its unit when
// destroyed, so shrinking the vector to 100 is enough to free 91.
TEST(Budget, AnswersTheFreeShare) {
  ResourceBudget budget(200);
  std::vector<ResourceBudget::Ticket> held;
  for (int i = 0; i < 191; ++i) held.push_back(budget.Acquire());
  EXPECT_EQ(budget.FreePercent(), 4);  // 9 of 200 free
  held.resize(100);
  EXPECT_EQ(budget.FreePercent(), 50);
  budget.SetQueriesFail(true);
  EXPECT_EQ(budget.FreePercent(), std::nullopt);
}

// A guard whose collection is counted, over objects whose next creations can
// be made to fail.
struct Guarded {
  GdiObjects objects;
  int collections = 0;
  GuardedGdi gdi{objects, [this] { ++collections; }};
};

TEST(GuardedCreation, ASuccessCollectsNothing) {
  Guarded g;
  EXPECT_TRUE(g.gdi.GuardedCreatePen(PenStyle::Solid, 1, 0));
  EXPECT_EQ(g.collections, 0);
  EXPECT_TRUE(g.gdi.LastCreateSucceeded());
}

// The first attempt uses up the scheduled failure, the collection runs, and the second attempt
// finds nothing in its way.
TEST(GuardedCreation, AFailureCollectsOnceAndRetriesOnce) {
  Guarded g;
  g.objects.Budget().FailNextCreations(1);
  const BitmapHandle h = g.gdi.GuardedCreateCompatibleBitmap(8, 8);
  EXPECT_TRUE(h);
  EXPECT_NE(g.objects.Get(h), nullptr);
  EXPECT_EQ(g.collections, 1);
  // The retry succeeded, but only with help: the next failure is answered
  // at once, without a collection.
  EXPECT_FALSE(g.gdi.LastCreateSucceeded());
  g.objects.Budget().FailNextCreations(1);
  EXPECT_FALSE(g.gdi.GuardedCreateCompatibleBitmap(8, 8));
  EXPECT_EQ(g.collections, 1);
}

TEST(GuardedCreation, TwoFailuresInARowCostOneCollection) {
  Guarded g;
  g.objects.Budget().FailNextCreations(2);
  EXPECT_FALSE(g.gdi.GuardedCreateSolidBrush(0));
  EXPECT_EQ(g.collections, 1);
  // The collection is now disarmed, so each call makes a single attempt. The two failures
  // therefore last for two calls, where before they were used up by one.
  g.objects.Budget().FailNextCreations(2);
  EXPECT_FALSE(g.gdi.GuardedCreateSolidBrush(0));
  EXPECT_FALSE(g.gdi.GuardedCreateSolidBrush(0));
  EXPECT_EQ(g.collections, 1);
  // A success on its own arms the collection again.
  EXPECT_TRUE(g.gdi.GuardedCreateSolidBrush(0));
  EXPECT_TRUE(g.gdi.LastCreateSucceeded());
  g.objects.Budget().FailNextCreations(1);
  EXPECT_TRUE(g.gdi.GuardedCreateSolidBrush(0));
  EXPECT_EQ(g.collections, 2);
}

// Here the failure comes from a budget that is really full. The four deletions in the callback
// have to take effect before the retry, which then leaves the mask as the only object.
TEST(GuardedCreation, TheCollectionCanMakeRoomForTheRetry) {
  GdiObjects objects(4);
  std::vector<BitmapHandle> garbage;
  for (int i = 0; i < 4; ++i) garbage.push_back(objects.CreateCompatibleBitmap(2, 2));
  int collections = 0;
  GuardedGdi gdi(objects, [&] {
    ++collections;
    for (BitmapHandle h : garbage) objects.Delete(h);
    garbage.clear();
  });
  const MaskHandle mask = gdi.GuardedCreateBitmap(16, 16);
  EXPECT_TRUE(mask);
  EXPECT_EQ(collections, 1);
  EXPECT_EQ(objects.Budget().InUse(), 1);
}

// Each creator is called three times: a plain success, a failure that is collected for and
// retried, and a failure that is refused at once because the retry left the collection disarmed. A
// creator that bypassed the guard would fail on the second call.
TEST(GuardedCreation, EveryCreatorFollowsTheRule) {
  const DibInfo dib{2, 2, 24, {}};
  // Two rows of 2 pixels at 24 bits: 6 bytes, filled up to 8 by the DIB rule of 4-byte rows, make
  // 16.
  const std::vector<std::uint8_t> rows(16, 0);
  // A cursor plane of 32 by 16 at one bit per pixel: 4 bytes times 16 rows.
  const std::vector<std::uint8_t> plane(64, 0);
  // The creators capture this by reference, because the table is built before the objects that
  // will own the bitmap exist.
  BitmapHandle target;  // what SetDIBits writes into, made afresh for each case
  const std::pair<const char*, std::function<bool(GuardedGdi&, GdiObjects&)>> creators[] = {
      {"CompatibleBitmap", [](GuardedGdi& g, GdiObjects&) {
         return bool(g.GuardedCreateCompatibleBitmap(4, 4)); }},
      {"Bitmap", [](GuardedGdi& g, GdiObjects&) { return bool(g.GuardedCreateBitmap(4, 4)); }},
      {"DIBitmap", [&](GuardedGdi& g, GdiObjects&) {
         return bool(g.GuardedCreateDIBitmap(dib, rows.data())); }},
      {"SetDIBits", [&](GuardedGdi& g, GdiObjects&) {
         // This one answers the number of rows written instead of a handle, yet it meets the
         // scheduled failures like the others.
         return g.GuardedSetDIBits(target, 0, 2, rows.data(), dib) == 2; }},
      {"CompatibleDC", [](GuardedGdi& g, GdiObjects&) {
         return g.GuardedCreateCompatibleDC() != nullptr; }},
      {"Pen", [](GuardedGdi& g, GdiObjects&) {
         return bool(g.GuardedCreatePen(PenStyle::Solid, 2, 0)); }},
      {"SolidBrush", [](GuardedGdi& g, GdiObjects&) {
         return bool(g.GuardedCreateSolidBrush(0)); }},
      {"HatchBrush", [](GuardedGdi& g, GdiObjects&) {
         return bool(g.GuardedCreateHatchBrush(HatchStyle::Cross, 0)); }},
      {"Palette", [](GuardedGdi& g, GdiObjects&) {
         return bool(g.GuardedCreatePalette(Palette::Default())); }},
      {"Cursor", [&](GuardedGdi& g, GdiObjects&) {
         return bool(g.GuardedCreateCursor(0, 0, 32, 16, plane, plane)); }},
      {"Icon", [](GuardedGdi& g, GdiObjects&) {
         return bool(g.GuardedCreateIcon(*MonoBitmap::Create(4, 4), *ColorBitmap::Create(4, 4))); }},
      {"RectRgn", [](GuardedGdi& g, GdiObjects&) {
         return bool(g.GuardedCreateRectRgn(0, 0, 3, 3)); }},
  };
  for (const auto& [name, create] : creators) {
    Guarded g;
    // Made directly on the objects, so the guard's state is still untouched when the first case
    // call runs.
    target = g.objects.CreateCompatibleBitmap(2, 2);
    EXPECT_TRUE(create(g.gdi, g.objects)) << name;
    g.objects.Budget().FailNextCreations(1);
    EXPECT_TRUE(create(g.gdi, g.objects)) << name;
    EXPECT_EQ(g.collections, 1) << name;
    g.objects.Budget().FailNextCreations(1);
    EXPECT_FALSE(create(g.gdi, g.objects)) << name;
    EXPECT_EQ(g.collections, 1) << name;
  }
}

// Low means 5 percent free or less. With 95 of 100 used the first query is low; freeing 10 raises
// it to 15 percent and the second query decides. A query that fails counts as low both times, even
// with nothing in use.
TEST(ResourcesLow, AsksAgainAfterACollection) {
  struct Case {
    const char* name;
    int used;         // of 100 before the check
    int freedByClean; // what the collection gives back
    bool queriesFail;
    bool low;
    int collections;
  };
  const Case cases[] = {
      {"plenty free", 50, 0, false, false, 0},
      {"6% free", 94, 0, false, false, 0},
      {"5% free, the collection frees enough", 95, 10, false, false, 1},
      {"5% free, the collection frees too little", 95, 0, false, true, 1},
      {"the query fails", 0, 0, true, true, 1},
  };
  for (const Case& c : cases) {
    GdiObjects objects(100);
    std::vector<RegionHandle> held;
    for (int i = 0; i < c.used; ++i) held.push_back(objects.CreateRectRgn(0, 0, 1, 1));
    objects.Budget().SetQueriesFail(c.queriesFail);
    int collections = 0;
    GuardedGdi gdi(objects, [&] {
      ++collections;
      for (int i = 0; i < c.freedByClean; ++i) objects.Delete(held[i]);
    });
    EXPECT_EQ(gdi.ResourcesLow(), c.low) << c.name;
    EXPECT_EQ(collections, c.collections) << c.name;
  }
}

// This program makes no QGuiApplication, as the console program makes none
// before it needs one.
TEST(Fonts, NeedAGuiApplication) {
  // The check concerns the whole process: a test in the same program that made the application
  // earlier would break this one. Without it, fonts come back null, drawing answers false and the
  // extent is empty.
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  FontLibrary fonts;
  EXPECT_FALSE(fonts.CreateFont(LogFont{}));
  EXPECT_TRUE(fonts.Stock(StockFont::System).IsNull());
  GdiObjects objects;
  EXPECT_FALSE(objects.CreateFont(LogFont{}));
  MemoryDc dc = objects.CreateCompatibleDC();
  dc->SelectBitmap(objects.Get(objects.CreateCompatibleBitmap(4, 4)));
  EXPECT_FALSE(dc->TextOut(0, 0, "text"));
  EXPECT_EQ(dc->GetTextExtent("text"), Size{});
}

// With no callback the low answer stands after the collection step is passed over, so a null
// collection must never be called.
TEST(ResourcesLow, WorksWithoutACollection) {
  GdiObjects objects(10);
  GuardedGdi gdi(objects, nullptr);
  EXPECT_FALSE(gdi.ResourcesLow());
  objects.Budget().SetQueriesFail(true);
  EXPECT_TRUE(gdi.ResourcesLow());
}

}  // namespace
}  // namespace kestrawn::raster
