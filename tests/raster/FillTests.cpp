// Fills: the six hatch patterns, FillRect and PatBlt, and flood fill in both modes.
#include <gtest/gtest.h>

#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::raster {
namespace {

using testing::CountPixels;
using testing::MakeColor;
using testing::MakeMono;
using testing::Picture;

// Fills areas through a DeviceContext and checks the pixels: hatched and solid rectangles first,
// then flood fills. The hatch tables serve as expected pictures for the pattern tests, while Ring
// supplies a closed or broken outline for many of the flood tests. Border mode spreads until it
// meets a given colour, and surface mode spreads over pixels of a given colour. Brush, background
// mode and clip region are context state, so they are set before the fill they should affect.
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);
const std::map<ColorRef, char> kLegend = {{kRed, 'r'}, {kBlue, 'b'}};

// The picture is indexed by row, then column, and '#' marks a pixel of the hatch line.
struct HatchCase {
  HatchStyle style;
  std::vector<std::string> picture;
};

// Horizontal lines lie in row 3 and vertical ones in column 4. Cross joins those two, and
// DiagCross joins both diagonals.
const HatchCase kHatches[] = {
    {HatchStyle::Horizontal,
     {"........", "........", "........", "########", "........", "........", "........",
      "........"}},
    {HatchStyle::Vertical,
     {"....#...", "....#...", "....#...", "....#...", "....#...", "....#...", "....#...",
      "....#..."}},
    {HatchStyle::FDiagonal,
     {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.",
      ".......#"}},
    {HatchStyle::BDiagonal,
     {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......",
      "#......."}},
    {HatchStyle::Cross,
     {"....#...", "....#...", "....#...", "########", "....#...", "....#...", "....#...",
      "....#..."}},
    {HatchStyle::DiagCross,
     {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.",
      "#......#"}},
};

TEST(Hatches, EachStyleHasItsEightByEightPattern) {
  for (const HatchCase& c : kHatches) {
    // The blue start exposes gaps: a pixel the opaque fill failed to reach would show as 'b' and
    // not as '.'.
    auto bitmap = MakeColor(8, 8, kBlue);
    DeviceContext dc(bitmap);
    dc.SetBkColor(kWhite);
    dc.FillRect({0, 0, 8, 8}, Brush::Hatched(c.style, kBlack));
    EXPECT_EQ(Picture(*bitmap, kLegend), c.picture) << static_cast<int>(c.style);
  }
}

TEST(Hatches, RepeatFromTheSurfaceOriginWhereverTheFillStarts) {
  for (const HatchCase& c : kHatches) {
    auto bitmap = MakeColor(19, 13);
    DeviceContext dc(bitmap);
    // The fill starts off the 8-pixel grid in both directions. Pixel (3, 5) must match row 5,
    // column 3 of the picture; a pattern anchored to the rectangle would show its row 0, column 0
    // there.
    dc.FillRect({3, 5, 19, 13}, Brush::Hatched(c.style, kBlack));
    for (int y = 5; y < 13; ++y)
      for (int x = 3; x < 19; ++x)
        EXPECT_EQ(bitmap->Pixel(x, y) == kBlack, c.picture[y % 8][x % 8] == '#')
            << static_cast<int>(c.style) << " at " << x << "," << y;
  }
}

TEST(Hatches, GapsKeepTheSurfaceOnATransparentBackground) {
  auto bitmap = MakeColor(8, 8, kBlue);
  DeviceContext dc(bitmap);
  dc.SetBkMode(BkMode::Transparent);
  dc.FillRect({0, 0, 8, 8}, Brush::Hatched(HatchStyle::Cross, kRed));
  EXPECT_EQ(Picture(*bitmap, kLegend),
            (std::vector<std::string>{"bbbbrbbb", "bbbbrbbb", "bbbbrbbb", "rrrrrrrr", "bbbbrbbb",
                                      "bbbbrbbb", "bbbbrbbb", "bbbbrbbb"}));
}

TEST(Hatches, DrawBlackAndWhiteOnMonochrome) {
  auto mask = MakeMono(8, 4, true);
  DeviceContext dc(mask);
  dc.SetBkColor(kWhite);
  // The nearly black hatch colour becomes a 0 bit, and the gaps take the white background as 1
  // bits.
  dc.FillRect({0, 0, 8, 4}, Brush::Hatched(HatchStyle::Vertical, Rgb(20, 20, 20)));
  EXPECT_EQ(Picture(*mask), (std::vector<std::string>{"####.###", "####.###", "####.###",
                                                      "####.###"}));
}

TEST(PatBlt, FillsWithTheSelectedBrushAndTakesNegativeExtents) {
  auto bitmap = MakeColor(6, 4);
  DeviceContext dc(bitmap);
  dc.SelectBrush(Brush::Solid(kRed));
  // Negative extents reach left and up from (5, 3), covering columns 2 to 4 and rows 1 and 2.
  // Column 5 and row 3 are not painted.
  EXPECT_TRUE(dc.PatBlt(5, 3, -3, -2, kPatCopy));
  EXPECT_EQ(Picture(*bitmap, kLegend),
            (std::vector<std::string>{"......", "..rrr.", "..rrr.", "......"}));
  // DSTINVERT ignores the red brush: white becomes black, and the red block becomes (0, 255, 255).
  EXPECT_TRUE(dc.PatBlt(0, 0, 6, 4, kDstInvert));
  EXPECT_EQ(bitmap->Pixel(0, 0), kBlack);
  EXPECT_EQ(bitmap->Pixel(2, 1), Rgb(0, 255, 255));
  EXPECT_TRUE(dc.PatBlt(0, 0, 6, 4, kWhiteness));
  EXPECT_EQ(CountPixels(*bitmap, kWhite), 24);
  EXPECT_FALSE(dc.PatBlt(0, 0, 6, 4, kSrcCopy));  // a source is needed
}

TEST(FillRect, IgnoresTheMixAndLeavesTheSelectedBrush) {
  auto bitmap = MakeColor(4, 1, kBlue);
  DeviceContext dc(bitmap);
  // Were the mix obeyed, red over blue would give magenta; the fill has to store plain red.
  dc.SetROP2(Rop2::XorPen);
  dc.SelectBrush(Brush::Solid(kBlack));
  dc.FillRect({0, 0, 2, 1}, Brush::Solid(kRed));
  EXPECT_EQ(Picture(*bitmap, kLegend)[0], "rrbb");
  EXPECT_EQ(dc.CurrentBrush(), Brush::Solid(kBlack));
}

// A 21 x 21 bitmap with a ring: the outline of a circle in black.
std::shared_ptr<ColorBitmap> Ring(bool withGap = false) {
  auto bitmap = MakeColor(21, 21);
  DeviceContext dc(bitmap);
  // The ellipse would otherwise be filled with the current brush, and there must be open white
  // space inside the outline.
  dc.SelectBrush(Brush::Null());
  // The right and bottom edges are exclusive, so the outline spans 2 to 18 around the centre (10,
  // 10). Its topmost point is (10, 2), the pixel that withGap opens.
  dc.Ellipse(2, 2, 19, 19);
  if (withGap) dc.SetPixel(10, 2, kWhite);
  return bitmap;
}

// Accepts pixels less than 7 from the centre, short of the outline's radius of 8. Pixels close to
// the outline that are neither black nor accepted here go unjudged, so the test does not depend on
// how the circle is rounded.
bool InsideRing(int x, int y) {
  const int dx = x - 10, dy = y - 10;
  return dx * dx + dy * dy < 49;
}

TEST(FloodFill, BorderModeFillsUpToTheBorderColour) {
  auto bitmap = Ring();
  // A copy from before the fill, needed because the context draws into the shared bitmap itself.
  const ColorBitmap before = *bitmap;
  DeviceContext dc(bitmap);
  dc.SelectBrush(Brush::Solid(kRed));
  EXPECT_TRUE(dc.FloodFill(10, 10, kBlack));
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) {
      if (before.Pixel(x, y) == kBlack) {
        EXPECT_EQ(bitmap->Pixel(x, y), kBlack) << x << "," << y;
      } else if (InsideRing(x, y)) {
        EXPECT_EQ(bitmap->Pixel(x, y), kRed) << x << "," << y;
      }
    }
  EXPECT_EQ(bitmap->Pixel(0, 0), kWhite);
  EXPECT_EQ(bitmap->Pixel(20, 10), kWhite);
}

TEST(FloodFill, SurfaceModeFillsTheAreaOfOneColour) {
  auto bitmap = Ring();
  const ColorBitmap before = *bitmap;
  DeviceContext dc(bitmap);
  dc.SelectBrush(Brush::Solid(kRed));
  // The start is outside the ring, so the black outline keeps the fill from reaching the white
  // centre.
  EXPECT_TRUE(dc.ExtFloodFill(0, 0, kWhite, FloodFillType::Surface));
  EXPECT_EQ(bitmap->Pixel(10, 10), kWhite);
  EXPECT_EQ(bitmap->Pixel(0, 20), kRed);
  EXPECT_EQ(CountPixels(*bitmap, kBlack), CountPixels(before, kBlack));
  // Former white pixels must now be white or red, so the sum shows that none took another colour.
  EXPECT_EQ(CountPixels(*bitmap, kWhite) + CountPixels(*bitmap, kRed),
            CountPixels(before, kWhite));
}

TEST(FloodFill, LeaksThroughAGapInTheRing) {
  auto bitmap = Ring(true);
  DeviceContext dc(bitmap);
  dc.SelectBrush(Brush::Solid(kRed));
  EXPECT_TRUE(dc.FloodFill(10, 10, kBlack));
  EXPECT_EQ(bitmap->Pixel(0, 0), kRed);
}

TEST(FloodFill, DoesNotPassDiagonalGaps) {
  auto bitmap = MakeColor(4, 4);
  DeviceContext dc(bitmap);
  dc.SetPixel(1, 0, kBlack);
  dc.SetPixel(0, 1, kBlack);
  dc.SelectBrush(Brush::Solid(kRed));
  // Pixel (0, 0) touches the open area just at the corner (1, 1). The fill spreads through shared
  // edges, so it stops after one pixel.
  EXPECT_TRUE(dc.ExtFloodFill(0, 0, kWhite, FloodFillType::Surface));
  EXPECT_EQ(Picture(*bitmap, kLegend),
            (std::vector<std::string>{"r#..", "#...", "....", "...."}));
}

TEST(FloodFill, FillsAWhole255By255Area) {
  auto bitmap = MakeColor(255, 255);
  DeviceContext dc(bitmap);
  dc.SelectBrush(Brush::Solid(kRed));
  EXPECT_TRUE(dc.ExtFloodFill(127, 127, kWhite, FloodFillType::Surface));
  EXPECT_EQ(CountPixels(*bitmap, kRed), 255 * 255);

  auto framed = MakeColor(257, 257);
  DeviceContext f(framed);
  f.SelectBrush(Brush::Null());
  // The outline takes the outermost rows and columns, 0 and 256, which leaves 255 x 255 pixels
  // inside.
  f.Rectangle(0, 0, 257, 257);
  f.SelectBrush(Brush::Solid(kRed));
  EXPECT_TRUE(f.FloodFill(200, 3, kBlack));
  EXPECT_EQ(CountPixels(*framed, kRed), 255 * 255);
}

TEST(FloodFill, FollowsAWindingCorridorToItsEnd) {
  // Walls every other row with the opening at alternate ends: one corridor
  // that turns 127 times, the worst case for a fixed-size work list.
  auto bitmap = MakeColor(255, 255);
  DeviceContext dc(bitmap);
  for (int y = 1; y < 255; y += 2) {
    // For y = 1 the opening is at column 254, for y = 3 at column 0, and so on. It is cleared
    // after the wall is drawn, since the wall covers the full width.
    const int gap = (y / 2) % 2 == 0 ? 254 : 0;
    dc.MoveTo(0, y);
    dc.LineTo(255, y);
    dc.SetPixel(gap, y, kWhite);
  }
  // Counted before the fill: 128 open rows of 255 pixels and 127 openings make 32,767 pixels to
  // reach.
  const int open = CountPixels(*bitmap, kWhite);
  dc.SelectBrush(Brush::Solid(kRed));
  EXPECT_TRUE(dc.FloodFill(0, 0, kBlack));
  EXPECT_EQ(CountPixels(*bitmap, kRed), open);
}

TEST(FloodFill, EndsWhenTheBrushKeepsTheSurfaceColour) {
  // Both brushes leave filled pixels white, the hatch in its transparent gaps. A fill that
  // recognised finished pixels by their changed colour would visit them forever, so the return
  // itself is what is tested.
  for (const Brush& brush : {Brush::Solid(kWhite), Brush::Hatched(HatchStyle::DiagCross, kRed)}) {
    auto bitmap = Ring();
    DeviceContext dc(bitmap);
    dc.SetBkMode(BkMode::Transparent);
    dc.SelectBrush(brush);
    EXPECT_TRUE(dc.ExtFloodFill(10, 10, kWhite, FloodFillType::Surface));
  }
}

TEST(FloodFill, PaintsTheHatchOverTheArea) {
  auto bitmap = Ring();
  DeviceContext dc(bitmap);
  dc.SetBkMode(BkMode::Transparent);
  dc.SelectBrush(Brush::Hatched(HatchStyle::Horizontal, kRed));
  EXPECT_TRUE(dc.FloodFill(10, 10, kBlack));
  EXPECT_EQ(bitmap->Pixel(10, 11), kRed);   // row 11 is a hatch row (11 % 8 == 3)
  // The start pixel lies in a transparent gap, as 10 % 8 is 2. It stays white, yet the fill still
  // spreads from it to the hatch rows.
  EXPECT_EQ(bitmap->Pixel(10, 10), kWhite);
  EXPECT_EQ(bitmap->Pixel(10, 3), kRed);     // and so is row 3
  EXPECT_EQ(bitmap->Pixel(1, 11), kWhite);  // outside the ring
}

TEST(FloodFill, RefusesAStartOnTheBorderOrOffTheSurface) {
  auto bitmap = Ring();
  DeviceContext dc(bitmap);
  dc.SelectBrush(Brush::Solid(kRed));
  EXPECT_FALSE(dc.FloodFill(10, 2, kBlack));
  // Surface mode needs the start pixel to have the given colour, and the centre is white, not
  // black.
  EXPECT_FALSE(dc.ExtFloodFill(10, 10, kBlack, FloodFillType::Surface));
  EXPECT_FALSE(dc.FloodFill(-1, 5, kBlack));
  const Region clip = Region::FromRect(0, 0, 5, 5);
  dc.SelectClipRgn(&clip);
  // The centre is on the bitmap but outside the clip region, which also counts as a refused start.
  EXPECT_FALSE(dc.FloodFill(10, 10, kBlack));
  EXPECT_EQ(CountPixels(*bitmap, kRed), 0);
}

TEST(FloodFill, StaysInsideTheClipRegion) {
  auto bitmap = MakeColor(10, 10);
  DeviceContext dc(bitmap);
  // The region is an L, so the fill from (1, 1) has to go down the left arm before it can turn
  // right along the bottom.
  const Region clip = Region::Combine(Region::FromRect(0, 0, 4, 10), Region::FromRect(0, 6, 10, 10),
                                      CombineMode::Or);
  dc.SelectClipRgn(&clip);
  dc.SelectBrush(Brush::Solid(kRed));
  EXPECT_TRUE(dc.ExtFloodFill(1, 1, kWhite, FloodFillType::Surface));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(bitmap->Pixel(x, y), clip.Contains(x, y) ? kRed : kWhite) << x << "," << y;
}

TEST(FloodFill, WorksOnMonochrome) {
  auto mask = MakeMono(6, 3);
  DeviceContext dc(mask);
  dc.SetPixel(3, 0, kWhite);
  dc.SetPixel(3, 1, kWhite);
  dc.SetPixel(3, 2, kWhite);
  // Brush and border share one colour here, so painted pixels look like the border. The area must
  // still be filled to the end: columns 0 to 2 turn white, while 4 and 5 stay black behind the
  // white column.
  dc.SelectBrush(Brush::Solid(kWhite));
  EXPECT_TRUE(dc.FloodFill(0, 0, kWhite));
  EXPECT_EQ(Picture(*mask), (std::vector<std::string>{"####..", "####..", "####.."}));
}

}  // namespace
}  // namespace kestrawn::raster
