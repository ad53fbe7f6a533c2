// The clipboard word in place of a picture's name: loadscreen, savescreen,
// loadbitmap and savebitmap read and write the clipboard's bitmap, and
// saveimage and loadimage its shape data; without a clipboard the word is
// the file error.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphics/World.h"
#include "graphics/images/BitmapFiles.h"
#include "graphics/images/Pictures.h"
#include "tests/graphics/images/ImageSession.h"

namespace kestrawn::graphics {
namespace {

using testing::ImageSession;

constexpr raster::ColorRef kRed = raster::Rgb(255, 0, 0);

// A colour that tells the pixel's place: (x, y) -> (x, y, 9).
raster::ColorRef Place(int x, int y) { return raster::Rgb(std::uint8_t(x), std::uint8_t(y), 9); }

raster::ColorBitmap Painted(int w, int h) {
  raster::ColorBitmap b = *raster::ColorBitmap::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, Place(x, y));
  return b;
}

class ClipboardPictures : public ::testing::Test {
 protected:
  ImageSession s;
  TurtleWorld& W = World(s.L);
  // The clipboard the hooks below read and write.
  std::optional<ClipboardPicture> board;
  long baseline = 0;

  void SetUp() override {
    baseline = s.Unheld();
    s.L.files.screenPath = s.dir.string();
    W.putClipboardPicture = [this](core::Interp&, const ClipboardPicture& p) {
      board = p;
      return true;
    };
    W.clipboardPicture = [this](core::Interp&) { return board; };
  }
  void TearDown() override {
    s.Run("ern [p q]");
    EXPECT_EQ(s.Unheld(), baseline);
  }
  raster::ColorBitmap Canvas() { return *s.gdi.Get(W.canvas.Bitmap()); }
  // A rectangle list: the canvas pixel (left, top) in turtle coordinates,
  // then the width and height.
  std::string Rect(int left, int top, int width, int height) {
    const GraphGeometry& g = W.geometry;
    return "[" + std::to_string(left - g.originX) + " " + std::to_string(g.originY - top) + " " +
           std::to_string(width) + " " + std::to_string(height) + "]";
  }
};

TEST_F(ClipboardPictures, TheWholeCanvasGoesToTheClipboardAndComesBack) {
  W.canvas.Dc().SetPixel(3, 4, kRed);
  ASSERT_EQ(s.Run("savescreen \"clipboard"), 0);
  ASSERT_TRUE(board);
  EXPECT_EQ(board->bitmap, Canvas());
  EXPECT_TRUE(board->palette.empty()) << "no palette on a true-colour display";
  EXPECT_TRUE(W.canvas.Dc().HasSurface()) << "the canvas bitmap was put back";

  board->bitmap = Painted(30, 20);
  ASSERT_EQ(s.Run("loadscreen \"CLIPBOARD"), 0);
  EXPECT_EQ(W.canvas.Width(), 30);
  EXPECT_EQ(W.canvas.Height(), 20);
  EXPECT_EQ(Canvas(), Painted(30, 20));
  EXPECT_TRUE(std::filesystem::is_empty(s.dir)) << "no file was written or read instead";
}

// The word in any letter case, through every reader and writer of bitmaps.
TEST_F(ClipboardPictures, EveryBitmapReaderAndWriterTakesTheClipboard) {
  W.canvas.Dc().SetPixel(3, 4, kRed);
  ASSERT_EQ(s.Run("(savescreen \"ClipBoard " + Rect(2, 3, 5, 6) + ")"), 0);
  ASSERT_TRUE(board);
  EXPECT_EQ(board->bitmap.Dimensions(), (raster::Size{5, 6}));
  EXPECT_EQ(board->bitmap.Pixel(1, 1), kRed);

  board->bitmap = Painted(120, 120);
  ASSERT_EQ(s.Run("(loadscreen \"clipboard " + Rect(0, 0, 100, 100) + ")"), 0);
  EXPECT_EQ(W.canvas.Width(), 640) << "at a place the canvas stays";
  EXPECT_EQ(Canvas().Pixel(0, 0), Place(0, 0));
  EXPECT_EQ(Canvas().Pixel(99, 99), Place(99, 99));
  EXPECT_EQ(Canvas().Pixel(100, 0), raster::kWhite) << "cut to the rectangle";

  board->bitmap = Painted(200, 7);
  ASSERT_EQ(s.Run("make \"p loadbitmap \"clipboard"), 0);
  ImageView v = s.ImageOf("p", 0);
  EXPECT_EQ(v.width, 200);
  EXPECT_EQ(v.height, 7);
  EXPECT_FALSE(v.mask);
  EXPECT_EQ(s.PixelOf(v, 199, 6), Place(199, 6));

  board.reset();
  ASSERT_EQ(s.Run("savebitmap \"clipboard :p"), 0);
  ASSERT_TRUE(board);
  EXPECT_EQ(board->bitmap, Painted(200, 7));
  EXPECT_TRUE(std::filesystem::is_empty(s.dir));
}

// Reading a clipboard that holds no bitmap, and reading or writing where
// there is no clipboard at all (the console): the file error of each
// primitive with the name as given; the canvas and the directory as they
// were.
TEST_F(ClipboardPictures, NoBitmapOrNoClipboardIsTheFileError) {
  struct Case {
    const char* line;
    std::uint16_t error;
    bool withClipboard;  // the hooks are there, the clipboard holds no bitmap
  };
  const Case cases[] = {
      {"loadscreen \"clipboard", 0x021A, true},
      {"(loadscreen \"clipboard [0 0 10 10])", 0x021A, true},
      {"make \"q loadbitmap \"clipboard", 0x041A, true},
      {"loadscreen \"clipboard", 0x021A, false},
      {"savescreen \"clipboard", 0x031A, false},
      {"(savescreen \"clipboard [0 0 5 5])", 0x031A, false},
      {"make \"q loadbitmap \"clipboard", 0x041A, false},
      {"savebitmap \"clipboard getimage [1 1 1 1]", 0x031A, false},
  };
  W.canvas.Dc().SetPixel(5, 5, kRed);
  for (const Case& c : cases) {
    if (!c.withClipboard) {
      W.putClipboardPicture = nullptr;
      W.clipboardPicture = nullptr;
    }
    board.reset();
    EXPECT_EQ(s.Run(c.line), c.error) << c.line;
    EXPECT_EQ(core::WordText(s.L, s.L.errors.datum), "clipboard") << c.line;
    EXPECT_EQ(W.canvas.Width(), 640) << c.line;
    EXPECT_EQ(Canvas().Pixel(5, 5), kRed) << c.line;
    EXPECT_FALSE(board) << c.line;
  }
  EXPECT_TRUE(std::filesystem::is_empty(s.dir));
}

// A canvas is at most 2048 pixels a side, whatever another program put on
// the clipboard.
TEST_F(ClipboardPictures, APictureLargerThanAnyCanvasIsRefused) {
  board = ClipboardPicture{*raster::ColorBitmap::Create(kMaxGraphicsSide + 1, 2, kRed), {}};
  EXPECT_EQ(s.Run("loadscreen \"clipboard"), 0x021A);
  EXPECT_EQ(W.canvas.Width(), 640);
  board = ClipboardPicture{*raster::ColorBitmap::Create(kMaxGraphicsSide, 2, kRed), {}};
  ASSERT_EQ(s.Run("loadscreen \"clipboard"), 0);
  EXPECT_EQ(W.canvas.Width(), kMaxGraphicsSide);
}

// On a palette display the program palette goes with a picture, and a
// palette that comes with one joins the program palette.
TEST_F(ClipboardPictures, OnAPaletteDisplayThePaletteTravelsWithThePicture) {
  W.palette.SetPaletteDisplay(true);
  ASSERT_EQ(s.Run("savescreen \"clipboard"), 0);
  ASSERT_TRUE(board);
  std::vector<raster::ColorRef> table;
  for (const raster::PaletteEntry& e : W.palette.Table()) table.push_back(e.Color());
  EXPECT_EQ(board->palette, table);

  const int before = W.palette.EntryCount();
  board = ClipboardPicture{Painted(4, 4), {raster::Rgb(1, 2, 3), raster::Rgb(4, 5, 6), table.front()}};
  ASSERT_EQ(s.Run("loadscreen \"clipboard"), 0);
  EXPECT_EQ(W.palette.EntryCount(), before + 2) << "the two new colours, not the one it had";
  W.palette.SetPaletteDisplay(false);
}

// saveimage puts the shape file on the clipboard as "lgw" data, where
// loadimage finds it again.
TEST_F(ClipboardPictures, ShapesTravelAsLgwData) {
  s.host.clipboardOn = true;
  ASSERT_EQ(s.Run("make \"p getimage [1 2 3 4]"), 0);
  ASSERT_EQ(s.Run("saveimage \"Clipboard :p"), 0);
  ASSERT_EQ(s.host.clipboard.data.count("lgw"), 1u);
  ASSERT_EQ(s.Run("make \"q loadimage \"clipboard []"), 0);
  const ImageView saved = s.ImageOf("p", 0), read = s.ImageOf("q", 0);
  EXPECT_EQ(read.width, saved.width);
  EXPECT_EQ(read.height, saved.height);
  EXPECT_EQ(read.hotX, saved.hotX);
  EXPECT_EQ(read.hotY, saved.hotY);
  EXPECT_EQ(*s.gdi.Get(read.bitmap), *s.gdi.Get(saved.bitmap));
  EXPECT_TRUE(std::filesystem::is_empty(s.dir));
  s.host.clipboardOn = false;
  EXPECT_EQ(s.Run("saveimage \"clipboard :p"), 0x011A) << "no clipboard to write to";
}

}  // namespace
}  // namespace kestrawn::graphics
