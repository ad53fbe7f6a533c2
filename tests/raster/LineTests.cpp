// Lines: end points, the tie rule, XOR undo, dash styles, wide pens, polylines and clipping.
#include <gtest/gtest.h>

#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::raster {
namespace {

using testing::CountPixels;
using testing::MakeColor;
using testing::MakeMono;
using testing::Picture;

// The pictures are traced from exact positions. From 0,0 to 4,2 the row at x = 1 is 0.5, a tie
// that goes to row 0, and at x = 3 it is 1.5, which goes to row 1. Drawn back from 4,2 the same
// ties must fall the same way, so only the pixel left out differs.
TEST(Lines, LeaveOutTheLastPixelAndLightTheFirst) {
  struct Case {
    Point from, to;
    // One string for each row; the bitmap is made as tall as this list is long.
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {{0, 0}, {4, 0}, {"####.", ".....", "....."}},
      {{4, 0}, {0, 0}, {".####", ".....", "....."}},
      {{2, 0}, {2, 3}, {"..#..", "..#..", "..#..", }},
      {{0, 0}, {3, 3}, {"#....", ".#...", "..#.."}},
      // x-major lines whose exact position falls between two rows take the
      // upper row, whichever way they are drawn.
      {{0, 0}, {4, 2}, {"##...", "..##.", "....."}},
      {{4, 2}, {0, 0}, {".#...", "..##.", "....#"}},
      // y-major lines take the left column on a tie.
      {{0, 0}, {2, 4}, {"#....", "#....", ".#...", ".#..."}},
  };
  for (const Case& c : cases) {
    auto bitmap = MakeColor(5, static_cast<int>(c.picture.size()));
    DeviceContext dc(bitmap);
    dc.MoveTo(c.from.x, c.from.y);
    dc.LineTo(c.to.x, c.to.y);
    EXPECT_EQ(Picture(*bitmap), c.picture) << c.from.x << "," << c.from.y << " to " << c.to.x
                                           << "," << c.to.y;
    // The position still advances to the end point although its pixel was left out, so that a
    // following LineTo starts by drawing it and a joined path has no hole.
    EXPECT_EQ(dc.CurrentPosition(), c.to);
  }
}

TEST(Lines, DrawnBothWaysCoverTheSameInnerPixels) {
  // The slopes mix x-major lines (16 by 7) with y-major ones (11 by 15) and run left, right, up
  // and down, because the tie rule must not depend on the direction of the steps.
  const Point ends[][2] = {{{1, 2}, {17, 9}}, {{0, 15}, {11, 0}}, {{3, 1}, {8, 18}},
                           {{19, 4}, {0, 5}}, {{2, 2}, {16, 13}}};
  for (const auto& e : ends) {
    auto forward = MakeColor(20, 20), backward = MakeColor(20, 20);
    DeviceContext f(forward), b(backward);
    f.MoveTo(e[0].x, e[0].y);
    f.LineTo(e[1].x, e[1].y);
    b.MoveTo(e[1].x, e[1].y);
    b.LineTo(e[0].x, e[0].y);
    // Each leaves out its own last pixel: add it back to compare.
    f.SetPixel(e[1].x, e[1].y, kBlack);
    b.SetPixel(e[0].x, e[0].y, kBlack);
    EXPECT_EQ(*forward, *backward);
  }
}

// With the one-pixel pen the only pixel of this line is also its last, so nothing is left to draw.
// A wide pen behaves differently, see AWideDotIsARoundDotOfThePenWidth.
TEST(Lines, ZeroLengthDrawsNothing) {
  auto bitmap = MakeColor(4, 4);
  DeviceContext dc(bitmap);
  dc.MoveTo(2, 2);
  dc.LineTo(2, 2);
  EXPECT_EQ(CountPixels(*bitmap, kBlack), 0);
}

TEST(Lines, XorDrawnTwiceLeavesTheImageUnchanged) {
  auto bitmap = MakeColor(16, 16);
  DeviceContext dc(bitmap);
  // Something to draw over.
  dc.SelectBrush(Brush::Solid(Rgb(10, 200, 30)));
  // The block covers only part of the path, so the XOR runs over two different colours.
  dc.PatBlt(3, 3, 9, 7, kPatCopy);
  const ColorBitmap before = *bitmap;
  dc.SetROP2(Rop2::XorPen);
  // The wide widths matter because neighbouring segments overlap at their joints. A pixel hit by
  // two segments is inverted twice in one pass and four times in both, so the image comes back
  // only if each LineTo covers exactly the same pixels each time.
  for (int width : {1, 2, 3, 5}) {
    dc.SelectPen(Pen::Solid(Rgb(200, 100, 50), width));
    const Point path[] = {{1, 1}, {14, 4}, {6, 14}, {6, 2}};
    for (int pass = 0; pass < 2; ++pass) {
      dc.MoveTo(path[0].x, path[0].y);
      for (int i = 1; i < 4; ++i) dc.LineTo(path[i].x, path[i].y);
      if (pass == 0) {
        // Without this check a pen that drew nothing would pass the comparison below.
        EXPECT_NE(*bitmap, before) << "width " << width;
      }
    }
    EXPECT_EQ(*bitmap, before) << "width " << width;
    for (int pass = 0; pass < 2; ++pass) dc.Polyline(path);
    EXPECT_EQ(*bitmap, before) << "polyline width " << width;
  }
}

// Expected values stand in the numeric order of Rop2, which starts at 1, hence the index rop - 1.
// The low bytes 0xCC and 0xF0 bring together all four pairings of a pen bit and a destination bit,
// so no two mixes give the same result. For rop 7 the answer is p ^ d = 0x005A3C.
TEST(Lines, EveryMixCombinesPenAndDestination) {
  const std::uint32_t p = 0x00F0CC, d = 0x00AAF0;
  const std::uint32_t expected[16] = {0,          ~(p | d),  ~p & d,    ~p,
                                      p & ~d,     ~d,        p ^ d,     ~(p & d),
                                      p & d,      ~(p ^ d),  d,         ~p | d,
                                      p,          p | ~d,    p | d,     0xFFFFFF};
  for (int rop = 1; rop <= 16; ++rop) {
    auto bitmap = MakeColor(2, 1, d);
    DeviceContext dc(bitmap);
    dc.SetROP2(static_cast<Rop2>(rop));
    dc.SelectPen(Pen::Solid(p));
    dc.MoveTo(0, 0);
    dc.LineTo(2, 0);
    // The mask drops the top byte that ~ sets: ~p is 0xFFFF0F33, while a pixel holds 0xFF0F33.
    EXPECT_EQ(bitmap->Pixel(0, 0), expected[rop - 1] & 0xFFFFFF) << "rop " << rop;
  }
}

// Runs in pixels, on and off in turn: Dash 18 6, Dot 3 3, DashDot 9 6 3 6, DashDotDot 9 3 3 3 3 3.
// All but Dot repeat after 24 pixels, so a row of 48 shows two full periods and also checks the
// wrap.
TEST(Lines, DashStylesUseTheirFixedRuns) {
  struct Case {
    PenStyle style;
    std::string row;
  };
  const Case cases[] = {
      {PenStyle::Dash, "##################......##################......"},
      {PenStyle::Dot, "###...###...###...###...###...###...###...###..."},
      {PenStyle::DashDot, "#########......###......#########......###......"},
      {PenStyle::DashDotDot, "#########...###...###...#########...###...###..."},
  };
  for (const Case& c : cases) {
    // Starting from blue shows that the gaps are painted with the background colour and not merely
    // skipped.
    auto bitmap = MakeColor(48, 1, Rgb(0, 0, 255));
    DeviceContext dc(bitmap);
    dc.SetBkColor(kWhite);
    dc.SelectPen(Pen{c.style, 1, kBlack});
    dc.MoveTo(0, 0);
    dc.LineTo(48, 0);
    EXPECT_EQ(Picture(*bitmap)[0], c.row) << static_cast<int>(c.style);
  }
}

TEST(Lines, DashGapsAreLeftAloneOnATransparentBackground) {
  auto bitmap = MakeColor(12, 1, Rgb(0, 0, 255));
  DeviceContext dc(bitmap);
  dc.SetBkMode(BkMode::Transparent);
  dc.SelectPen(Pen{PenStyle::Dot, 1, kBlack});
  dc.MoveTo(0, 0);
  dc.LineTo(12, 0);
  EXPECT_EQ(Picture(*bitmap, {{Rgb(0, 0, 255), 'b'}})[0], "###bbb###bbb");
}

// In the first row the second LineTo starts at x = 4 with four pixels of the pattern used, so two
// gap pixels follow before the next dot at 6. In the second row MoveTo goes to the point where the
// pen already stands, and still the pattern starts over with a dot at x = 4.
TEST(Lines, TheDashPatternRunsOnAcrossLineToButRestartsAtMoveTo) {
  auto bitmap = MakeColor(12, 2);
  DeviceContext dc(bitmap);
  dc.SelectPen(Pen{PenStyle::Dot, 1, kBlack});
  dc.MoveTo(0, 0);
  dc.LineTo(4, 0);
  dc.LineTo(12, 0);
  dc.MoveTo(0, 1);
  dc.LineTo(4, 1);
  dc.MoveTo(4, 1);
  dc.LineTo(12, 1);
  EXPECT_EQ(Picture(*bitmap), (std::vector<std::string>{"###...###...", "###.###...##"}));
}

// A dash of 18 pixels from x = 2 would leave a gap at 20 to 25, so the full run proves the style
// is ignored. Unlike a thin line, the wide one also covers its end point, x = 27.
TEST(Lines, WiderStyledPensDrawSolid) {
  auto bitmap = MakeColor(30, 5);
  DeviceContext dc(bitmap);
  dc.SelectPen(Pen{PenStyle::Dash, 3, kBlack});
  dc.MoveTo(2, 2);
  dc.LineTo(27, 2);
  for (int x = 2; x <= 27; ++x)
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(bitmap->Pixel(x, y), kBlack) << x << "," << y;
}

// An even width cannot be centred on a pixel: width 2 takes the row of the line and the one above.
// For width 5 the radius is 2.5, so an offset of 2,1 (distance 2.24) is inside and 2,2 (2.83) is
// outside, which rounds the corners.
TEST(Lines, WidePensCoverTheirWidthWithRoundEnds) {
  struct Case {
    int width;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {2, {"..........", "..######..", "..######..", ".........."}},
      // Radius 1.5: the corners at distance sqrt(2) still count.
      {3, {"..........", "..#####...", "..#####...", "..#####...", ".........."}},
      {5, {"..........", "..#####...", ".#######..", ".#######..", ".#######..", "..#####...",
           ".........."}},
  };
  for (const Case& c : cases) {
    const int h = static_cast<int>(c.picture.size());
    auto bitmap = MakeColor(10, h);
    DeviceContext dc(bitmap);
    dc.SelectPen(Pen::InsideFrame(kBlack, c.width));
    dc.MoveTo(3, h / 2);
    dc.LineTo(c.width == 2 ? 7 : 5, h / 2);
    EXPECT_EQ(Picture(*bitmap), c.picture) << "width " << c.width;
  }
}

TEST(Lines, AWideDotIsARoundDotOfThePenWidth) {
  auto bitmap = MakeColor(9, 9);
  DeviceContext dc(bitmap);
  dc.SelectPen(Pen::Solid(kBlack, 5));
  dc.MoveTo(4, 4);
  dc.LineTo(4, 4);
  EXPECT_EQ(Picture(*bitmap), (std::vector<std::string>{".........", ".........", "...###...",
                                                        "..#####..", "..#####..", "..#####..",
                                                        "...###...", ".........", "........."}));
}

// The pen is reduced to one bit before the mix is applied. The light colour sets its row; the dark
// one becomes 0, and merging 0 into cleared pixels leaves them cleared.
TEST(Lines, ThePenColourBecomesBlackOrWhiteOnMonochrome) {
  auto mask = MakeMono(6, 2);
  DeviceContext dc(mask);
  dc.SelectPen(Pen::Solid(Rgb(250, 240, 200)));
  dc.MoveTo(0, 0);
  dc.LineTo(6, 0);
  dc.SelectPen(Pen::Solid(Rgb(90, 40, 100)));
  dc.SetROP2(Rop2::MergePen);
  dc.MoveTo(0, 1);
  dc.LineTo(6, 1);
  EXPECT_EQ(Picture(*mask), (std::vector<std::string>{"######", "......"}));
}

// Clipping may only drop pixels. Cutting the line at the clip edge and starting the stepping
// afresh from there would round differently and move pixels inside the region.
TEST(Lines, ClippingKeepsThePixelsOfTheUnclippedLine) {
  auto whole = MakeColor(20, 12), clipped = MakeColor(20, 12);
  DeviceContext a(whole), b(clipped);
  const Region clip = Region::FromRect(5, 2, 14, 9);
  b.SelectClipRgn(&clip);
  for (DeviceContext* dc : {&a, &b}) {
    dc->MoveTo(-7, -3);
    dc->LineTo(25, 14);
  }
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(clipped->Pixel(x, y), clip.Contains(x, y) ? whole->Pixel(x, y) : kWhite)
          << x << "," << y;
  // Keeps the comparison from passing on two empty images.
  EXPECT_GT(CountPixels(*clipped, kBlack), 0);
}

// The two ends lie 4000000000 apart, more than a 32-bit int holds, so the differences need wider
// arithmetic. Visiting each pixel of the way would also take billions of steps, for a bitmap of
// ten columns.
TEST(Lines, FarOutsideCoordinatesAreSafeAndQuick) {
  auto bitmap = MakeColor(10, 10);
  DeviceContext dc(bitmap);
  dc.MoveTo(-2000000000, 5);
  dc.LineTo(2000000000, 5);
  dc.SelectPen(Pen::Solid(kBlack, 4));
  dc.MoveTo(5, -2000000000);
  dc.LineTo(5, 2000000000);
  EXPECT_EQ(bitmap->Pixel(0, 5), kBlack);
  EXPECT_EQ(bitmap->Pixel(9, 5), kBlack);
  EXPECT_EQ(bitmap->Pixel(5, 0), kBlack);
}

// The corner at 4,0 is left out by the first segment and drawn by the second, so only the very
// last point, 4,4, stays empty. A single point makes no segment and is refused.
TEST(Lines, PolylineNeitherUsesNorMovesTheCurrentPosition) {
  auto bitmap = MakeColor(6, 6);
  DeviceContext dc(bitmap);
  dc.MoveTo(5, 5);
  const Point pts[] = {{0, 0}, {4, 0}, {4, 4}};
  EXPECT_TRUE(dc.Polyline(pts));
  EXPECT_EQ(dc.CurrentPosition(), (Point{5, 5}));
  EXPECT_EQ(Picture(*bitmap), (std::vector<std::string>{"#####.", "....#.", "....#.", "....#.",
                                                        "......", "......"}));
  EXPECT_FALSE(dc.Polyline(std::span<const Point>(pts, 1)));
}

TEST(Lines, TheNullPenMovesWithoutDrawing) {
  auto bitmap = MakeColor(5, 5);
  DeviceContext dc(bitmap);
  dc.SelectPen(Pen::Null());
  dc.MoveTo(0, 0);
  dc.LineTo(4, 4);
  EXPECT_EQ(CountPixels(*bitmap, kBlack), 0);
  EXPECT_EQ(dc.CurrentPosition(), (Point{4, 4}));
}

}  // namespace
}  // namespace kestrawn::raster
