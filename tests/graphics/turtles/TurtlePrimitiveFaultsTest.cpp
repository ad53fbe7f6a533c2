// Regression tests of the turtle primitives, each named after its fault.
#include <gtest/gtest.h>

#include <cstring>

#include "core/heap/Allocator.h"
#include "core/values/Lists.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/turtles/PolygonPrimitives.h"
#include "tests/graphics/turtles/TurtleSession.h"

namespace kestrawn::graphics {
namespace {

using testing::TurtleSession;

// A picture of one 3 x 3 black image with its hot spot in the middle.
core::Node BlackSquarePicture(TurtleSession& s) {
  TurtleWorld& W = World(s.L);
  const raster::BitmapHandle bitmap = W.gdi.CreateCompatibleBitmap(3, 3);
  auto pixels = W.gdi.Get(bitmap);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) pixels->SetPixel(x, y, raster::kBlack);
  core::Node image = core::NewImage(s.L, bitmap.id, 0);
  core::Rooted roots(s.L, image);
  WriteImageGeometry(s.L, image, 1, 1, 3, 3);
  core::Node picture = core::NewWord(s.L, core::kPicture + 1, 4);
  auto* word = core::At<core::WordNode>(s.L, picture);
  word->length = 4;
  std::memcpy(word->Data(), &image, sizeof image);
  return picture;
}

std::string Line(TurtleSession& s, std::string_view line) {
  EXPECT_EQ(s.Run(line), 0) << line;
  return s.Output();
}

TEST(TurtlePrimitiveFaults, SetpenstateRecoloursTheShapeAsSetpencolorDoes) {
  TurtleSession s(40, 30);
  core::Node picture = BlackSquarePicture(s);
  TurtleAt(s.L, FindTurtle(s.L, "0"))->shape = picture;
  // The black of the shape is painted in the pen colour; stamp leaves the
  // recoloured image behind and keeps it in the turtle's cache.
  EXPECT_EQ(Line(s, "setshapecolor 0 setpc 4 stamp show dotcolor"), "4\n");
  // A new pen colour through setpenstate must not stamp the cached red.
  EXPECT_EQ(Line(s, "setpenstate [pendown 2 1 0] stamp show dotcolor"), "2\n");
  EXPECT_EQ(Line(s, "setpenstate [pendown [1 2 3] 1 0] stamp show dotcolor"), "[1 2 3]\n");
  EXPECT_EQ(Line(s, "setpc 5 stamp show dotcolor"), "5\n");
}

TEST(TurtlePrimitiveFaults, CountAndVerticesOfAStepListAlwaysAgree) {
  TurtleSession s;
  // Repeat counts that are reals, nested repeats, empty bodies and steps
  // after them: the vertices walked are exactly the vertices counted.
  for (const char* text : {"[2.9 [1 0] 1.5 [3 [1 0]]]", "[3 [2 [1 90] 0 [5 5] 2 []] 7 7]", "[1 0 10000 [10000 []]]",
                           "[9998 [1 0]]", "[3 [1 0 [] [] 2 [1 1]]]"}) {
    core::Node list = core::ParseTextToList(s.L, text);
    core::Rooted roots(s.L, list);
    std::optional<StepProgram> program = ReadStepProgram(s.L, core::ListFirst(s.L, list));
    if (!program) {
      // Only the nested empty lists inside a pair are refused.
      EXPECT_STREQ(text, "[3 [1 0 [] [] 2 [1 1]]]");
      continue;
    }
    EXPECT_EQ(static_cast<long>(WalkStepProgram(*program, 0, 0, 0).size()), program->vertexCount) << text;
  }
}

TEST(TurtlePrimitiveFaults, RegionsOfTurtleWindowsAreDeletedOnce) {
  TurtleSession s(40, 30);
  TurtleWorld& W = World(s.L);
  core::Node picture = BlackSquarePicture(s);
  TurtleAt(s.L, FindTurtle(s.L, "0"))->shape = picture;
  const std::size_t before = W.gdi.ObjectCount();
  // The first move inside a window builds the turtle's region; text, fills,
  // polygons and stamps clip to the window without taking it over.
  ASSERT_EQ(s.Run("(window [-10 10 20 20]) fd 1"), 0);
  EXPECT_EQ(TurtleAt(s.L, FindTurtle(s.L, "0"))->windowKind, kWindowRegion);
  const std::uint16_t region = TurtleAt(s.L, FindTurtle(s.L, "0"))->windowRegion;
  ASSERT_EQ(s.Run("tt \"x fill polygon [3 [5 120]] stamp dot"), 0);
  EXPECT_TRUE(W.gdi.Get(raster::RegionHandle{region}) != nullptr) << "the turtle's region is still its own";
  // A new window deletes it once; nothing is left behind.
  ASSERT_EQ(s.Run("(window []) (wrap [-5 5 10 10]) fd 1 (window [])"), 0);
  EXPECT_TRUE(W.gdi.Get(raster::RegionHandle{region}) == nullptr);
  EXPECT_EQ(TurtleAt(s.L, FindTurtle(s.L, "0"))->windowKind, kNoWindow);
  // Pens and fonts made meanwhile replace each other; what stays over is at
  // most the pen and the font the canvas holds now.
  EXPECT_LE(W.gdi.ObjectCount(), before + 2);
}

TEST(TurtlePrimitiveFaults, DotSquareAndPolygonVerticesBeyondSixteenBits) {
  TurtleSession s(40, 30);
  // A square of 80,000 around the canvas covers it all; in 16 bits its
  // corners would wrap round and miss it.
  EXPECT_EQ(Line(s, "ht pu window setfc 8 setxy -40000 -40000 polygon [4 [80000 90]] home show dotcolor"), "8\n");
  EXPECT_EQ(Line(s, "cs pu window setxy 30000 0 pd setpw 65535 dot pu home show dotcolor"), "0\n");
}

}  // namespace
}  // namespace kestrawn::graphics
