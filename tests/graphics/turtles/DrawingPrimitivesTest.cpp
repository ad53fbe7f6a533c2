// Fills, patterns and turtle text, checked in the bitmaps that savescreen
// writes: each test draws on a small canvas, saves it and reads pixels back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/graphics/turtles/TurtleSession.h"

namespace kestrawn::graphics {
namespace {

using testing::TurtleSession;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// A saved screen: its pixels as 0xRRGGBB.
struct Screen {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  int Count(std::uint32_t color, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += At(x, y) == color;
    return n;
  }
};

class DrawingPrimitives : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("kestrawn-drawing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the lines on a canvas of [width] x [height], saves the screen and
  // reads the 24-bit bottom-up bitmap back.
  Screen Draw(int width, int height, const std::vector<std::string>& lines) {
    TurtleSession s(width, height);
    s.L.files.screenPath = dir_.string();
    for (const std::string& line : lines) EXPECT_EQ(s.Run(line), 0) << line;
    EXPECT_EQ(s.Run("savescreen \"shot"), 0);
    std::ifstream in(dir_ / "shot.bmp", std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Screen screen;
    if (file.size() < 54) {
      ADD_FAILURE() << "no bitmap written";
      return screen;
    }
    auto u32 = [&](std::size_t at) {
      return std::uint32_t(file[at]) | std::uint32_t(file[at + 1]) << 8 | std::uint32_t(file[at + 2]) << 16 |
             std::uint32_t(file[at + 3]) << 24;
    };
    EXPECT_EQ(file[28], 24) << "a 24-bit bitmap";
    screen.width = static_cast<int>(u32(18));
    screen.height = static_cast<int>(u32(22));
    const std::size_t offset = u32(10);
    const std::size_t row = (static_cast<std::size_t>(screen.width) * 3 + 3) / 4 * 4;
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x) {
        const std::size_t at = offset + static_cast<std::size_t>(screen.height - 1 - y) * row + static_cast<std::size_t>(x) * 3;
        screen.pixels.push_back(std::uint32_t(file[at + 2]) << 16 | std::uint32_t(file[at + 1]) << 8 | file[at]);
      }
    }
    return screen;
  }

  std::filesystem::path dir_;
};

// Standard colour 4 (red) as the canvas holds it.
std::uint32_t Red(const Screen& s) { return s.At(0, 0); }

TEST_F(DrawingPrimitives, FillPatternsHatchTheFloodFill) {
  // Solid: every pixel of the blank canvas takes the fill colour.
  const Screen solid = Draw(32, 24, {"setfc 4 fill"});
  const std::uint32_t red = Red(solid);
  EXPECT_NE(red, kWhite);
  EXPECT_EQ(solid.Count(red, 0, 0, 31, 23), 32 * 24);
  // Horizontal hatch (5): whole rows of the colour, one in eight, the rest
  // of the canvas left as it was.
  const Screen rows = Draw(32, 24, {"setfc 4 setfp 5 fill"});
  int full = 0;
  for (int y = 0; y < 24; ++y) {
    const int n = rows.Count(red, 0, y, 31, y);
    EXPECT_TRUE(n == 0 || n == 32) << "row " << y;
    full += n == 32;
  }
  EXPECT_EQ(full, 3);
  EXPECT_EQ(rows.Count(kWhite, 0, 0, 31, 23), 32 * 21);
  // Vertical hatch (6): whole columns, one in eight.
  const Screen columns = Draw(32, 24, {"setfc 4 setfp 6 fill"});
  int tall = 0;
  for (int x = 0; x < 32; ++x) tall += columns.Count(red, x, 0, x, 23) == 24;
  EXPECT_EQ(tall, 4);
  EXPECT_EQ(columns.Count(kWhite, 0, 0, 31, 23), 24 * 28);
  // Cross hatch (2) has both.
  const Screen cross = Draw(32, 24, {"setfc 4 setfp 2 fill"});
  EXPECT_EQ(cross.Count(red, 0, 0, 31, 23), 3 * 32 + 4 * 24 - 3 * 4);
}

TEST_F(DrawingPrimitives, FillModeOneStopsAtThePenColour) {
  // A square outline of 21 x 21 pixels around the centre (15, 11), filled
  // from inside up to its border.
  const Screen s = Draw(32, 24, {"pu setxy -10 -10 pd setpc 1", "repeat 4 [fd 20 rt 90]",
                                 "pu home setfc 4 setfillmode 1 fill"});
  const std::uint32_t blue = s.At(5, 1);
  const std::uint32_t red = s.At(15, 11);
  EXPECT_NE(blue, kWhite);
  EXPECT_NE(red, kWhite);
  EXPECT_NE(red, blue);
  EXPECT_EQ(s.Count(red, 6, 2, 24, 20), 19 * 19) << "the inside, all of it";
  EXPECT_EQ(s.At(0, 0), kWhite) << "nothing outside";
  EXPECT_EQ(s.At(31, 23), kWhite);
}

TEST_F(DrawingPrimitives, PolygonFillsInsideItsOutlineWithTheFillPattern) {
  const Screen s = Draw(32, 24, {"ht pu setxy -10 -10 setpc 1 setfc 4", "polygon [4 [20 90]]"});
  const std::uint32_t blue = s.At(5, 21);
  const std::uint32_t red = s.At(15, 11);
  EXPECT_NE(blue, kWhite);
  EXPECT_NE(red, blue);
  EXPECT_EQ(s.Count(blue, 5, 1, 25, 1), 21) << "the top edge in the pen colour";
  EXPECT_EQ(s.Count(red, 6, 2, 24, 20), 19 * 19);
  EXPECT_EQ(s.At(3, 11), kWhite);
  // The same figure hatched: the inside is no longer all of the colour.
  const Screen hatched = Draw(32, 24, {"ht pu setxy -10 -10 setpc 1 setfc 4 setfp 5", "polygon [4 [20 90]]"});
  const int inside = hatched.Count(red, 6, 2, 24, 20);
  EXPECT_GT(inside, 0);
  EXPECT_LT(inside, 19 * 19 / 2);
}

TEST_F(DrawingPrimitives, PenPatternsDashAThinLineOnly) {
  auto drawn = [](const Screen& s) { return s.Count(kBlack, 15, 0, 15, 20); };
  // A solid line of 21 pixels (its end pixel painted too) up the middle,
  // then dashed and dotted.
  EXPECT_EQ(drawn(Draw(32, 24, {"ht pu setxy 0 -9 pd fd 20"})), 21);
  const int dashes = drawn(Draw(32, 24, {"ht pu setxy 0 -9 pd setpattern 1 fd 20"}));
  const int dots = drawn(Draw(32, 24, {"ht pu setxy 0 -9 pd setpattern 2 fd 20"}));
  EXPECT_GT(dashes, 0);
  EXPECT_LT(dashes, 21);
  EXPECT_GT(dots, 0);
  EXPECT_LT(dots, 21);
  EXPECT_NE(dashes, dots);
  // A pattern above 4 keeps the style the line had; a wide pen is solid.
  EXPECT_EQ(drawn(Draw(32, 24, {"ht pu setxy 0 -9 pd setpattern 9 fd 20"})), 21);
  EXPECT_EQ(drawn(Draw(32, 24, {"ht pu setxy 0 -9 pd setpattern 1 setpw 3 fd 20"})), 21);
}

// The dark pixels of a screen within a rectangle.
int Ink(const Screen& s, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += s.At(x, y) != kWhite;
  return n;
}

TEST_F(DrawingPrimitives, TurtleTextRunsAlongTheHeadingInABundledFont) {
  // At heading 0 the text runs to the right of the turtle's pixel (31, 31),
  // hanging below it from its top.
  const Screen across =
      Draw(64, 64, {"ht pu setttext \"DejaVu\\ Sans [12 400 0 0 0]", "tt \"Hello"});
  EXPECT_GT(Ink(across, 32, 32, 63, 63), 20);
  EXPECT_EQ(Ink(across, 0, 0, 63, 30), 0) << "nothing above the top of the text";
  EXPECT_EQ(Ink(across, 0, 0, 30, 63), 0) << "nothing left of the start";
  // At heading 90 it runs downward, and the cell lies left of the pixel.
  const Screen down =
      Draw(64, 64, {"ht pu rt 90 setttext \"DejaVu\\ Sans [12 400 0 0 0]", "tt \"Hello"});
  EXPECT_GT(Ink(down, 0, 32, 31, 63), 20);
  EXPECT_EQ(Ink(down, 33, 0, 63, 63), 0);
  EXPECT_EQ(Ink(down, 0, 0, 63, 30), 0);
  // On the baseline the letters stand above the pixel's row instead.
  const Screen baseline =
      Draw(64, 64, {"ht pu setttext \"DejaVu\\ Sans [12 400 0 0 1]", "tt \"Hello"});
  EXPECT_GT(Ink(baseline, 32, 16, 63, 31), 20);
  EXPECT_EQ(Ink(baseline, 0, 34, 63, 63), 0);
  // Opaque cells take the background colour: on a coloured background the
  // cell behind the letters is white no more than the background is.
  const Screen opaque = Draw(64, 64, {"ht pu setbg 1 setpc 15", "setttext \"DejaVu\\ Sans\\ Mono [12 700 0 1 0]",
                                      "(tt \"ab [c d])"});
  EXPECT_GT(opaque.Count(kWhite, 32, 32, 63, 63), 20) << "the letters, in the pen colour";
  EXPECT_EQ(opaque.Count(kWhite, 0, 0, 63, 30), 0);
}

TEST_F(DrawingPrimitives, TextOfSeveralInputsIsOneLineWithBlanks) {
  // "ab c d" in the fixed-pitch face is six cells wide: as wide as a word
  // of six letters.
  const Screen several = Draw(96, 32, {"ht pu setxy -47 0", "setttext \"DejaVu\\ Sans\\ Mono [10 400 0 0 0]",
                                       "(tt \"ab [c d])"});
  const Screen one = Draw(96, 32, {"ht pu setxy -47 0", "setttext \"DejaVu\\ Sans\\ Mono [10 400 0 0 0]",
                                   "tt \"abxcxd"});
  auto lastColumn = [](const Screen& s) {
    int last = -1;
    for (int x = 0; x < s.width; ++x)
      if (Ink(s, x, 0, x, s.height - 1) > 0) last = x;
    return last;
  };
  EXPECT_GT(lastColumn(several), 20);
  EXPECT_NEAR(lastColumn(several), lastColumn(one), 2);
}

}  // namespace
}  // namespace kestrawn::graphics
