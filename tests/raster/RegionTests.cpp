// Regions: creation, combination, offset, and selection as a device context's clip.
#include <functional>

#include <gtest/gtest.h>

#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::raster {
namespace {

using testing::CountPixels;
using testing::MakeColor;

// Treats a region as a set of pixels: builds it from rectangles, combines or shifts it, and asks
// which pixels it holds. The ClipRegions tests then select such a region into a device context,
// draw into a small bitmap and read the pixels back. They share no state, since each builds its
// own regions, bitmaps and contexts. Rectangles include their left and top edges but not their
// right and bottom ones, so one without width is a Null region.
TEST(Regions, FromARectangleInAnyCornerOrder) {
  const Region r = Region::FromRect(8, 9, 2, 3);
  EXPECT_EQ(r.Kind(), RegionKind::Simple);
  EXPECT_EQ(r.Bounds(), (Rect{2, 3, 8, 9}));
  EXPECT_TRUE(r.Contains(2, 3));
  EXPECT_FALSE(r.Contains(8, 5));  // right edge exclusive
  EXPECT_EQ(Region::FromRect(4, 4, 4, 9).Kind(), RegionKind::Null);
}

// The scan from -1 to 9 takes in a margin around both rectangles, so stray pixels outside them are
// caught too. Pixel (4,3), for instance, lies in both: And, Or and Copy must hold it, Xor and Diff
// must not.
TEST(Regions, CombineByEveryModePixelForPixel) {
  const Region a = Region::FromRect(0, 0, 6, 5);
  const Region b = Region::FromRect(3, 2, 9, 8);
  const std::pair<CombineMode, std::function<bool(bool, bool)>> modes[] = {
      {CombineMode::And, [](bool p, bool q) { return p && q; }},
      {CombineMode::Or, [](bool p, bool q) { return p || q; }},
      {CombineMode::Xor, [](bool p, bool q) { return p != q; }},
      {CombineMode::Diff, [](bool p, bool q) { return p && !q; }},
      {CombineMode::Copy, [](bool p, bool) { return p; }},
  };
  for (const auto& [mode, rule] : modes) {
    Region r;
    const RegionKind kind = CombineRgn(r, a, b, mode);
    EXPECT_EQ(kind, r.Kind());
    for (int y = -1; y < 10; ++y)
      for (int x = -1; x < 10; ++x)
        EXPECT_EQ(r.Contains(x, y), rule(a.Contains(x, y), b.Contains(x, y)))
            << static_cast<int>(mode) << " at " << x << "," << y;
  }
}

TEST(Regions, CoveringTheSamePixelsMeansEqual) {
  const Region left = Region::FromRect(0, 0, 5, 10), right = Region::FromRect(5, 0, 10, 10);
  const Region joined = Region::Combine(left, right, CombineMode::Or);
  EXPECT_EQ(joined, Region::FromRect(0, 0, 10, 10));
  EXPECT_EQ(joined.Kind(), RegionKind::Simple);
  const Region top = Region::FromRect(0, 0, 10, 4), bottom = Region::FromRect(0, 4, 10, 10);
  // Split at y = 4 instead of x = 5, and joined in the other order: equality must not depend on
  // how the area was put together.
  EXPECT_EQ(Region::Combine(bottom, top, CombineMode::Or), joined);
  EXPECT_EQ(Region::Combine(joined, joined, CombineMode::Diff).Kind(), RegionKind::Null);
}

TEST(Regions, AnLShapeIsComplex) {
  const Region l = Region::Combine(Region::FromRect(0, 0, 2, 6), Region::FromRect(0, 4, 6, 6),
                                   CombineMode::Or);
  EXPECT_EQ(l.Kind(), RegionKind::Complex);
  EXPECT_EQ(l.Bounds(), (Rect{0, 0, 6, 6}));
  EXPECT_TRUE(l.Intersects({4, 5, 5, 6}));
  // This rectangle lies within the bounds but in the notch of the L, so an answer taken from
  // Bounds() alone would be wrong.
  EXPECT_FALSE(l.Intersects({3, 0, 6, 3}));
}

TEST(Regions, OffsetMovesEveryPixel) {
  Region r = Region::Combine(Region::FromRect(0, 0, 2, 2), Region::FromRect(4, 4, 6, 6),
                             CombineMode::Or);
  r.Offset(-3, 10);
  EXPECT_TRUE(r.Contains(-3, 10));
  // Comes from (5,5), the last pixel of the second square: 5 - 3 = 2 and 5 + 10 = 15.
  EXPECT_TRUE(r.Contains(2, 15));
  EXPECT_FALSE(r.Contains(0, 0));
}

TEST(ClipRegions, SelectingCopiesTheRegion) {
  auto bitmap = MakeColor(6, 6);
  DeviceContext dc(bitmap);
  Region clip = Region::FromRect(1, 1, 3, 3);
  EXPECT_EQ(dc.SelectClipRgn(&clip), RegionKind::Simple);
  clip.Offset(2, 2);  // changes nothing in the context
  dc.SelectBrush(Brush::Solid(kBlack));
  dc.PatBlt(0, 0, 6, 6, kPatCopy);
  EXPECT_EQ(CountPixels(*bitmap, kBlack), 4);
  // The count alone would not prove the copy: the shifted region, (3,3) to (5,5), also has four
  // pixels.
  EXPECT_EQ(bitmap->Pixel(1, 1), kBlack);
  EXPECT_EQ(dc.GetClipBox(), (Rect{1, 1, 3, 3}));
  EXPECT_TRUE(dc.PtVisible(2, 2));
  EXPECT_FALSE(dc.PtVisible(3, 3));
}

TEST(ClipRegions, RemovingTheRegionClipsToTheBitmapAgain) {
  auto bitmap = MakeColor(5, 4);
  DeviceContext dc(bitmap);
  const Region clip = Region::FromRect(-10, -10, 2, 2);
  dc.SelectClipRgn(&clip);
  EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 2, 2}));
  dc.SelectClipRgn(nullptr);
  EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 5, 4}));
  dc.SelectBrush(Brush::Solid(kBlack));
  dc.Rectangle(-5, -5, 50, 50);
  EXPECT_EQ(CountPixels(*bitmap, kBlack), 20);
}

TEST(ClipRegions, ClipEveryKindOfDrawing) {
  const Region clip = Region::Combine(Region::FromRect(0, 0, 8, 3), Region::FromRect(0, 5, 8, 8),
                                      CombineMode::Or);
  std::vector<std::function<void(DeviceContext&)>> draws = {
      [](DeviceContext& dc) { dc.MoveTo(0, 0), dc.LineTo(8, 8); },
      [](DeviceContext& dc) { dc.Rectangle(0, 0, 8, 8); },
      [](DeviceContext& dc) { dc.Ellipse(0, 0, 8, 8); },
      [](DeviceContext& dc) {
        const Point pts[] = {{0, 0}, {7, 0}, {3, 7}};
        dc.Polygon(pts);
      },
      [](DeviceContext& dc) { dc.PatBlt(0, 0, 8, 8, kBlackness); },
      [](DeviceContext& dc) { dc.ExtFloodFill(0, 0, kWhite, FloodFillType::Surface); },
      [](DeviceContext& dc) {
        dc.SelectPen(Pen::Solid(kBlack, 3));
        dc.MoveTo(4, 0), dc.LineTo(4, 8);
      },
  };
  // A fresh bitmap and context for each drawing keep ink and selected pens from reaching the next
  // one.
  for (std::size_t i = 0; i < draws.size(); ++i) {
    auto bitmap = MakeColor(8, 8);
    DeviceContext dc(bitmap);
    dc.SelectBrush(Brush::Solid(kBlack));
    dc.SelectClipRgn(&clip);
    draws[i](dc);
    int inside = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        if (!clip.Contains(x, y)) {
          EXPECT_EQ(bitmap->Pixel(x, y), kWhite) << i;
        }
        // Counts black pixels within the clip, so a call that draws nothing cannot pass.
        inside += bitmap->Pixel(x, y) == kBlack;
      }
    EXPECT_GT(inside, 0) << i;
  }
}

}  // namespace
}  // namespace kestrawn::raster
