// Bitmap files: round trips at every depth with and without RLE, the writer's header fields, and malformed files refused.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/bmp/Bmp.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/GdiObjects.h"
#include "platform/raster/GuardedGdi.h"
#include "platform/raster/MonoBitmap.h"
#include "platform/raster/ProgramPalette.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {
namespace {

using raster::ColorBitmap;
using raster::ColorRef;
using raster::Rgb;

// Checks the bitmap writer and the bitmap reader against each other and against files whose bytes
// are laid out by hand. Painted makes an image, the fixture's Write turns it into bytes in a
// memory stream, and Read turns bytes back into pixels through the guarded GDI objects, so a round
// trip compares whole images. Header fields are looked up by their byte offset in the file.
// FourBitFile is the well-formed base for the reading tests and for the malformed cases, which
// each spoil a fresh copy. The palette passes through every write and read, so a test that wants a
// palette display must switch to it first.
std::uint32_t Field32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
         (std::uint32_t(b[at + 3]) << 24);
}
// Low byte first, as in Field32. Neither function checks bounds, so the buffer must reach past the
// field; the round trip asserts the size before it looks.
std::uint16_t Field16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint16_t(b[at] | (b[at + 1] << 8));
}
// Overwrites four bytes in place and never grows the buffer. Negative numbers are given in two's
// complement: 0xFFFFFFFC is stored as FC FF FF FF, a signed -4.
void Set32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
void Set16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}

// A bitmap filled by [color](x, y).
ColorBitmap Painted(int w, int h, const std::function<ColorRef(int, int)>& color) {
  // The result of Create is dereferenced without a check, so callers must pass a size that it
  // accepts.
  ColorBitmap b = *ColorBitmap::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, color(x, y));
  return b;
}

class BmpTest : public ::testing::Test {
 protected:
  // A palette display is what makes the writer choose the program palette
  // for 4 and 8 bits, the only way RLE8 is written.
  void UsePaletteDisplay() {
    // Differs from the default palette only in the second argument. Call this before Write or
    // Read, because both use whatever palette_ points to at that moment.
    palette_ = std::make_unique<raster::ProgramPalette>(guarded_, true, 256, raster::kStandardColors);
  }

  std::vector<std::uint8_t> Write(const ColorBitmap& b, int limit, BmpOptions options = {}) {
    MemoryStream out;
    // The stream starts empty, so the count returned must equal its whole length; a later test
    // covers a stream that already holds bytes.
    const std::int64_t written = WriteBmp(out, b, limit, *palette_, options);
    EXPECT_EQ(written, out.Length());
    return out.Bytes();
  }

  // The bitmap read back (a monochrome one as black and white); null when
  // refused.
  std::shared_ptr<ColorBitmap> Read(const std::vector<std::uint8_t>& bytes, BmpOptions options = {}) {
    MemoryStream in(bytes);
    BmpBitmap made = ReadBmp(in, guarded_, *palette_, options);
    // The reader answers with either a monochrome or a colour handle. Set bits become white and
    // clear bits black, so callers can compare both kinds as colour bitmaps.
    if (made.mono) {
      auto mono = gdi_.Get(made.mono);
      return std::make_shared<ColorBitmap>(Painted(mono->Width(), mono->Height(), [&](int x, int y) {
        return mono->Bit(x, y) ? raster::kWhite : raster::kBlack;
      }));
    }
    if (!made.color) return nullptr;
    return gdi_.Get(made.color);
  }

  // The order of these three members matters: guarded_ is built on gdi_ and palette_ on guarded_,
  // and they are destroyed in reverse.
  raster::GdiObjects gdi_;
  raster::GuardedGdi guarded_{gdi_, {}};
  std::unique_ptr<raster::ProgramPalette> palette_ =
      std::make_unique<raster::ProgramPalette>(guarded_, false, 256, raster::kStandardColors);
};

// ---- round trips ----

struct RoundTrip {
  const char* what;
  int width, height;
  // The depth asked of the writer, which need not be the depth written: a limit of 2 is expected
  // to give 24 in bitsInFile.
  int limit;
  bool compress;
  bool paletteDisplay;
  // The colours used: pixel (x, y) takes colors[(x * 3 + y * 7 + (x / 4)) % n].
  std::vector<ColorRef> colors;
  int bitsInFile;
  // The header's compression code: 0 for plain rows, 1 for RLE8, 2 for RLE4.
  std::uint32_t compression;
};

class BmpRoundTrip : public BmpTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(BmpRoundTrip, ReadsBackEveryPixelAndWritesTrueSizes) {
  const RoundTrip& c = GetParam();
  if (c.paletteDisplay) UsePaletteDisplay();
  // The colour moves on every five pixels along a row, and each row starts three colours further.
  // With five colours, pixel (0, 1) takes colors[3] and pixel (5, 1) takes colors[4].
  const ColorBitmap image = Painted(c.width, c.height, [&](int x, int y) {
    // Runs of equal pixels so that RLE has something to gain.
    return c.colors[std::size_t((x / 5 + y * 3) % int(c.colors.size()))];
  });
  BmpOptions options;
  options.compressBmp = c.compress;
  // Without this the palette display cases, which use only standard colours, would be written with
  // 4 bits instead of 8.
  options.colorBitsSigns = true;
  const std::vector<std::uint8_t> file = Write(image, c.limit, options);
  // 54 is the 14-byte file header plus the 40-byte info header. The assertion ends the test before
  // the lookups below could run past a short buffer.
  ASSERT_GE(file.size(), 54u) << c.what;
  EXPECT_EQ(Field16(file, 28), c.bitsInFile) << c.what;
  EXPECT_EQ(Field32(file, 30), c.compression) << c.what;
  EXPECT_EQ(Field32(file, 2), file.size()) << c.what << ": the file-size field";
  // Four bytes for each of the 2^bits table entries: 8 at 1 bit, 64 at 4 bits and 1024 at 8 bits.
  // A 24-bit file has no table, so its pixels start at 54.
  const std::uint32_t table = c.bitsInFile == 24 ? 0 : 4u << c.bitsInFile;
  EXPECT_EQ(Field32(file, 10), 54 + table) << c.what;
  // The image-size field may be 0 in an uncompressed file, so it is held to the true data length
  // only when the rows are run-length encoded.
  if (c.compression != 0) {
    EXPECT_EQ(Field32(file, 34), file.size() - 54 - table) << c.what;
  }
  auto back = Read(file);
  ASSERT_TRUE(back) << c.what;
  // Exact equality holds even for the cases reduced to 8 bits, because five colours fit into the
  // table without any nearest match.
  EXPECT_EQ(*back, image) << c.what;
}

// The 4-bit cases allow no nearest match, so each of these must be in the table the writer uses
// for that depth.
const std::vector<ColorRef> kVgaSubset = {raster::kBlack, raster::kWhite, Rgb(255, 0, 0), Rgb(0, 0, 255),
                                          Rgb(0, 255, 0)};
const std::vector<ColorRef> kStandardSubset = {raster::kStandardColors[0], raster::kStandardColors[4],
                                               raster::kStandardColors[7], raster::kStandardColors[14],
                                               raster::kStandardColors[15]};
// Mixes free RGB values with standard colours, so an 8-bit table has to take in colours of the
// image itself.
const std::vector<ColorRef> kFree = {Rgb(1, 2, 3), Rgb(200, 100, 50), Rgb(17, 180, 240), raster::kWhite,
                                     raster::kStandardColors[1]};

// The cases that ask for compression all have more than 1000 pixels (the smallest is 40 x 30 =
// 1200), so those that stay plain do so because of depth or palette and not size. The odd widths
// exercise row padding: 7 pixels at 24 bits are 21 bytes, padded to 24.
INSTANTIATE_TEST_SUITE_P(
    Depths, BmpRoundTrip,
    ::testing::Values(
        RoundTrip{"1 bit", 13, 7, 1, false, false, {raster::kBlack, raster::kWhite}, 1, 0},
        RoundTrip{"1 bit asked to compress stays plain", 50, 30, 1, true, false, {raster::kBlack, raster::kWhite}, 1, 0},
        RoundTrip{"4 bits", 11, 9, 4, false, false, kVgaSubset, 4, 0},
        RoundTrip{"4 bits RLE4, odd width", 41, 30, 4, true, false, kVgaSubset, 4, 2},
        RoundTrip{"8 bits reduced from true colour", 10, 10, 8, false, false, kFree, 8, 0},
        RoundTrip{"8 bits reduced, compression not used", 50, 30, 8, true, false, kFree, 8, 0},
        RoundTrip{"8 bits on a palette display", 12, 6, 8, false, true, kStandardSubset, 8, 0},
        RoundTrip{"8 bits RLE8 on a palette display", 45, 30, 8, true, true, kStandardSubset, 8, 1},
        RoundTrip{"24 bits, odd width", 7, 5, 24, false, false, kFree, 24, 0},
        RoundTrip{"24 bits asked to compress stays plain", 40, 30, 24, true, false, kFree, 24, 0},
        RoundTrip{"a limit of 2 writes 24 bits", 6, 6, 2, false, false, kFree, 24, 0}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return "Case" + std::to_string(info.index); });

TEST_F(BmpTest, MonochromeBitmapRoundTripsAsMonochrome) {
  raster::MonoBitmap mono = *raster::MonoBitmap::Create(19, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 19; ++x) mono.SetBit(x, y, (x + y) % 3 == 0);
  MemoryStream out;
  // The limit of 24 does not raise the depth: a monochrome bitmap is still written with 1 bit per
  // pixel.
  ASSERT_GT(WriteBmp(out, mono, 24, *palette_, {}), 0);
  EXPECT_EQ(Field16(out.Bytes(), 28), 1);
  MemoryStream in(out.Bytes());
  BmpBitmap made = ReadBmp(in, guarded_, *palette_, {});
  ASSERT_TRUE(made.mono);
  EXPECT_FALSE(made.color);
  EXPECT_EQ(*gdi_.Get(made.mono), mono);
}

TEST_F(BmpTest, TrueColourWithMoreThan256ColoursTakesTheNearestOnceTheTableIsFull) {
  // 300 colours: the first 240 fill the table after the 16 standard ones;
  // the last 60 differ from one of them by one step of green and take it.
  const ColorBitmap image = Painted(30, 10, [](int x, int y) {
    // The first eight rows hold the 240 distinct colours. Pixel 250, for example, is (10, 1, 40)
    // and has to settle for (10, 0, 40) of pixel 10.
    const int n = y * 30 + x;
    return n < 240 ? Rgb(std::uint8_t(n), 0, 40) : Rgb(std::uint8_t(n - 240), 1, 40);
  });
  const std::vector<std::uint8_t> file = Write(image, 8);
  EXPECT_EQ(Field32(file, 2), file.size());
  // The table begins with the standard colours.
  for (std::size_t i = 0; i < 16; ++i) {
    const ColorRef c = raster::kStandardColors[i];
    // A table entry is stored as blue, green, red and a fourth byte that is not checked here.
    EXPECT_EQ(file[54 + 4 * i], raster::BlueOf(c));
    EXPECT_EQ(file[54 + 4 * i + 1], raster::GreenOf(c));
    EXPECT_EQ(file[54 + 4 * i + 2], raster::RedOf(c));
  }
  auto back = Read(file);
  ASSERT_TRUE(back);
  int exact = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 30; ++x) {
      exact += back->Pixel(x, y) == image.Pixel(x, y);
      EXPECT_LE(raster::ColorDistance(back->Pixel(x, y), image.Pixel(x, y)), 1) << x << "," << y;
    }
  }
  // The distance check alone would pass if some early colours had been merged; the exact count
  // shows that all 240 kept an entry of their own.
  EXPECT_EQ(exact, 240);
}

TEST_F(BmpTest, CompressionStartsAbove1000Pixels) {
  UsePaletteDisplay();
  BmpOptions options;
  options.compressBmp = true;
  options.colorBitsSigns = true;
  const ColorBitmap small = *ColorBitmap::Create(40, 25, raster::kWhite);  // 1000 pixels
  // 143 x 7 is one pixel over the threshold, while 40 x 25 is exactly on it and stays plain. The
  // palette display and the sign are needed because RLE8 is possible only in an 8-bit file.
  const ColorBitmap large = *ColorBitmap::Create(143, 7, raster::kWhite);  // 1001 pixels
  EXPECT_EQ(Field32(Write(small, 8, options), 30), 0u);
  EXPECT_EQ(Field32(Write(large, 8, options), 30), 1u);
}

TEST_F(BmpTest, PaletteDisplayWithOnlyTheStandardColoursWritesFourBitsUnlessASignWasGiven) {
  UsePaletteDisplay();
  const ColorBitmap image = *ColorBitmap::Create(4, 4, raster::kStandardColors[4]);
  EXPECT_EQ(Field16(Write(image, 8, BmpOptions{}), 28), 4);
  // The trailing underscore is there because signed is a keyword.
  BmpOptions signed_;
  signed_.colorBitsSigns = true;
  EXPECT_EQ(Field16(Write(image, 8, signed_), 28), 8);
}

TEST_F(BmpTest, TwoBitmapsBackToBackAreReadOneAfterTheOther) {
  const ColorBitmap first = Painted(5, 3, [](int x, int y) { return Rgb(std::uint8_t(x * 40), 0, std::uint8_t(y * 80)); });
  const ColorBitmap second = Painted(3, 6, [](int x, int y) { return x == y ? raster::kBlack : raster::kWhite; });
  MemoryStream both;
  ASSERT_GT(WriteBmp(both, first, 24, *palette_, {}), 0);
  // At 24 bits a row of 5 pixels is 15 bytes padded to 16, so the first file takes 54 + 3 * 16 =
  // 102 bytes and the second starts there.
  const std::int64_t secondStart = both.Tell();
  ASSERT_GT(WriteBmp(both, second, 4, *palette_, {}), 0);
  // The second file's own offsets are relative to its start.
  EXPECT_EQ(Field32(both.Bytes(), std::size_t(secondStart) + 2), both.Bytes().size() - std::size_t(secondStart));
  MemoryStream in(both.Bytes());
  BmpBitmap a = ReadBmp(in, guarded_, *palette_, {});
  // The reader has to stop right behind the first file's pixel data, since the next call starts
  // reading wherever the stream stands.
  EXPECT_EQ(in.Tell(), secondStart);
  BmpBitmap b = ReadBmp(in, guarded_, *palette_, {});
  ASSERT_TRUE(a.color);
  ASSERT_TRUE(b.color);
  EXPECT_EQ(*gdi_.Get(a.color), first);
  EXPECT_EQ(*gdi_.Get(b.color), second);
  // Both files are used up, so a read at the end of the stream gives an empty result.
  EXPECT_FALSE(ReadBmp(in, guarded_, *palette_, {}));
}

TEST_F(BmpTest, WriterAppendsAtTheStreamPositionAndAnswersItsOwnBytes) {
  MemoryStream out;
  const std::uint8_t prefix[7] = {1, 2, 3, 4, 5, 6, 7};
  out.Write(prefix, sizeof prefix);
  const ColorBitmap image = *ColorBitmap::Create(3, 3, raster::kBlack);
  const std::int64_t written = WriteBmp(out, image, 24, *palette_, {});
  // The return value leaves out the 7 bytes already there. Three rows of 12 bytes and 54 of
  // headers make 90, so the stream is 97 long.
  EXPECT_EQ(written, out.Length() - 7);
  EXPECT_EQ(out.Bytes()[7], 'B');
}

// ---- hand-made files ----

// A well-formed 4-bit file of 4 x 2 pixels, bottom-up, with a 16-entry table.
std::vector<std::uint8_t> FourBitFile(std::uint32_t compression = 0, std::vector<std::uint8_t> bits = {}) {
  // Empty bits select the default data. Plain rows hold two pixels a byte, high half first, and
  // are padded to 4 bytes: 0x01 0x23 is 0, 1, 2, 3. In RLE4 the pair 4, 0x12 is a run of four
  // pixels alternating 1 and 2, then 0, 0 ends the row and 0, 1 ends the bitmap.
  if (bits.empty()) bits = compression == 2 ? std::vector<std::uint8_t>{4, 0x12, 0, 0, 4, 0x34, 0, 1}
                                            : std::vector<std::uint8_t>{0x01, 0x23, 0, 0, 0x45, 0x67, 0, 0};
  std::vector<std::uint8_t> f(54 + 64, 0);
  f[0] = 'B';
  f[1] = 'M';
  // Pixel data offset at 10, header size at 14, width at 18, height at 22, planes at 26, depth at
  // 28, compression at 30 and image size at 34. The colour count at 46 stays 0, which means the
  // full 16 entries.
  Set32(f, 10, 54 + 64);
  Set32(f, 14, 40);
  Set32(f, 18, 4);
  Set32(f, 22, 2);
  Set16(f, 26, 1);
  Set16(f, 28, 4);
  Set32(f, 30, compression);
  Set32(f, 34, std::uint32_t(bits.size()));
  for (int i = 0; i < 16; ++i) {
    const ColorRef c = raster::kStandardColors[std::size_t(i)];
    f[54 + 4 * std::size_t(i)] = raster::BlueOf(c);
    f[55 + 4 * std::size_t(i)] = raster::GreenOf(c);
    f[56 + 4 * std::size_t(i)] = raster::RedOf(c);
  }
  f.insert(f.end(), bits.begin(), bits.end());
  // Set last, when the pixel data has been appended and the total is known.
  Set32(f, 2, std::uint32_t(f.size()));
  return f;
}

TEST_F(BmpTest, HandMadeFilesAreRead) {
  auto plain = Read(FourBitFile());
  ASSERT_TRUE(plain);
  // Bottom-up: the file's first row is the bitmap's last.
  EXPECT_EQ(plain->Pixel(0, 1), raster::kStandardColors[0]);
  EXPECT_EQ(plain->Pixel(3, 1), raster::kStandardColors[3]);
  EXPECT_EQ(plain->Pixel(0, 0), raster::kStandardColors[4]);
  auto rle = Read(FourBitFile(2));
  ASSERT_TRUE(rle);
  // The run byte 0x12 alternates its halves, so the row reads 1, 2, 1, 2. The second run, 0x34,
  // ends on 4 in the upper row.
  EXPECT_EQ(rle->Pixel(0, 1), raster::kStandardColors[1]);
  EXPECT_EQ(rle->Pixel(1, 1), raster::kStandardColors[2]);
  EXPECT_EQ(rle->Pixel(2, 1), raster::kStandardColors[1]);
  EXPECT_EQ(rle->Pixel(3, 0), raster::kStandardColors[4]);
}

struct Malformed {
  const char* what;
  // Changes the finished file in place. It is null where the fault lies in the RLE data itself.
  std::function<void(std::vector<std::uint8_t>&)> spoil;
  std::uint32_t compression = 0;
  std::vector<std::uint8_t> rle = {};
};

class BmpMalformed : public BmpTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(BmpMalformed, IsRefusedWithNothingMade) {
  const Malformed& c = GetParam();
  std::vector<std::uint8_t> file = FourBitFile(c.compression, c.rle);
  // Calling an empty std::function throws, so the cases without an edit must skip it.
  if (c.spoil) c.spoil(file);
  // Counted after the fixture has made its palette, so only an object left behind by the refused
  // read could change the number.
  const std::size_t objects = gdi_.ObjectCount();
  MemoryStream in(file);
  EXPECT_FALSE(ReadBmp(in, guarded_, *palette_, {})) << c.what;
  EXPECT_EQ(gdi_.ObjectCount(), objects) << c.what;
}

// The base file has 4 x 2 pixels, 16 colours and 8 bytes of data, and each limit is overstepped
// narrowly where possible: 17 colours, an RLE size of 9, a run of 5 in a row of 4. In the RLE data
// 0, 2, dx, dy is a move, so 0, 2, 0, 2 goes from row 0 to row 2, past the last one. A height of
// 0xFFFFFFFE is -2, the top-down form.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpMalformed,
    ::testing::Values(
        Malformed{"not BM", [](auto& f) { f[1] = 'A'; }},
        Malformed{"a core header of 12 bytes", [](auto& f) { Set32(f, 14, 12); }},
        Malformed{"a header of 108 bytes", [](auto& f) { Set32(f, 14, 108); }},
        Malformed{"width 0", [](auto& f) { Set32(f, 18, 0); }},
        Malformed{"negative width", [](auto& f) { Set32(f, 18, 0xFFFFFFFC); }},
        Malformed{"width beyond 32767", [](auto& f) { Set32(f, 18, 40000); }},
        Malformed{"height 0", [](auto& f) { Set32(f, 22, 0); }},
        Malformed{"top-down height", [](auto& f) { Set32(f, 22, 0xFFFFFFFE); }},
        Malformed{"two planes", [](auto& f) { Set16(f, 26, 2); }},
        Malformed{"32 bits", [](auto& f) { Set16(f, 28, 32); }},
        Malformed{"16 bits", [](auto& f) { Set16(f, 28, 16); }},
        Malformed{"0 bits", [](auto& f) { Set16(f, 28, 0); }},
        Malformed{"bit fields compression", [](auto& f) { Set32(f, 30, 3); }},
        Malformed{"RLE8 on a 4-bit file", [](auto& f) { Set32(f, 30, 1); }},
        Malformed{"more colours than 2^bits", [](auto& f) { Set32(f, 46, 17); }},
        Malformed{"a huge colour count", [](auto& f) { Set32(f, 46, 0x40000000); }},
        Malformed{"bits offset inside the header", [](auto& f) { Set32(f, 10, 20); }},
        Malformed{"bits offset past the end", [](auto& f) { Set32(f, 10, 0x7FFFFFF0); }},
        Malformed{"pixel data cut short", [](auto& f) { f.resize(f.size() - 1); }},
        Malformed{"a huge size that the file does not hold",
                  [](auto& f) { Set32(f, 18, 32767); Set32(f, 22, 32767); }},
        Malformed{"a huge RLE size field", [](auto& f) { Set32(f, 34, 0xFFFFFFFF); }, 2},
        Malformed{"an RLE size field of 0", [](auto& f) { Set32(f, 34, 0); }, 2},
        Malformed{"an RLE size past the end", [](auto& f) { Set32(f, 34, 9); }, 2},
        Malformed{"an RLE run past the row", nullptr, 2, {5, 0x12, 0, 0, 4, 0x34, 0, 1}},
        Malformed{"an RLE literal past the row", nullptr, 2, {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 0, 1}},
        Malformed{"an RLE delta past the right edge", nullptr, 2, {0, 2, 5, 0, 0, 1}},
        Malformed{"an RLE delta past the last row", nullptr, 2, {0, 2, 0, 2, 0, 1}},
        Malformed{"RLE rows past the last row", nullptr, 2, {0, 0, 0, 0, 0, 0, 4, 0x12, 0, 1}},
        Malformed{"RLE without its end mark", nullptr, 2, {4, 0x12, 0, 0, 4, 0x34, 0, 0}},
        Malformed{"RLE literal cut short", nullptr, 2, {0, 4, 0x12}}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return "Case" + std::to_string(info.index); });

TEST_F(BmpTest, ColoursUsedSmallerThanTheTableReadsOnlyThoseEntries) {
  std::vector<std::uint8_t> file = FourBitFile();
  // Two entries in the file; the pixel data follows them at once.
  Set32(file, 46, 2);
  // Keeps the headers and the first two of the 16 table entries.
  std::vector<std::uint8_t> shorter(file.begin(), file.begin() + 54 + 8);
  shorter.insert(shorter.end(), {0x01, 0x10, 0, 0, 0x11, 0x00, 0, 0});
  // The pixel data moves from 118 to 62. The image size copied with the header is still right, as
  // there are again 8 bytes of pixels.
  Set32(shorter, 10, 54 + 8);
  Set32(shorter, 2, std::uint32_t(shorter.size()));
  auto back = Read(shorter);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Pixel(0, 1), raster::kStandardColors[0]);
  EXPECT_EQ(back->Pixel(1, 1), raster::kStandardColors[1]);
  // Index 2 lies beyond the two colours given: black.
  EXPECT_EQ(back->Pixel(0, 0), raster::kStandardColors[1]);
}

TEST_F(BmpTest, CorrectBmpGivesAllBlackTablesTheStandardColours) {
  std::vector<std::uint8_t> file = FourBitFile();
  std::fill(file.begin() + 54, file.begin() + 54 + 64, 0);
  auto black = Read(file);
  ASSERT_TRUE(black);
  // With default options the black table is taken at its word, so index 3 is black too.
  EXPECT_EQ(black->Pixel(3, 1), raster::kBlack);
  BmpOptions correct;
  correct.correctBmp = true;
  auto corrected = Read(file, correct);
  ASSERT_TRUE(corrected);
  EXPECT_EQ(corrected->Pixel(3, 1), raster::kStandardColors[3]);
  EXPECT_EQ(corrected->Pixel(3, 0), raster::kStandardColors[7]);
}

TEST_F(BmpTest, CorrectBmpMakesEntryOneOfAnAllBlackMonochromeTableWhite) {
  raster::MonoBitmap mono = *raster::MonoBitmap::Create(8, 1);
  mono.SetBit(2, 0, true);
  MemoryStream out;
  WriteBmp(out, mono, 1, *palette_, {});
  std::vector<std::uint8_t> file = out.Bytes();
  // A 1-bit table has two entries, the 8 bytes from 54 on; clearing them makes both colours black.
  std::fill(file.begin() + 54, file.begin() + 62, 0);
  BmpOptions correct;
  correct.correctBmp = true;
  for (bool on : {false, true}) {
    MemoryStream in(file);
    BmpBitmap made = ReadBmp(in, guarded_, *palette_, on ? correct : BmpOptions{});
    ASSERT_TRUE(made.mono);
    // With both entries black the set bit reads as black; once entry one counts as white it reads
    // as set. The loop variable is therefore also the expected value.
    EXPECT_EQ(gdi_.Get(made.mono)->Bit(2, 0), on);
  }
}

TEST_F(BmpTest, PaletteDisplayReadsHalfIntensityFourBitColoursAsTheStandardOnes) {
  UsePaletteDisplay();
  std::vector<std::uint8_t> file = FourBitFile();
  // Entry 1 as the classic dark blue (0, 0, 128).
  file[54 + 4] = 128;
  auto back = Read(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Pixel(1, 1), raster::kStandardColors[1]);
}

}  // namespace
}  // namespace kestrawn::graphics
