// Boxes in a turtle world: the picture rendered from a variable, its
// pixels in the bundled fixed font, the layout of long texts, sliders
// worked as the mouse works them, and the error state a render leaves.
#include <gtest/gtest.h>

#include "core/dict/Dictionary.h"
#include "core/values/Words.h"
#include "graphics/boxes/BoxLayout.h"
#include "graphics/boxes/Boxes.h"
#include "graphics/boxes/Sliders.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/images/Pictures.h"
#include "platform/raster/StandardColors.h"
#include "tests/graphics/turtles/TurtleSession.h"

namespace kestrawn::graphics {
namespace {

using testing::TurtleSession;

class BoxWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(s.Run("maketurtle \"b [0 0 0 showturtle] tell \"b setboxmode \"true"), 0);
  }
  core::Node Box() { return FindTurtle(s.L, "b"); }
  TurtleRecord* Rec() { return TurtleAt(s.L, Box()); }
  ImageView Image() {
    EXPECT_EQ(PictureLength(s.L, Rec()->shape), 1);
    return ReadImage(s.L, PictureImage(s.L, Rec()->shape, 0));
  }
  std::shared_ptr<raster::ColorBitmap> Bitmap() { return s.gdi.Get(Image().bitmap); }
  // Pixels of [colour] inside the frame, below the title bar.
  int CountInText(raster::ColorRef colour) {
    auto b = Bitmap();
    const int top = (Rec()->boxByte & kBoxNoTitle) ? 1 : BoxesOf(s.L).metrics.titleHeight + 2;
    int n = 0;
    for (int y = top; y < b->Height() - 1; ++y)
      for (int x = 1; x < b->Width() - 1; ++x) n += b->Pixel(x, y) == colour;
    return n;
  }
  TurtleSession s;
};

TEST_F(BoxWorld, ShowsTheVariableInTheFixedFont) {
  const core::Node shape = Rec()->shape;
  EXPECT_EQ(shape, TurtleSetOf(s.L).emptyImage) << "no value, nothing shown";
  ASSERT_EQ(s.Run("make \"b \"hello"), 0);
  const BoxMetrics& m = BoxesOf(s.L).metrics;
  EXPECT_EQ(m.charWidth, 8);
  EXPECT_EQ(m.charHeight, 15);
  const ImageView image = Image();
  EXPECT_EQ(image.width, 5 * m.charWidth + 3);
  EXPECT_EQ(image.height, m.charHeight + 4 + m.titleHeight);
  EXPECT_EQ(Rec()->boxActualCols, 5);
  EXPECT_EQ(Rec()->boxActualRows, 1);
  auto b = Bitmap();
  EXPECT_EQ(b->Pixel(0, image.height - 1), raster::kBlack) << "the frame";
  EXPECT_EQ(b->Pixel(image.width - 1, image.height / 2), raster::kBlack);
  EXPECT_EQ(b->Pixel(1, image.height - 2), raster::kWhite) << "the white body";
  EXPECT_EQ(b->Pixel(1, 5), m.captionColor) << "the title bar";
  EXPECT_GT(CountInText(raster::kBlack), 20) << "the letters are drawn in black";

  // A new value is shown at once, wider.
  ASSERT_EQ(s.Run("make \"b [hello world]"), 0);
  EXPECT_EQ(Image().width, 13 * m.charWidth + 3) << "shown with its brackets";
}

TEST_F(BoxWorld, BackgroundsAndTransparency) {
  ASSERT_EQ(s.Run("make \"b \"x setbox [bg 0 title 0]"), 0);
  EXPECT_EQ(Bitmap()->Pixel(2, 2), raster::StandardColor(0));
  EXPECT_GT(CountInText(raster::StandardColor(15)), 5) << "white text on black";

  ASSERT_EQ(s.Run("setbox [bg -1]"), 0);
  const ImageView image = Image();
  auto mask = s.gdi.Get(image.mask);
  ASSERT_NE(mask, nullptr) << "a transparent box has a mask";
  EXPECT_FALSE(mask->Bit(0, 0)) << "the frame is opaque";
  int opaque = 0, clear = 0;
  for (int y = 1; y < image.height - 1; ++y)
    for (int x = 1; x < image.width - 1; ++x) (mask->Bit(x, y) ? clear : opaque)++;
  EXPECT_GT(opaque, 5) << "the letter is opaque";
  EXPECT_GT(clear, opaque) << "around it the canvas shows through";
}

TEST_F(BoxWorld, ColourCodedOutputBoxDrawsTheColoursNotTheCodes) {
  ASSERT_EQ(s.Run("setbox [pp 5 title 0] make \"b [[[4]red [2]green]]"), 0);
  EXPECT_EQ(Rec()->boxActualCols, 9) << "red green";
  EXPECT_GT(CountInText(raster::StandardColor(4)), 10);
  EXPECT_GT(CountInText(raster::StandardColor(2)), 10);
  EXPECT_EQ(CountInText(raster::kBlack), 0) << "no code is drawn";
}

TEST_F(BoxWorld, LayoutOffsetsOfALongOutputBox) {
  ASSERT_EQ(s.Run("setbox [pp 4 size [5 3]] make \"b [1 2 3 4 5 6 7 8 9 10]"), 0);
  struct Case {
    int offset, first;
  } const cases[] = {{-1, 7}, {9, 7}, {1, 0}, {2, 1}, {-2, 6}, {-1000, 0}};
  for (const Case& c : cases) {
    Rec()->boxOffset = static_cast<std::int16_t>(c.offset);
    const BoxLayout layout = LayoutBoxText(s.L, core::At<core::WordRecord>(s.L, core::FindWordByName(s.L, "b"))->value,
                                           *Rec(), true);
    EXPECT_EQ(layout.totalLines, 10);
    EXPECT_EQ(layout.rows, 3);
    EXPECT_EQ(layout.offset, c.first) << "offset " << c.offset;
  }
  // The margin indents; a negative one hides the first characters.
  Rec()->boxOffset = 0;
  ASSERT_EQ(s.Run("setbox [margin 2 pp 3 size [0 0]] make \"b \"ab"), 0);
  const int indented = Image().width;
  ASSERT_EQ(s.Run("setbox [margin -1]"), 0);
  EXPECT_EQ(Image().width, indented) << "the margin does not change the box's size";
}

TEST_F(BoxWorld, ARenderKeepsAPendingStop) {
  ASSERT_EQ(s.Run("setbox [pp 6] make \"b 3"), 0);
  core::Node entry = core::FindWordByName(s.L, "b");
  core::At<core::WordRecord>(s.L, entry)->value = core::MakeTextWord(s.L, "99999999999999999999");
  core::SetError(s.L, core::kErrStopped);
  RenderBox(s.L, Box(), false, entry);
  EXPECT_EQ(s.L.errors.code, core::kErrStopped) << "the stop request is still there to be seen";
  core::ClearErrorState(s.L);
}

TEST_F(BoxWorld, SliderDragAndArrowsWriteTheVariable) {
  ASSERT_EQ(s.Run("setbox [pp 6 from [0 100] title 0] make \"b 0"), 0);
  const TurtleBounds b = Rec()->bounds;
  const int y = b.top + Rec()->sliderThumb[1] + 3;
  // A press on the thumb grabs it; a drag far to the right sets the maximum.
  int part = kPartNone;
  const int thumbX = b.left + Rec()->sliderThumb[0] + 2;
  ASSERT_EQ(BoxHitTest(s.L, thumbX, y, part), Box());
  EXPECT_EQ(part, kPartThumb);
  EXPECT_EQ(BoxThumbDrag(s.L, Box(), b.right - 1, y), 2);
  EXPECT_EQ(s.Output(), "");
  ASSERT_EQ(s.Run("print :b"), 0);
  EXPECT_EQ(s.Output(), "100\n");
  EXPECT_EQ(BoxThumbDrag(s.L, Box(), b.right - 1, y), 1) << "no change";
  EXPECT_EQ(BoxThumbDrag(s.L, Box(), b.right + 50, y), 1) << "the pointer left the box";

  // Holding the left side: ten steps of one, then steps of six.
  ASSERT_EQ(s.Run("make \"b 100"), 0);
  part = kPartNone;
  ASSERT_EQ(BoxHitTest(s.L, b.left + 3, y, part), Box());
  EXPECT_EQ(part, kPartDecrease);
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(BoxArrowClick(s.L, Box(), b.left + 3, y));
  ASSERT_EQ(s.Run("print :b"), 0);
  EXPECT_EQ(s.Output(), "84\n");
  // Once the thumb reaches the pointer the press lies on the thumb: no step.
  ASSERT_EQ(s.Run("make \"b 0"), 0);
  EXPECT_FALSE(BoxArrowClick(s.L, Box(), b.left + 3, y));
}

TEST_F(BoxWorld, PrintToBoxAndGetshape) {
  ASSERT_EQ(s.Run("printto \":b print \"one print \"two printto []"), 0);
  EXPECT_EQ(Rec()->boxByte & kBoxModeMask, kBoxOutput);
  EXPECT_EQ(Rec()->boxActualRows, 2);
  ASSERT_EQ(s.Run("make \"shot getshape"), 0);
  const core::Node shot = core::At<core::WordRecord>(s.L, core::FindWordByName(s.L, "shot"))->value;
  ASSERT_EQ(PictureLength(s.L, shot), 1);
  const ImageView snap = ReadImage(s.L, PictureImage(s.L, shot, 0));
  EXPECT_EQ(snap.width, Image().width);
  EXPECT_NE(snap.bitmap.id, Image().bitmap.id) << "a copy the box does not share";
}

}  // namespace
}  // namespace kestrawn::graphics

namespace kestrawn::graphics {
namespace {

// What the box editor's text gives, by box mode.
TEST_F(BoxWorld, EditorTextReadsBackByMode) {
  struct Case {
    const char* text;
    int mode;
    const char* shown;  // the value as show prints it
  } const cases[] = {
      {"hello\r\n", 1, "hello"},
      {"\r\n", 1, ""},
      {"[a b] c\r\n", 1, "[[a b] c]"},
      {"one\r\ntwo\r\n", 1, "[one two]"},
      {"a;b [x]\r\n", 2, "[a;b [x]]"},
      {"hello world\r\n", 3, "hello world"},
      // Each line a list of its words, the blanks before a word kept.
      {"one two\r\n  three\r\nfour\r\n", 4, "[[one  two][  three][four]]"},
      {"[4]red\r\n\r\n", 5, "[[[4] red][]]"},
      {"42\r\n", 6, "42"},
  };
  for (const Case& c : cases) {
    core::Node value = core::kNil;
    core::Rooted root(s.L, value);
    ASSERT_TRUE(ReadBoxText(s.L, c.text, c.mode, value)) << c.text;
    core::Node v = core::InternWord(s.L, "v");
    core::At<core::WordRecord>(s.L, v)->value = value;
    s.Output();
    ASSERT_EQ(s.Run("show :v"), 0);
    EXPECT_EQ(s.Output(), std::string(c.shown) + "\n") << "mode " << c.mode << ": " << c.text;
  }
  // A text that does not read keeps the error state as it was.
  core::SetError(s.L, core::kErrStopped);
  core::Node value = core::kNil;
  EXPECT_FALSE(ReadBoxText(s.L, "]a\r\n", 1, value));
  EXPECT_EQ(s.L.errors.code, core::kErrStopped);
  core::ClearErrorState(s.L);
}

}  // namespace
}  // namespace kestrawn::graphics
