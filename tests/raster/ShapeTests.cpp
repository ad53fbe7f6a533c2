// Closed figures: rectangle and ellipse boxes, pen and brush parts, and polygon fill rules.
#include <gtest/gtest.h>

#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::raster {
namespace {

using testing::CountPixels;
using testing::InkBounds;
using testing::MakeColor;
using testing::Picture;

// Draws rectangles, ellipses and polygons into small bitmaps and compares the result as rows of
// characters, as ink bounds or as whole bitmaps. A new context draws with a black pen one pixel
// wide, so most tests select only a brush, and grey tells the brush's part from the pen's. The
// pen's part is drawn within the box of a rectangle or ellipse, whose right and bottom edges are
// exclusive. Tests with the null pen show what the fill covers by itself.
constexpr ColorRef kGrey = Rgb(128, 128, 128);
// White and black need no entry, because Picture falls back to '.' and '#' for them.
const std::map<ColorRef, char> kLegend = {{kGrey, 'g'}, {Rgb(255, 0, 0), 'r'}};

TEST(Rectangles, CoverTheBoxWithRightAndBottomExclusive) {
  auto bitmap = MakeColor(8, 7);
  DeviceContext dc(bitmap);
  dc.SelectBrush(Brush::Solid(kGrey));
  // The box spans columns 1 to 6 and rows 1 to 5; the frame takes one pixel on each side and
  // leaves 4 by 3 for the brush.
  dc.Rectangle(1, 1, 7, 6);
  EXPECT_EQ(Picture(*bitmap, kLegend),
            (std::vector<std::string>{"........", ".######.", ".#gggg#.", ".#gggg#.", ".#gggg#.",
                                      ".######.", "........"}));
}

TEST(Rectangles, TakeTheirCornersInAnyOrder) {
  auto a = MakeColor(8, 8), b = MakeColor(8, 8);
  // The temporary context is gone after the statement, but the drawing stays in the shared bitmap.
  DeviceContext(a).Rectangle(1, 2, 6, 7);
  DeviceContext(b).Rectangle(6, 7, 1, 2);
  EXPECT_EQ(*a, *b);
}

TEST(Rectangles, LoseTheLastRowAndColumnWithTheNullPen) {
  auto bitmap = MakeColor(6, 5);
  DeviceContext dc(bitmap);
  dc.SelectPen(Pen::Null());
  dc.SelectBrush(Brush::Solid(kGrey));
  // The box is 4 by 3, yet without a pen only 3 by 2 pixels are filled.
  dc.Rectangle(1, 1, 5, 4);
  EXPECT_EQ(Picture(*bitmap, kLegend),
            (std::vector<std::string>{"......", ".ggg..", ".ggg..", "......", "......"}));
}

TEST(Rectangles, KeepWidePensInsideTheBox) {
  auto bitmap = MakeColor(9, 8);
  DeviceContext dc(bitmap);
  dc.SelectPen(Pen::InsideFrame(kBlack, 2));
  dc.SelectBrush(Brush::Solid(kGrey));
  // A box of 7 by 6 less two pen pixels on each side leaves 3 by 2 for the brush.
  dc.Rectangle(1, 1, 8, 7);
  EXPECT_EQ(Picture(*bitmap, kLegend),
            (std::vector<std::string>{".........", ".#######.", ".#######.", ".##ggg##.",
                                      ".##ggg##.", ".#######.", ".#######.", "........."}));
}

TEST(Rectangles, DrawnWithADottedPenAndNotMixTwiceVanish) {
  auto bitmap = MakeColor(30, 20);
  DeviceContext dc(bitmap);
  // The red line crosses the rectangle's outline, so the second drawing must bring back coloured
  // pixels as well as white ones.
  dc.SelectPen(Pen::Solid(Rgb(255, 0, 0)));
  dc.MoveTo(0, 0);
  dc.LineTo(29, 19);
  // A copy of the pixels, not another pointer, since the drawing below changes the bitmap itself.
  const ColorBitmap before = *bitmap;
  dc.SetROP2(Rop2::Not);
  dc.SelectPen(Pen{PenStyle::Dot, 1, kBlack});
  dc.SelectBrush(Brush::Null());
  dc.Rectangle(3, 2, 25, 17);
  EXPECT_NE(*bitmap, before);
  // The outline goes round once: each corner is touched once.
  EXPECT_EQ(bitmap->Pixel(24, 2), kBlack);
  // White inverted once is black; a corner visited by two sides of the outline would be white
  // again.
  EXPECT_EQ(bitmap->Pixel(3, 16), kBlack);
  dc.Rectangle(3, 2, 25, 17);
  EXPECT_EQ(*bitmap, before);
}

TEST(Ellipses, TouchEverySideOfTheirBoxAndNoMore) {
  // Odd, even, very flat and very tall boxes. The largest reach column 33 and row 63 of the 40 by
  // 70 bitmap, so ink beyond a box would show rather than be cut off.
  for (auto [w, h] : {std::pair{10, 10}, {7, 5}, {12, 3}, {2, 9}, {31, 18}, {31, 2}, {4, 60}}) {
    auto bitmap = MakeColor(40, 70);
    DeviceContext dc(bitmap);
    dc.Ellipse(3, 4, 3 + w, 4 + h);
    EXPECT_EQ(InkBounds(*bitmap), (Rect{3, 4, 3 + w, 4 + h})) << w << "x" << h;
  }
}

TEST(Ellipses, AreSymmetricInBothAxes) {
  for (auto [w, h] : {std::pair{10, 10}, {7, 5}, {12, 3}, {16, 11}}) {
    auto bitmap = MakeColor(w, h);
    DeviceContext dc(bitmap);
    dc.SelectBrush(Brush::Solid(kGrey));
    dc.Ellipse(0, 0, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Column x mirrors to w - 1 - x: with w = 7, column 0 pairs with 6 and column 3 with
        // itself.
        EXPECT_EQ(bitmap->Pixel(x, y), bitmap->Pixel(w - 1 - x, y)) << x << "," << y;
        EXPECT_EQ(bitmap->Pixel(x, y), bitmap->Pixel(x, h - 1 - y)) << x << "," << y;
      }
  }
}

TEST(Ellipses, HaveAThinConnectedOutlineAroundTheBrush) {
  auto bitmap = MakeColor(11, 9);
  DeviceContext dc(bitmap);
  dc.SelectBrush(Brush::Solid(kGrey));
  dc.Ellipse(0, 0, 11, 9);
  EXPECT_EQ(Picture(*bitmap, kLegend),
            (std::vector<std::string>{"...#####...", ".##ggggg##.", ".#ggggggg#.", "#ggggggggg#",
                                      "#ggggggggg#", "#ggggggggg#", ".#ggggggg#.", ".##ggggg##.",
                                      "...#####..."}));
}

TEST(Ellipses, OneWideOrHighFillTheirBox) {
  auto bitmap = MakeColor(6, 6);
  DeviceContext dc(bitmap);
  // A width or height of one leaves no room for a curve, so the figure becomes a straight line
  // through the whole box.
  dc.Ellipse(1, 0, 2, 6);
  dc.Ellipse(2, 4, 6, 5);
  EXPECT_EQ(Picture(*bitmap), (std::vector<std::string>{".#....", ".#....", ".#....", ".#....",
                                                        ".#####", ".#...."}));
}

TEST(Ellipses, ShrinkByOnePixelWithTheNullPen) {
  auto bitmap = MakeColor(12, 12);
  DeviceContext dc(bitmap);
  dc.SelectPen(Pen::Null());
  dc.SelectBrush(Brush::Solid(kBlack));
  dc.Ellipse(1, 1, 11, 11);
  // The box ends at 11, but the ink ends at 10: the null pen costs the last row and column, as
  // with rectangles.
  EXPECT_EQ(InkBounds(*bitmap), (Rect{1, 1, 10, 10}));
}

TEST(Ellipses, KeepWidePensInsideTheBox) {
  auto bitmap = MakeColor(20, 20);
  DeviceContext dc(bitmap);
  dc.SelectPen(Pen::InsideFrame(kBlack, 3));
  dc.SelectBrush(Brush::Solid(kGrey));
  dc.Ellipse(2, 2, 18, 18);
  EXPECT_EQ(InkBounds(*bitmap), (Rect{2, 2, 18, 18}));
  // Along the middle row: three pen pixels at each end, brush between.
  EXPECT_EQ(Picture(*bitmap, kLegend)[10], "..###gggggggggg###..");
}

TEST(Polygons, FillPixelCentresInsideWithLeftAndTopInclusive) {
  auto bitmap = MakeColor(9, 9);
  DeviceContext dc(bitmap);
  dc.SelectPen(Pen::Null());
  dc.SelectBrush(Brush::Solid(kBlack));
  const Point triangle[] = {{0, 0}, {8, 0}, {0, 8}};
  // Pixels on the slanted edge, where x + y = 8, are left out, so row y holds 8 - y pixels and row
  // 8 none.
  dc.Polygon(triangle);
  EXPECT_EQ(Picture(*bitmap), (std::vector<std::string>{"########.", "#######..", "######...",
                                                        "#####....", "####.....", "###......",
                                                        "##.......", "#........", "........."}));
}

TEST(Polygons, TheOutlineCoversTheEdgesTheFillLeavesOut) {
  auto bitmap = MakeColor(7, 6);
  DeviceContext dc(bitmap);
  dc.SelectBrush(Brush::Solid(kGrey));
  const Point square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  // The fill alone would stop at column 4 and row 3; the outline adds column 5 and row 4, giving 5
  // by 4 pixels.
  dc.Polygon(square);
  EXPECT_EQ(Picture(*bitmap, kLegend),
            (std::vector<std::string>{".......", ".#####.", ".#ggg#.", ".#ggg#.", ".#####.",
                                      "......."}));
}

TEST(Polygons, AlternateLeavesTheStarsMiddleOpenAndWindingFillsIt) {
  // Listed so that the edges cross and run twice round the middle. Two is even, so Alternate
  // leaves it open; it is not zero, so Winding fills it. The tips are enclosed once and filled in
  // both modes.
  const Point star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  for (auto [mode, middle] : {std::pair{PolyFillMode::Alternate, kWhite},
                              std::pair{PolyFillMode::Winding, kBlack}}) {
    auto bitmap = MakeColor(21, 21);
    DeviceContext dc(bitmap);
    dc.SelectPen(Pen::Null());
    dc.SelectBrush(Brush::Solid(kBlack));
    dc.SetPolyFillMode(mode);
    dc.Polygon(star);
    EXPECT_EQ(bitmap->Pixel(10, 11), middle);
    EXPECT_EQ(bitmap->Pixel(10, 3), kBlack);   // a point of the star
    EXPECT_EQ(bitmap->Pixel(1, 15), kWhite);   // outside
  }
}

TEST(Polygons, XorDrawnTwiceLeavesTheImageUnchanged) {
  auto bitmap = MakeColor(20, 20, Rgb(30, 60, 90));
  DeviceContext dc(bitmap);
  const ColorBitmap before = *bitmap;
  dc.SetROP2(Rop2::XorPen);
  dc.SelectPen(Pen::Solid(Rgb(255, 0, 0)));
  dc.SelectBrush(Brush::Hatched(HatchStyle::Cross, Rgb(0, 255, 0)));
  const Point shape[] = {{2, 2}, {17, 4}, {9, 18}, {12, 8}};
  dc.Polygon(shape);
  EXPECT_NE(*bitmap, before);
  // XOR undoes itself if both calls touch the same pixels with the same colours, hatch pattern
  // included. Under the red pen, 30 becomes 225 and then 30 again.
  dc.Polygon(shape);
  EXPECT_EQ(*bitmap, before);
}

TEST(Polygons, ATwoPointPolygonIsItsOutline) {
  auto bitmap = MakeColor(6, 3);
  DeviceContext dc(bitmap);
  const Point pts[] = {{1, 1}, {4, 1}};
  EXPECT_TRUE(dc.Polygon(pts));
  EXPECT_EQ(Picture(*bitmap), (std::vector<std::string>{"......", ".####.", "......"}));
  // The span passes only the first point, which is too few for a polygon.
  EXPECT_FALSE(dc.Polygon(std::span<const Point>(pts, 1)));
}

TEST(Polygons, HugeCoordinatesAreClampedWithoutOverflow) {
  auto bitmap = MakeColor(10, 10);
  DeviceContext dc(bitmap);
  dc.SelectBrush(Brush::Solid(kBlack));
  // The sides are 4,000,000,000 long, more than a signed 32-bit integer holds. The square encloses
  // the whole bitmap, so all 100 pixels must be black.
  const Point big[] = {{-2000000000, -2000000000}, {2000000000, -2000000000},
                       {2000000000, 2000000000}, {-2000000000, 2000000000}};
  dc.Polygon(big);
  EXPECT_EQ(CountPixels(*bitmap, kBlack), 100);
}

}  // namespace
}  // namespace kestrawn::raster
