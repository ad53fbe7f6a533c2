// Blits: ternary raster operations, colour and monochrome conversions, overlaps, clipping and stretching.
#include <functional>

#include <gtest/gtest.h>

#include "platform/raster/RasterOp.h"
#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::raster {
namespace {

using testing::MakeColor;
using testing::MakeMono;
using testing::Picture;

// Draws small bitmaps onto one another through DeviceContext and compares the result with a
// picture of one character per pixel. Source and destination are shared bitmaps wrapped in
// contexts, so a test can set up pixels directly, blit, and then read the same bitmap. In pictures
// of colour bitmaps '#' is black and '.' is white, with kLegend naming the other colours; in
// pictures of monochrome ones '#' is a 1 bit. The later tests cover single pixels, palette colours
// and contexts without a bitmap.
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kGreen = Rgb(0, 255, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);
const std::map<ColorRef, char> kLegend = {{kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}};

TEST(BitBlt, EachOperationCombinesPatternSourceAndDestination) {
  // The three values differ in their bit patterns, so swapped operands show up in the result.
  // MERGECOPY, for example, must give 0x0F33AA & 0x3355F0 = 0x0311A0.
  const std::uint32_t p = 0x0F33AA, s = 0x3355F0, d = 0x55F00F;
  struct Case {
    const char* name;
    std::uint32_t rop;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"SRCCOPY", kSrcCopy, s},        {"SRCAND", kSrcAnd, s & d},
      {"SRCINVERT", kSrcInvert, s ^ d}, {"SRCPAINT", kSrcPaint, s | d},
      {"NOTSRCCOPY", kNotSrcCopy, ~s}, {"DSna", kDSna, d & ~s},
      {"PATCOPY", kPatCopy, p},        {"WHITENESS", kWhiteness, 0xFFFFFF},
      {"BLACKNESS", kBlackness, 0},    {"DSTINVERT", kDstInvert, ~d},
      {"SRCERASE", kSrcErase, s & ~d}, {"MERGECOPY", kMergeCopy, p & s},
      {"PATINVERT", kPatInvert, p ^ d}, {"MERGEPAINT", kMergePaint, ~s | d},
  };
  for (const Case& c : cases) {
    auto src = MakeColor(3, 2, s), dst = MakeColor(3, 2, d);
    DeviceContext sdc(src), ddc(dst);
    ddc.SelectBrush(Brush::Solid(p));
    EXPECT_TRUE(ddc.BitBlt(0, 0, 3, 2, sdc, 0, 0, c.rop)) << c.name;
    // The complements are taken in 32 bits, so ~s is 0xFFCCAA0F; the mask cuts it to the 24 bits a
    // pixel holds, 0xCCAA0F.
    EXPECT_EQ(dst->Pixel(2, 1), c.expected & 0xFFFFFF) << c.name;
  }
}

// The operations answered directly agree with the truth table for every
// code, on inputs that mix set and clear bits in every combination.
TEST(BitBlt, EveryOperationCodeAgreesWithItsTruthTable) {
  const std::uint32_t inputs[] = {0x000000, 0xFFFFFF, 0x0F0F0F, 0xF0F0F0, 0x123456, 0xA5C3E1, 0x5A3C1E};
  // Seven values for each of three operands, two masks and 256 codes make 175,616 comparisons.
  // Mask 1 is the single-bit case; the operands are not cut down to one bit first, so both
  // functions have to drop the higher bits themselves. The assertion ends the test at the first
  // mismatch.
  for (int code = 0; code < 256; ++code)
    for (std::uint32_t p : inputs)
      for (std::uint32_t s : inputs)
        for (std::uint32_t d : inputs)
          for (std::uint32_t mask : {0xFFFFFFu, 1u})
            ASSERT_EQ(ApplyRop3(std::uint8_t(code), p, s, d, mask), ApplyRop3Table(std::uint8_t(code), p, s, d, mask))
                << "code " << code;
}

TEST(BitBlt, MonochromeToColourPaintsOnesInTheBackgroundAndZerosInTheTextColour) {
  auto mask = MakeMono(4, 1);
  mask->SetBit(1, 0, true);
  mask->SetBit(2, 0, true);
  auto bitmap = MakeColor(4, 1);
  DeviceContext src(mask), dst(bitmap);
  dst.SetTextColor(kRed);
  dst.SetBkColor(kBlue);
  src.SetTextColor(kGreen);  // the source's colours play no part
  src.SetBkColor(kGreen);
  // The mask bits are 0 1 1 0. Zeros take the destination's text colour, red, and ones its
  // background, blue, which gives "rbbr".
  dst.BitBlt(0, 0, 4, 1, src, 0, 0, kSrcCopy);
  EXPECT_EQ(Picture(*bitmap, kLegend)[0], "rbbr");
}

TEST(BitBlt, ColourToMonochromeMakesTheSourceBackgroundOne) {
  auto bitmap = MakeColor(5, 1);
  bitmap->SetPixel(0, 0, kGreen);
  bitmap->SetPixel(1, 0, kRed);
  bitmap->SetPixel(3, 0, kGreen);
  bitmap->SetPixel(4, 0, kBlack);
  // The mask starts as all ones, so the zeros in the result must have been written and not just
  // left over.
  auto mask = MakeMono(5, 1, true);
  DeviceContext src(bitmap), dst(mask);
  src.SetBkColor(kGreen);
  dst.SetBkColor(kRed);  // the destination's colours play no part
  // The source row is green, red, white, green, black. Just the exact matches of its background
  // colour, green, become 1; white gets no special treatment.
  dst.BitBlt(0, 0, 5, 1, src, 0, 0, kSrcCopy);
  EXPECT_EQ(Picture(*mask)[0], "#..#.");
}

TEST(BitBlt, MaskAndImageMakeATransparentStamp) {
  // The usual way images are put down: AND the mask (1 transparent), then
  // XOR the image, which is black wherever the mask is 1.
  auto mask = MakeMono(3, 3);
  auto image = MakeColor(3, 3, kRed);
  for (int i = 0; i < 3; ++i) {
    mask->SetBit(i, i, true);
    image->SetPixel(i, i, kBlack);
  }
  auto canvas = MakeColor(5, 5, kBlue);
  DeviceContext m(mask), im(image), c(canvas);
  // These colours turn the mask into AND operands: a 1 becomes white, which keeps the canvas, and
  // a 0 becomes black, which clears it. With other colours the AND would leave stray bits behind.
  c.SetTextColor(kBlack);
  c.SetBkColor(kWhite);
  c.BitBlt(1, 1, 3, 3, m, 0, 0, kSrcAnd);
  // The XOR relies on the AND having run first: red over cleared black gives red, while black over
  // the kept diagonal leaves it blue.
  c.BitBlt(1, 1, 3, 3, im, 0, 0, kSrcInvert);
  EXPECT_EQ(Picture(*canvas, kLegend),
            (std::vector<std::string>{"bbbbb", "bbrrb", "brbrb", "brrbb", "bbbbb"}));
}

TEST(BitBlt, CopiesWithinOneBitmapAsIfThroughACopy) {
  auto bitmap = MakeColor(6, 1);
  DeviceContext dc(bitmap);
  dc.SetPixel(0, 0, kRed);
  dc.SetPixel(1, 0, kGreen);
  dc.SetPixel(2, 0, kBlue);
  // Source columns 0 to 4 overlap destination columns 1 to 5. A plain left-to-right copy in place
  // would read pixels it had just written and spread the first red along the row.
  dc.BitBlt(1, 0, 5, 1, dc, 0, 0, kSrcCopy);
  EXPECT_EQ(Picture(*bitmap, kLegend)[0], "rrgb..");
}

TEST(BitBlt, LeavesPixelsWithoutASourcePixelAlone) {
  auto src = MakeColor(3, 3, kRed);
  auto dst = MakeColor(5, 5, kBlue);
  DeviceContext s(src), d(dst);
  // Starting at (1, 1), a 3 x 3 source has pixels for a 2 x 2 area. The rest of the 5 x 5 request
  // keeps the destination's blue.
  d.BitBlt(0, 0, 5, 5, s, 1, 1, kSrcCopy);
  EXPECT_EQ(Picture(*dst, kLegend),
            (std::vector<std::string>{"rrbbb", "rrbbb", "bbbbb", "bbbbb", "bbbbb"}));
}

TEST(BitBlt, DrawsOnlyInsideTheClipRegion) {
  auto src = MakeColor(4, 4, kRed);
  auto dst = MakeColor(4, 4, kBlue);
  DeviceContext s(src), d(dst);
  // The two squares meet at a corner, so the region is not a rectangle. Clipping to its bounding
  // box would paint the whole bitmap red.
  const Region clip = Region::Combine(Region::FromRect(0, 0, 2, 2), Region::FromRect(2, 2, 4, 4),
                                      CombineMode::Or);
  d.SelectClipRgn(&clip);
  d.BitBlt(0, 0, 4, 4, s, 0, 0, kSrcCopy);
  EXPECT_EQ(Picture(*dst, kLegend), (std::vector<std::string>{"rrbb", "rrbb", "bbrr", "bbrr"}));
}

TEST(BitBlt, UsesTheHatchOfTheBrushForThePattern) {
  for (auto [mode, row] : {std::pair{BkMode::Opaque, "ggggrggg"},
                           std::pair{BkMode::Transparent, "bbbbrbbb"}}) {
    auto white = MakeColor(8, 1, kWhite);
    auto dst = MakeColor(8, 1, kBlue);
    DeviceContext s(white), d(dst);
    d.SelectBrush(Brush::Hatched(HatchStyle::Vertical, kRed));
    d.SetBkColor(kGreen);
    d.SetBkMode(mode);
    // With a white source P & S is the pattern itself: red at column 4, and green in the gaps when
    // the background is opaque. In transparent mode the gaps skip the operation, so the blue
    // stays.
    d.BitBlt(0, 0, 8, 1, s, 0, 0, kMergeCopy);  // P & S, with S all ones
    EXPECT_EQ(Picture(*dst, kLegend)[0], row);
  }
}

TEST(StretchBlt, RepeatsPixelsWhenEnlarging) {
  auto src = MakeColor(2, 2);
  src->SetPixel(0, 0, kRed);
  src->SetPixel(1, 1, kBlue);
  auto dst = MakeColor(4, 4);
  DeviceContext s(src), d(dst);
  // Each source pixel covers a 2 x 2 block, so the red one at (0, 0) fills rows 0 and 1 of columns
  // 0 and 1.
  d.StretchBlt(0, 0, 4, 4, s, 0, 0, 2, 2, kSrcCopy);
  EXPECT_EQ(Picture(*dst, kLegend), (std::vector<std::string>{"rr..", "rr..", "..bb", "..bb"}));
}

TEST(StretchBlt, ShrinksByTheStretchMode) {
  struct Case {
    StretchMode mode;
    std::string row;
  };
  const Case cases[] = {
      {StretchMode::BlackOnWhite, "##"},
      {StretchMode::WhiteOnBlack, ".."},
      {StretchMode::ColorOnColor, "#."},
  };
  // The source row is black, white, white, black, and each destination pixel stands for a pair.
  // ANDing a pair gives black both times and ORing gives white both times, while ColorOnColor
  // keeps the left pixel of each pair: black, then white.
  for (const Case& c : cases) {
    auto src = MakeColor(4, 1);
    src->SetPixel(0, 0, kBlack);
    src->SetPixel(3, 0, kBlack);
    auto dst = MakeColor(2, 1, kBlue);
    DeviceContext s(src), d(dst);
    d.SetStretchBltMode(c.mode);
    d.StretchBlt(0, 0, 2, 1, s, 0, 0, 4, 1, kSrcCopy);
    EXPECT_EQ(Picture(*dst, kLegend)[0], c.row) << static_cast<int>(c.mode);
  }
}

TEST(StretchBlt, BlackOnWhiteKeepsThinBlackLinesOfAShrunkMask) {
  auto mask = MakeMono(8, 8, true);
  for (int x = 0; x < 8; ++x) mask->SetBit(x, 3, false);
  auto small = MakeMono(4, 4, true);
  DeviceContext s(mask), d(small);
  // Source rows 2 and 3 fall together on row 1. No stretch mode is set, so the default has to AND
  // them for the zeros of row 3 to win over the ones of row 2.
  d.StretchBlt(0, 0, 4, 4, s, 0, 0, 8, 8, kSrcCopy);
  EXPECT_EQ(Picture(*small), (std::vector<std::string>{"####", "....", "####", "####"}));
}

TEST(StretchBlt, MirrorsWhenTheExtentsDifferInSign) {
  auto src = MakeColor(3, 1);
  src->SetPixel(0, 0, kRed);
  src->SetPixel(1, 0, kGreen);
  src->SetPixel(2, 0, kBlue);
  auto dst = MakeColor(3, 1);
  DeviceContext s(src), d(dst);
  // A width of -3 from x = 3 covers columns 2, 1 and 0, with column 3 itself outside. Source
  // column 0 lands on column 2, so red ends up on the right.
  d.StretchBlt(3, 0, -3, 1, s, 0, 0, 3, 1, kSrcCopy);
  EXPECT_EQ(Picture(*dst, kLegend)[0], "bgr");
}

TEST(StretchBlt, ConvertsLikeBitBlt) {
  auto mask = MakeMono(2, 1);
  mask->SetBit(1, 0, true);
  auto dst = MakeColor(4, 1);
  DeviceContext s(mask), d(dst);
  d.SetTextColor(kRed);
  d.SetBkColor(kBlue);
  // The bits 0 1 are doubled and coloured by the destination's text and background colours, as in
  // an unscaled blit.
  d.StretchBlt(0, 0, 4, 1, s, 0, 0, 2, 1, kSrcCopy);
  EXPECT_EQ(Picture(*dst, kLegend)[0], "rrbb");
}

TEST(Pixels, ReadBackWhatWasSetAndRefusePointsOutside) {
  auto bitmap = MakeColor(3, 3);
  DeviceContext dc(bitmap);
  EXPECT_EQ(dc.SetPixel(1, 1, Rgb(1, 2, 3)), Rgb(1, 2, 3));
  EXPECT_EQ(dc.GetPixel(1, 1), Rgb(1, 2, 3));
  EXPECT_EQ(dc.GetPixel(3, 0), kInvalidColor);
  EXPECT_EQ(dc.SetPixel(-1, 0, kRed), kInvalidColor);
  const Region clip = Region::FromRect(0, 0, 1, 1);
  dc.SelectClipRgn(&clip);
  // The point lies on the bitmap but outside the clip region, and reading is refused there just as
  // drawing is.
  EXPECT_EQ(dc.GetPixel(1, 1), kInvalidColor);
  EXPECT_EQ(dc.GetPixel(0, 0), kWhite);
}

TEST(Pixels, PaletteIndexColoursTakeTheSelectedPalettesEntry) {
  auto bitmap = MakeColor(3, 1);
  DeviceContext dc(bitmap);
  auto palette = std::make_shared<Palette>(
      std::vector<PaletteEntry>{PaletteEntry::Of(kRed), PaletteEntry::Of(Rgb(9, 8, 7))});
  // SetPixel returns the colour an index resolves to, so the palette lookup can be checked without
  // reading the pixel back.
  EXPECT_EQ(dc.SetPixel(0, 0, PaletteIndex(13)), Rgb(255, 0, 0));  // default palette
  dc.SelectPalette(palette, true);
  EXPECT_EQ(dc.SetPixel(1, 0, PaletteIndex(1)), Rgb(9, 8, 7));
  // The palette has two entries; index 5 is past its end and gives black.
  EXPECT_EQ(dc.SetPixel(2, 0, PaletteIndex(5)), kBlack);
  // The colour is not in the selected palette, yet it comes back unchanged: on this surface it is
  // not moved to the nearest entry.
  EXPECT_EQ(dc.GetNearestColor(PaletteRgb(4, 5, 6)), Rgb(4, 5, 6));
}

TEST(Pixels, MonochromeSurfacesHoldBlackAndWhite) {
  auto mask = MakeMono(2, 1);
  DeviceContext dc(mask);
  // The result is the colour stored, not the one asked for: grey 200 becomes white and grey 100
  // black.
  EXPECT_EQ(dc.SetPixel(0, 0, Rgb(200, 200, 200)), kWhite);
  EXPECT_EQ(dc.SetPixel(1, 0, Rgb(100, 100, 100)), kBlack);
  EXPECT_TRUE(mask->Bit(0, 0));
  EXPECT_FALSE(mask->Bit(1, 0));
}

TEST(Pixels, ContextsWithoutABitmapDrawNothing) {
  DeviceContext dc;
  EXPECT_EQ(dc.GetPixel(0, 0), kInvalidColor);
  // Without a surface PatBlt reports failure while LineTo still succeeds, so a true result does
  // not prove that anything was drawn.
  EXPECT_FALSE(dc.PatBlt(0, 0, 4, 4, kBlackness));
  EXPECT_TRUE(dc.LineTo(5, 5));
  EXPECT_EQ(dc.GetClipBox(), Rect{});
}

}  // namespace
}  // namespace kestrawn::raster
