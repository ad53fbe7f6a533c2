// Drawings made by Logo lines on a canvas without a window, saved with savescreen and compared with fixture bitmaps.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

#include "core/files/FilePrimitives.h"
#include "graphics/bmp/Bmp.h"
#include "platform/raster/StandardColors.h"
#include "tests/graphics/canvas/WorldSession.h"

namespace kestrawn::graphics {
namespace {

using testing::WorldSession;

// Runs Logo lines through the top-level loop on a 40 by 30 canvas, lets savescreen write the
// result into a temporary directory, and reads that file back to compare it pixel by pixel. SetUp
// must make the directory before a session runs, because savescreen writes into its bitmap
// directory and TearDown removes the whole tree. The saved files are read with GDI objects of the
// fixture's own, apart from those of the session.
class DrawingSession : public ::testing::Test {
 protected:
  DrawingSession() : s_(40, 30, false) {}

  void SetUp() override {
    char pattern[] = "/tmp/kestrawn-drawing-XXXXXX";
    // mkdtemp writes the chosen name over the X letters, so the pattern has to be a writable
    // array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The session starts in this directory; savescreen completes a bare
    // name with the bitmap directory the start-up derives from it.
    core::InitFiles(s_.L, dir_);
    std::filesystem::create_directories(s_.L.files.screenPath);
    screen_ = s_.L.files.screenPath;
  }

  std::string Session(const std::vector<std::string>& lines) { return s_.Session(lines, dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The bitmap of a file, read as any bitmap file is.
  std::shared_ptr<raster::ColorBitmap> Load(const std::string& path) {
    BmpBitmap made = LoadBitmapFile(path, guarded_, palette_, {});
    return made.color ? gdi_.Get(made.color) : nullptr;
  }

  void ExpectSavedEqualsFixture(const std::string& saved, const std::string& fixture) {
    auto actual = Load(screen_ + "/" + saved);
    auto expected = Load(std::string(KESTRAWN_CANVAS_FIXTURES) + "/" + fixture);
    ASSERT_TRUE(actual) << saved;
    ASSERT_TRUE(expected) << fixture;
    EXPECT_EQ(*actual, *expected);
    // Prints the picture on a mismatch: '.' is white in both, '#' another colour in both, and 'X'
    // a pixel that differs.
    if (*actual != *expected) {
      for (int y = 0; y < actual->Height(); ++y) {
        std::string row;
        for (int x = 0; x < actual->Width(); ++x)
          row += actual->Pixel(x, y) == expected->Pixel(x, y) ? (actual->Pixel(x, y) == raster::kWhite ? '.' : '#') : 'X';
        ADD_FAILURE() << row;
      }
    }
  }

  WorldSession s_;
  std::string dir_;
  std::string screen_;
  raster::GdiObjects gdi_;
  // Built from gdi_ and used by palette_, so these three members must keep their order.
  raster::GuardedGdi guarded_{gdi_, {}};
  raster::ProgramPalette palette_{guarded_, false, 256, raster::kStandardColors};
};

TEST_F(DrawingSession, RectangleDrawnByForwardAndRight) {
  // Two rounds of two right turns make 360 degrees, so the heading printed at the end is 0 again.
  EXPECT_EQ(Session({"pu setxy -10 -5 pd",
                        "repeat 2 [fd 10 rt 90 fd 15 rt 90]",
                        "savescreen \"Rectangle",
                        "print heading"}),
            "0\n");
  ExpectSavedEqualsFixture("Rectangle.bmp", "rectangle.bmp");
}

TEST_F(DrawingSession, ErasePenTakesTheLineAway) {
  // The second stroke starts at (0, 10) heading 180 and runs down to (0, -10), crossing the drawn
  // line at the origin.
  EXPECT_EQ(Session({"pu setxy -15 0 pd rt 90 fd 30",
                        "pu setxy 0 10 pd penerase rt 90 fd 20",
                        "savescreen \"crossing.bmp"}),
            "");
  ExpectSavedEqualsFixture("crossing.bmp", "erased-crossing.bmp");
}

TEST_F(DrawingSession, ClearscreenLeavesAWhiteCanvas) {
  EXPECT_EQ(Session({"fd 10 rt 45 fd 10", "clearscreen", "savescreen \"clear"}), "");
  auto saved = Load(screen_ + "/clear.bmp");
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, *raster::ColorBitmap::Create(40, 30, raster::kWhite));
}

TEST_F(DrawingSession, SavingWhereNoFileCanBeMadeIsAnError) {
  // With its directory gone the save fails; the error names the file and the loop still runs the
  // next line.
  std::filesystem::remove_all(screen_);
  const std::string out = Session({"savescreen \"Picture", "print \"after"});
  EXPECT_NE(out.find("Picture"), std::string::npos) << out;
  EXPECT_NE(out.find("after"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(screen_ + "/Picture.bmp"));
}

}  // namespace
}  // namespace kestrawn::graphics
