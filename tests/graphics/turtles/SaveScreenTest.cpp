// Drawings made with the motion primitives, written by savescreen and
// compared with fixture bitmaps, pixel by pixel and byte by byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/graphics/turtles/TurtleSession.h"
#include "tests/support/FileSizeLimit.h"

namespace kestrawn::graphics {
namespace {

using testing::TurtleSession;

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The colour of pixel (x, y) of a 24-bit bottom-up BMP, as 0xRRGGBB.
std::uint32_t BmpPixel(const std::vector<std::uint8_t>& file, int x, int y) {
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(file[at]) | std::uint32_t(file[at + 1]) << 8 | std::uint32_t(file[at + 2]) << 16 |
           std::uint32_t(file[at + 3]) << 24;
  };
  const std::uint32_t offset = u32(10);
  const int width = static_cast<int>(u32(18)), height = static_cast<int>(u32(22));
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t at = offset + static_cast<std::size_t>(height - 1 - y) * row + static_cast<std::size_t>(x) * 3;
  return std::uint32_t(file[at + 2]) << 16 | std::uint32_t(file[at + 1]) << 8 | file[at];
}

class SaveScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("kestrawn-turtles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

// A square, a line that wraps over the top edge, and an erased stretch, on
// a canvas of 32 x 24 (origin at pixel (15, 11)).
const std::vector<std::string> kDrawing = {
    "pu setxy -6 -6 pd",
    "repeat 4 [fd 12 rt 90]",
    "pu setxy 10 6 pd fd 10",
    "pu setxy -6 0 pe seth 90 fd 4",
    "pd pu home",
};

TEST_F(SaveScreen, TheDrawingMatchesItsFixture) {
  TurtleSession s(32, 24);
  // Names without a directory go to the screen directory.
  s.L.files.screenPath = dir_.string();
  for (const std::string& line : kDrawing) ASSERT_EQ(s.Run(line), 0) << line;
  ASSERT_EQ(s.Run("savescreen \"Square"), 0);
  const std::vector<std::uint8_t> written = ReadFile(dir_ / "Square.bmp");
  ASSERT_FALSE(written.empty()) << "the name keeps its case and gets .bmp";
  // Pixels: the square's corners and sides, the wrapped line on both edges,
  // the erased stretch of the left side.
  const std::uint32_t black = 0x000000, white = 0xFFFFFF;
  const struct {
    int x, y;
    std::uint32_t color;
  } pixels[] = {
      {9, 17, black}, {9, 5, black},  {9, 11, white}, {9, 8, black},  {21, 5, black},  {21, 17, black},
      {15, 5, black}, {15, 17, black}, {15, 11, white}, {25, 5, black}, {25, 0, black}, {25, 23, black},
      {25, 18, black}, {25, 17, white}, {25, 6, white}, {12, 11, white}, {0, 0, white},
  };
  for (const auto& p : pixels) EXPECT_EQ(BmpPixel(written, p.x, p.y), p.color) << p.x << "," << p.y;
  const std::filesystem::path fixture = std::filesystem::path(KESTRAWN_TURTLE_FIXTURES) / "square.bmp";
  EXPECT_EQ(written, ReadFile(fixture));
}


TEST_F(SaveScreen, AFailedSaveLeavesWhatWasAtTheName) {
  TurtleSession s(32, 24);
  s.L.files.screenPath = dir_.string();
  for (const std::string& line : kDrawing) ASSERT_EQ(s.Run(line), 0) << line;
  { std::ofstream(dir_ / "Square.bmp", std::ios::binary) << "old picture"; }
  std::filesystem::create_symlink("/dev/full", dir_ / "Full.bmp");
  {
    // A disk with room for less than the picture.
    kestrawn::test::FileSizeLimit full(100);
    EXPECT_NE(s.Run("savescreen \"Square"), 0);
  }
  const std::vector<std::uint8_t> old = ReadFile(dir_ / "Square.bmp");
  EXPECT_EQ(std::string(old.begin(), old.end()), "old picture");
  // A device is written in place, never replaced or removed.
  EXPECT_NE(s.Run("savescreen \"Full"), 0);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "Full.bmp"));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Full.bmp", "Square.bmp"}));
  // With room again the picture replaces the old file.
  ASSERT_EQ(s.Run("savescreen \"Square"), 0);
  EXPECT_EQ(ReadFile(dir_ / "Square.bmp"),
            ReadFile(std::filesystem::path(KESTRAWN_TURTLE_FIXTURES) / "square.bmp"));
}

}  // namespace
}  // namespace kestrawn::graphics
