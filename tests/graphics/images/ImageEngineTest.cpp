// The image engine: its transcript run line by line with the drawing objects counted after every call, and the geometry GET cannot read (sizes, hot spots, shared bitmaps).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "platform/raster/StandardColors.h"
#include "graphics/World.h"
#include "graphics/images/ImagePrimitive.h"
#include "graphics/images/ImageState.h"
#include "tests/graphics/images/ImageSession.h"

namespace kestrawn::graphics {
namespace {

using testing::ImageSession;

class ImageEngine : public ::testing::Test {
 protected:
  ImageSession s;
  long baseline = 0;
  void SetUp() override { baseline = s.Unheld(); }
  void TearDown() override {
    s.Run("erall");
    EXPECT_EQ(s.Unheld(), baseline);
  }
  // The image of a picture variable after [line] made it.
  ImageView Made(const std::string& line, int n = 0) {
    EXPECT_EQ(s.Run("make \"p " + line), 0) << line;
    return s.ImageOf("p", n);
  }
};

// Every line of the engine's transcript, failing ones included, leaves no
// drawing object that no image node holds, and prints what the transcript
// expects.
TEST_F(ImageEngine, TheTranscriptGivesEveryBitmapBack) {
  std::ifstream in(KESTRAWN_IMAGE_TRANSCRIPT ".lgo");
  std::ifstream expected(KESTRAWN_IMAGE_TRANSCRIPT ".out");
  ASSERT_TRUE(in && expected);
  std::string line, output;
  int lines = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';') continue;
    ++lines;
    if (s.Run(line) != 0) core::ReportError(s.L);
    output += s.Output();
    EXPECT_EQ(s.Unheld(), baseline) << line;
  }
  EXPECT_GT(lines, 100);
  std::stringstream want;
  want << expected.rdbuf();
  EXPECT_EQ(output, want.str());
}

TEST_F(ImageEngine, NewSizesAreClippedAndEmptySidesGiveTheEmptyImage) {
  ImageView v = Made("(image [300 -20] \"new)");
  EXPECT_EQ(v.width, 255);
  EXPECT_EQ(v.height, 20);
  EXPECT_TRUE(v.mask);
  v = Made("(image [2 3 4 5] \"new)");
  EXPECT_EQ(v.hotX, 2);
  EXPECT_EQ(v.hotY, 3);
  EXPECT_EQ(v.width, 4);
  EXPECT_EQ(v.height, 5);
  // An opaque right colour needs no mask.
  v = Made("(image 15 \"rco [4 4] \"new -1 \"rco)");
  EXPECT_FALSE(v.mask);
  for (const char* list : {"[0 0]", "[0 5]", "[]"}) {
    ASSERT_EQ(s.Run(std::string("make \"p (image ") + list + " \"new)"), 0) << list;
    EXPECT_EQ(s.Value("p"), TurtleSetOf(s.L).emptyImage) << list;
  }
  // Two images are one picture, in the order made.
  ASSERT_EQ(s.Run("make \"p (image [10 10] \"new [5 5] \"new)"), 0);
  EXPECT_EQ(s.ImageOf("p", 0).width, 10);
  EXPECT_EQ(s.ImageOf("p", 1).width, 5);
}

TEST_F(ImageEngine, SettingsHaveTheirDefaultsAndAreClipped) {
  ImageEngineSettings& e = World(s.L).images.engine;
  EXPECT_EQ(e.left, (ImageColour{raster::kBlack, false}));
  EXPECT_EQ(e.right, (ImageColour{raster::kBlack, true}));
  EXPECT_TRUE(e.transparentPut);
  EXPECT_FALSE(e.diagonalFill);
  EXPECT_EQ(e.penWidth, 1);
  EXPECT_EQ(e.bevelWidth, 2);
  EXPECT_EQ(e.fontSize, 12);
  EXPECT_EQ(e.fontWeight, 600);
  ASSERT_EQ(s.Run("(image 20 \"wid 0 \"wbu 7 \"tpu 0 \"ras)"), 0);
  EXPECT_EQ(e.penWidth, 5);
  EXPECT_EQ(e.bevelWidth, 1);
  EXPECT_TRUE(e.transparentPut);
  // Without a palette the raster flag stays on.
  EXPECT_TRUE(e.raster);
  ASSERT_EQ(s.Run("(image [Arial 14] \"fon)"), 0);
  EXPECT_EQ(e.fontName, "Arial");
  EXPECT_EQ(e.fontSize, 14);
  ASSERT_EQ(s.Run("(image [Times New Roman] \"fon)"), 0);
  EXPECT_EQ(e.fontName, "Times New Roman");
  EXPECT_EQ(e.fontSize, 14);
  ASSERT_EQ(s.Run("(image [20 700 1] \"fon)"), 0);
  EXPECT_EQ(e.fontName, "Times New Roman");
  EXPECT_EQ(e.fontWeight, 700);
  EXPECT_TRUE(e.italic);
  EXPECT_EQ(s.Run("(image [Arial 14 700 1 5] \"fon)"), 0x0002);
  ASSERT_EQ(s.Run("(image [] \"fon)"), 0);
  EXPECT_EQ(e.fontName, "");
  // A workspace reset brings the defaults back.
  ResetImageEngine(s.L);
  EXPECT_EQ(e.penWidth, 1);
}

TEST_F(ImageEngine, CopyMovesTheHotSpotAndRotationKeepsIt) {
  ImageView v = Made("(image [3 4 10 10] \"new [-5 -5 20 20] \"cop)");
  EXPECT_EQ(v.width, 20);
  EXPECT_EQ(v.hotX, 8);
  EXPECT_EQ(v.hotY, 9);
  v = Made("(image [1 2 10 20] \"new 90 \"rot)");
  EXPECT_EQ(v.width, 20);
  EXPECT_EQ(v.height, 10);
  EXPECT_EQ(v.hotX, 1);
  // A free rotation of 100 x 100 makes a square of 142 and trims it.
  v = Made("(image 4 \"rco [100 100] \"new -1 \"rco 45 \"rot)");
  EXPECT_GE(v.width, 140);
  EXPECT_GE(v.height, 140);
  EXPECT_LT(v.width + v.height, 2 * 142);
  v = Made("(image 4 \"rco [100 100] \"new 45 \"rot)");
  EXPECT_EQ(v.width, 142);
  ASSERT_EQ(s.Run("(image -1 \"rco)"), 0);
  // TIL limits its angle to 45 degrees either way.
  const int w60 = Made("(image 4 \"rco [10 10] \"new -1 \"rco 60 \"til)").width;
  EXPECT_EQ(w60, Made("(image 4 \"rco [10 10] \"new -1 \"rco 45 \"til)").width);
  // Rows shift by up to 9 pixels: 19 columns hold the leaning square.
  EXPECT_EQ(w60, 19);
  EXPECT_EQ(Made("(image 4 \"rco [10 10] \"new -1 \"rco -30 \"til)").width,
            Made("(image 4 \"rco [10 10] \"new -1 \"rco 330 \"til)").width);
  // HFL twice gives the hot spot back.
  v = Made("(image [2 3 10 10] \"new \"hfl)");
  EXPECT_EQ(v.hotY, 6);
  v = Made("(image [2 3 10 10] \"new \"hfl \"hfl)");
  EXPECT_EQ(v.hotY, 3);
}

TEST_F(ImageEngine, ResizeScalesTheHotSpotAndClipsTo255) {
  ImageView v = Made("(image [40 20 200 100] \"new 2 \"res)");
  EXPECT_EQ(v.width, 255);
  EXPECT_EQ(v.height, 200);
  EXPECT_EQ(v.hotX, 51);
  EXPECT_EQ(v.hotY, 40);
  v = Made("(image [5 5] \"new 1.5 \"res)");
  EXPECT_EQ(v.width, 8);  // 7.5 goes to the even neighbour
}

TEST_F(ImageEngine, TextMakesAnImageNoLargerThan255) {
  ImageView v = Made("(image [Hi] \"tex)");
  EXPECT_GT(v.width, 0);
  EXPECT_GT(v.height, 0);
  EXPECT_EQ(v.hotX, 0);
  ASSERT_EQ(s.Run("make \"long [] repeat 60 [make \"long lput \"word :long]"), 0);
  v = Made("(image :long \"tex)");
  EXPECT_LE(v.width, 255);
  EXPECT_GT(v.width, 100);
}

TEST_F(ImageEngine, OutputNeverSharesBitmapsWithAnInput) {
  ASSERT_EQ(s.Run("make \"a (image 4 \"rco [6 6] \"new -1 \"rco)"), 0);
  const ImageView a = s.ImageOf("a", 0);
  for (const char* ops : {"\"red", "[1 1] \"hot", "0 \"rot", "[0 0 6 6] \"cop", "1 \"res"}) {
    const ImageView v = Made(std::string("(image :a ") + ops + ")");
    EXPECT_NE(v.bitmap, a.bitmap) << ops;
    EXPECT_TRUE(s.gdi.Get(v.bitmap)) << ops;
    EXPECT_EQ(s.PixelOf(v, 0, 0), s.PixelOf(a, 0, 0)) << ops;
  }
  EXPECT_EQ(Made("(image :a [1 1] \"hot)").hotX, 1);
  // A picture of three images gives its first.
  ASSERT_EQ(s.Run("make \"three (image [1 1] \"new [2 2] \"new [3 3] \"new)"), 0);
  EXPECT_EQ(Made("(image :three [0 0] \"hot)").width, 1);
  // The mask of an image made opaque is dropped.
  EXPECT_FALSE(Made("(image [4 4] \"new [0 0] \"fil)").mask);
}

TEST_F(ImageEngine, DestroyEmptiesEveryOperandThatSharesTheBitmaps) {
  ASSERT_EQ(s.Run("make \"a (image 4 \"rco [6 6] \"new -1 \"rco)"), 0);
  const long held = s.Unheld();
  // The second operand holds the same bitmaps as the first; after DESTROY
  // it is empty and nothing is deleted twice or left behind.
  ASSERT_EQ(s.Run("make \"p (image :a :a \"destroy)"), 0);
  EXPECT_EQ(s.Value("p"), TurtleSetOf(s.L).emptyImage);
  EXPECT_FALSE(s.ImageOf("a", 0).bitmap);
  EXPECT_EQ(s.ImageOf("a", 0).width, 0);
  EXPECT_EQ(s.Unheld(), held);
  // A made image destroyed is simply released.
  ASSERT_EQ(s.Run("(image [3 3] \"new \"destroy)"), 0);
  EXPECT_EQ(s.Unheld(), held);
}

TEST_F(ImageEngine, LocalNamesMatchWholeWordsBesideTheEnglishKeywords) {
  ASSERT_TRUE(core::SetPrimitiveLanguage(s.L, 1));
  ASSERT_EQ(s.Run("make \"p (imagem [2 2] \"new 4 \"lcolor [0 0] \"fil)"), 0);
  EXPECT_EQ(s.PixelOf(s.ImageOf("p", 0), 1, 1), raster::StandardColor(4));
  ASSERT_EQ(s.Run("(imagem :p \"destroy)"), 0);
  EXPECT_FALSE(s.ImageOf("p", 0).bitmap);
  EXPECT_EQ(s.Run("(imagem :p \"des)"), 0x0002);
  ASSERT_TRUE(core::SetPrimitiveLanguage(s.L, 0));
}

TEST_F(ImageEngine, FullOperandStackAndResumesLeaveNothingBehind) {
  std::string line = "(image";
  for (int i = 0; i < 41; ++i) line += " [1 1] \"new";
  EXPECT_EQ(s.Run(line + ")"), 0x0805);
  EXPECT_EQ(s.Unheld(), baseline);
  // An error thrown from a procedure inside the inputs ends nothing early;
  // a catch around an image whose output fails still gives bitmaps back.
  ASSERT_EQ(s.Run("catch \"error [make \"p (image [4 4] \"new [5 5] \"new 4)]"), 0);
  EXPECT_EQ(s.Unheld(), baseline);
}

}  // namespace
}  // namespace kestrawn::graphics
