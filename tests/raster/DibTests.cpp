// Device-independent rows at 1, 4, 8 and 24 bits, their padding and colour tables, and RLE.
#include <gtest/gtest.h>

#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::raster {
namespace {

using testing::MakeColor;
using testing::MakeMono;

// Moves pixels between bitmaps and packed device-independent rows and checks the exact bytes.
// GetDIBits fills in the width, height and colour table of a DibInfo for the bit count the caller
// chose, and SetDIBits reads rows back through such a DibInfo. Scan 0 is the bottom row unless the
// height is negative. The Rle tests use the same row layout, with EncodeRle and DecodeRle as
// inverses.
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);

TEST(Dib, RowsArePaddedToFourBytes) {
  // The bits of a row are rounded up to a multiple of 32. For 33 pixels at 1 bit that means 64
  // bits or 8 bytes; 4 pixels at 24 bits make exactly 96 bits, so the 12 bytes need no padding.
  EXPECT_EQ(DibRowBytes(1, 1), 4);
  EXPECT_EQ(DibRowBytes(33, 1), 8);
  EXPECT_EQ(DibRowBytes(9, 4), 8);
  EXPECT_EQ(DibRowBytes(5, 8), 8);
  EXPECT_EQ(DibRowBytes(3, 24), 12);
  EXPECT_EQ(DibRowBytes(4, 24), 12);
}

TEST(Dib, TwentyFourBitRowsRunBottomUpInBlueGreenRed) {
  ColorBitmap bitmap = *ColorBitmap::Create(3, 2, kWhite);
  bitmap.SetPixel(0, 1, Rgb(1, 2, 3));  // bottom row, left
  bitmap.SetPixel(2, 0, Rgb(4, 5, 6));  // top row, right
  DibInfo info;
  info.bitCount = 24;
  // The filler 0xEE shows that padding is written too: each row has 9 bytes of colour and 3 that
  // must turn to 0.
  std::vector<std::uint8_t> bits(2 * 12, 0xEE);
  EXPECT_EQ(GetDIBits(bitmap, nullptr, 0, 2, bits.data(), info), 2);
  EXPECT_EQ(info.width, 3);
  EXPECT_EQ(info.height, 2);
  EXPECT_TRUE(info.colors.empty());
  const std::vector<std::uint8_t> expected = {
      3, 2, 1, 255, 255, 255, 255, 255, 255, 0, 0, 0,  // row 0 is the bottom row
      255, 255, 255, 255, 255, 255, 6, 5, 4, 0, 0, 0};
  EXPECT_EQ(bits, expected);
}

TEST(Dib, NegativeHeightsRunTopDown) {
  ColorBitmap bitmap = *ColorBitmap::Create(1, 2, kWhite);
  bitmap.SetPixel(0, 0, kRed);
  DibInfo info;
  // Just the sign of the height passed in matters here: -1 asks for top-down rows and comes back
  // as -2, the bitmap's real height.
  info.height = -1;
  std::vector<std::uint8_t> bits(8);
  GetDIBits(bitmap, nullptr, 0, 1, bits.data(), info);
  EXPECT_EQ(info.height, -2);
  // Scan 0 is now the top row, and red stored as blue, green, red has its 255 in byte 2. The zero
  // in byte 1 rules out the white bottom row, which has 255 there.
  EXPECT_EQ(bits[2], 255);
  EXPECT_EQ(bits[1], 0);
}

TEST(Dib, OneBitRowsPackTheLeftmostPixelHighest) {
  MonoBitmap mask = *MonoBitmap::Create(10, 1);
  mask.SetBit(0, 0, true);
  mask.SetBit(9, 0, true);
  DibInfo info;
  info.bitCount = 1;
  std::vector<std::uint8_t> bits(4, 0xEE);
  EXPECT_EQ(GetDIBits(mask, 0, 1, bits.data(), info), 1);
  // Pixel 0 is the top bit of byte 0, 0x80. Pixel 9 is the second bit of byte 1, 0x40. The last
  // two bytes are padding.
  EXPECT_EQ(bits, (std::vector<std::uint8_t>{0x80, 0x40, 0, 0}));
  ASSERT_EQ(info.colors.size(), 2u);
  EXPECT_EQ(info.colors[0].Color(), kBlack);
  EXPECT_EQ(info.colors[1].Color(), kWhite);
}

TEST(Dib, FourAndEightBitRowsIndexTheNearestEntry) {
  ColorBitmap bitmap = *ColorBitmap::Create(3, 1);
  // Red 191 is 63 away from 128 and 64 away from 255, so the dark entry wins by one step.
  bitmap.SetPixel(0, 0, Rgb(191, 0, 0));    // nearest VGA colour: dark red (128)
  bitmap.SetPixel(1, 0, Rgb(250, 250, 5));  // yellow
  bitmap.SetPixel(2, 0, kBlue);
  DibInfo four;
  four.bitCount = 4;
  std::vector<std::uint8_t> bits(4);
  GetDIBits(bitmap, nullptr, 0, 1, bits.data(), four);
  ASSERT_EQ(four.colors.size(), 16u);
  // The left pixel of a pair takes the high half of the byte.
  EXPECT_EQ(bits[0], 0x1B);  // entries 1 (dark red) and 11 (yellow)
  EXPECT_EQ(bits[1], 0xC0);  // entry 12 (blue), then padding

  // With a palette the table is the palette: the program's colours survive.
  const Palette program(std::vector<PaletteEntry>(
      {PaletteEntry::Of(kBlack), PaletteEntry::Of(kBlue), PaletteEntry::Of(Rgb(191, 0, 0)),
       PaletteEntry::Of(Rgb(255, 255, 0))}));
  DibInfo eight;
  eight.bitCount = 8;
  GetDIBits(bitmap, &program, 0, 1, bits.data(), eight);
  // The palette has 4 entries, but an 8-bit table is still given its full 256. The pixels then
  // match entries 2, 3 and 1, where yellow (250, 250, 5) goes to the nearest entry, (255, 255, 0).
  ASSERT_EQ(eight.colors.size(), 256u);
  EXPECT_EQ(eight.colors[2].Color(), Rgb(191, 0, 0));
  EXPECT_EQ((std::vector<std::uint8_t>(bits.begin(), bits.begin() + 3)),
            (std::vector<std::uint8_t>{2, 3, 1}));
}

TEST(Dib, SetDIBitsIsTheReverseOfGetDIBits) {
  ColorBitmap source = *ColorBitmap::Create(7, 5);
  // The factors keep the components in a byte: the largest are 180, 200 and 100.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) source.SetPixel(x, y, Rgb(x * 30, y * 50, (x + y) * 10));
  for (int bits : {24, 8}) {
    DibInfo info;
    info.bitCount = bits;
    std::vector<std::uint8_t> rows(std::size_t(DibRowBytes(7, bits)) * 5);
    ASSERT_EQ(GetDIBits(source, nullptr, 0, 5, rows.data(), info), 5);
    ColorBitmap copy = *ColorBitmap::Create(7, 5);
    EXPECT_EQ(SetDIBits(copy, 0, 5, rows.data(), info), 5);
    DibInfo again;
    again.bitCount = bits;
    std::vector<std::uint8_t> rows2(rows.size());
    GetDIBits(copy, nullptr, 0, 5, rows2.data(), again);
    // At 8 bits the first read rounds the colours to table entries, so the copy can differ from
    // the source. Reading the copy must find the same indices again, because its colours are table
    // entries already. At 24 bits nothing is rounded and the bitmaps themselves must match.
    EXPECT_EQ(rows, rows2) << bits;
    if (bits == 24) {
      EXPECT_EQ(copy, source);
    }
  }
}

TEST(Dib, SetDIBitsWritesBandsAtTheirRows) {
  ColorBitmap bitmap = *ColorBitmap::Create(2, 4, kWhite);
  DibInfo info;
  info.width = 2;
  info.height = 4;
  info.bitCount = 1;
  info.colors = {RgbQuad::Of(kRed), RgbQuad::Of(kBlue)};
  // A 2-pixel row is padded to 4 bytes, so the band holds two scans. 0x40 gives indices 0 and 1,
  // red then blue; 0x80 gives 1 and 0.
  const std::vector<std::uint8_t> band = {0x40, 0, 0, 0, 0x80, 0, 0, 0};  // scans 1 and 2
  EXPECT_EQ(SetDIBits(bitmap, 1, 2, band.data(), info), 2);
  // The bitmap row is height - 1 - scan, here 4 - 1 - 1 = 2.
  EXPECT_EQ(bitmap.Pixel(0, 2), kRed);   // scan 1 is the second row from the bottom
  EXPECT_EQ(bitmap.Pixel(1, 2), kBlue);
  EXPECT_EQ(bitmap.Pixel(0, 1), kBlue);  // scan 2
  EXPECT_EQ(bitmap.Pixel(0, 0), kWhite);
  EXPECT_EQ(bitmap.Pixel(0, 3), kWhite);
  // From scan 3 a single scan is left of the four, so 1 of the 5 requested is written and the rest
  // of the request is not read from the band. Scan 4 is past the end and gives 0.
  EXPECT_EQ(SetDIBits(bitmap, 3, 5, band.data(), info), 1);  // cut to the bitmap
  EXPECT_EQ(SetDIBits(bitmap, 4, 1, band.data(), info), 0);
}

TEST(Dib, MonochromeTargetsTakeEachTableColourAsBlackOrWhite) {
  MonoBitmap mask = *MonoBitmap::Create(2, 1);
  DibInfo info;
  info.width = 2;
  info.height = 1;
  info.bitCount = 1;
  info.colors = {RgbQuad::Of(kWhite), RgbQuad::Of(kBlack)};  // an inverted table
  const std::vector<std::uint8_t> row = {0x40, 0, 0, 0};
  // The indices are 0 and 1, which this table makes white and black. Copying the raw bits would
  // give the opposite of the two results below.
  EXPECT_EQ(SetDIBits(mask, 0, 1, row.data(), info), 1);
  EXPECT_TRUE(mask.Bit(0, 0));
  EXPECT_FALSE(mask.Bit(1, 0));
}

TEST(Dib, RefusesOtherBitCountsAndWidths) {
  ColorBitmap bitmap = *ColorBitmap::Create(2, 2);
  DibInfo info;
  info.bitCount = 16;
  std::vector<std::uint8_t> bits(64);
  EXPECT_EQ(GetDIBits(bitmap, nullptr, 0, 2, bits.data(), info), 0);
  info.bitCount = 24;
  // The bitmap is 2 pixels wide; a differing width is refused, not cropped or padded.
  info.width = 3;
  EXPECT_EQ(SetDIBits(bitmap, 0, 2, bits.data(), info), 0);
}

TEST(Rle, DecodesRunsLiteralsDeltasAndEnds) {
  // 8 bits, 6 x 3: row 0 "3 x 07, literal 01 02 03", row 1 delta to (2, 2),
  // row 2 "2 x 09".
  const std::vector<std::uint8_t> data = {3, 7, 0, 3, 1, 2, 3, 0,  // run, literal, pad
                                          0, 0,                    // end of line
                                          0, 2, 2, 1,              // delta to (2, 2)
                                          2, 9, 0, 1};             // run, end of bitmap
  // The run and the literal fill row 0, and the literal's 3 bytes take a pad byte to stay even.
  // The end of line moves to (0, 1), and the delta of 2 right and 1 down reaches (2, 2), where the
  // run writes columns 2 and 3. Skipped pixels stay 0.
  auto rows = DecodeRle(data, 6, 3, 8);
  ASSERT_TRUE(rows);
  const int rb = DibRowBytes(6, 8);
  EXPECT_EQ((std::vector<std::uint8_t>(rows->begin(), rows->begin() + 6)),
            (std::vector<std::uint8_t>{7, 7, 7, 1, 2, 3}));
  EXPECT_EQ((*rows)[rb + 3], 0);
  EXPECT_EQ((std::vector<std::uint8_t>(rows->begin() + 2 * rb, rows->begin() + 2 * rb + 6)),
            (std::vector<std::uint8_t>{0, 0, 9, 9, 0, 0}));
}

TEST(Rle, FourBitRunsAlternateTheirTwoIndices) {
  const std::vector<std::uint8_t> data = {5, 0x12, 0, 3, 0x34, 0x50, 0, 1};
  // The run of 5 gives indices 1 2 1 2 1, and the literal adds 3 4 5 from two bytes, leaving the
  // last half byte unused. Packed in pairs they make 12 12 13 45 in hexadecimal.
  auto rows = DecodeRle(data, 8, 1, 4);
  ASSERT_TRUE(rows);
  EXPECT_EQ((std::vector<std::uint8_t>(rows->begin(), rows->begin() + 4)),
            (std::vector<std::uint8_t>{0x12, 0x12, 0x13, 0x45}));
}

TEST(Rle, FailsOnDataThatStopsShort) {
  // The first stream ends without an end-of-bitmap code, and the second promises 5 literal bytes
  // but holds 2. The third is complete, but 24 bits has no run-length form.
  EXPECT_FALSE(DecodeRle(std::vector<std::uint8_t>{3, 7, 0, 0}, 4, 2, 8));
  EXPECT_FALSE(DecodeRle(std::vector<std::uint8_t>{0, 5, 1, 2}, 8, 1, 8));
  EXPECT_FALSE(DecodeRle(std::vector<std::uint8_t>{0, 1}, 4, 1, 24));
}

TEST(Rle, EncodedRowsDecodeToTheSameRows) {
  for (int bits : {8, 4}) {
    const int w = 37, h = 5, rb = DibRowBytes(w, bits);
    std::vector<std::uint8_t> rows(std::size_t(rb) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Columns 0 to 9 form one long run, 10 to 19 change at every step, and the rest come in
        // short runs of 5 and 6. The values stay below 13, so they fit in 4 bits as well.
        const int v = (x < 10) ? 3 : (x < 20 ? (x * 7 + y) % 13 : (x / 4) % 2 + 5);
        if (bits == 8)
          rows[std::size_t(rb) * y + x] = std::uint8_t(v);
        else
          rows[std::size_t(rb) * y + x / 2] |= std::uint8_t((v & 15) << ((x & 1) ? 0 : 4));
      }
    const auto packed = EncodeRle(rows, w, h, bits);
    auto back = DecodeRle(packed, w, h, bits);
    ASSERT_TRUE(back);
    // The whole buffers are compared, so the decoder must also leave the padding after column 36
    // at zero.
    EXPECT_EQ(*back, rows) << bits;
  }
}

TEST(Rle, UniformRowsBecomeOneRunEach) {
  const int w = 200, h = 3;
  // A length of 200 fits in the one-byte count of a single run. Each row then takes 2 bytes for
  // the run and 2 for its end, and the final code 2 more: 4 * 3 + 2 = 14.
  const std::vector<std::uint8_t> rows(std::size_t(DibRowBytes(w, 8)) * h, 6);
  // A run, an end of line per row, and the end of the bitmap.
  EXPECT_EQ(EncodeRle(rows, w, h, 8).size(), std::size_t(4 * h + 2));
}

}  // namespace
}  // namespace kestrawn::raster
