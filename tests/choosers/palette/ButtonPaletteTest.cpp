// The button model: picture faces are opaque copies that outlive the
// pictures they came from, records go back and forth without loss, and the
// columns follow the last button in use.
#include "choosers/palette/ButtonPalette.h"

#include <gtest/gtest.h>

#include "core/heap/Collector.h"
#include "core/values/Lists.h"
#include "graphics/images/Pictures.h"
#include "tests/graphics/canvas/WorldSession.h"

namespace kestrawn::choosers {
namespace {

using core::kNil;
using core::Node;

constexpr ButtonSize kSize{60, 20};

class CountingView : public PaletteView {
 public:
  void ButtonChanged(int index) override { ++changed[index]; }
  void ButtonsChanged() override { ++wholeChanges; }
  int changed[kButtonCount + 1] = {};
  int wholeChanges = 0;
};

class ButtonPaletteTest : public ::testing::Test {
 protected:
  ButtonPaletteTest() : s(40, 40, false), palette(kSize) {}

  // The list of one description whose only element is [picture].
  Node OnePictureButton(Node picture) {
    core::Rooted roots(s.L, picture);
    core::ListBuilder description(s.L);
    description.Add(picture);
    Node d = description.Finish();
    roots.Add(d);
    core::ListBuilder all(s.L);
    all.Add(d);
    return all.Finish();
  }

  Node Parsed(std::string_view text) { return core::ParseStringToList(s.L, text); }

  graphics::testing::WorldSession s;
  ButtonPalette palette;
};

TEST_F(ButtonPaletteTest, PictureFacesAreOpaqueCopiesThatOutliveThePicture) {
  Node picture = s.Picture1({"r b", " #."}, 0, 0);
  core::Rooted roots(s.L, picture);
  palette.SetButtons(s.L, 0, OnePictureButton(picture));
  ASSERT_EQ(s.L.errors.code, 0);
  const PaletteButton& b = palette.Button(1);
  ASSERT_TRUE(b.up);
  EXPECT_NE(b.down, b.up) << "the one image is taken twice, each face its own copy";
  EXPECT_EQ(b.w, 3);
  EXPECT_EQ(b.h, 2);
  EXPECT_TRUE(b.label.empty());
  // The transparent pixels became light grey, the rest kept its colour.
  picture = kNil;
  core::FullCollection(s.L);
  for (const auto& pixels : {b.up, b.down}) {
    EXPECT_EQ(pixels->Pixel(0, 0), graphics::testing::WorldSession::kRed);
    EXPECT_EQ(pixels->Pixel(1, 0), raster::ColorRef(0xC0C0C0));
    EXPECT_EQ(pixels->Pixel(2, 0), graphics::testing::WorldSession::kBlue);
    EXPECT_EQ(pixels->Pixel(0, 1), raster::ColorRef(0xC0C0C0));
    EXPECT_EQ(pixels->Pixel(1, 1), raster::kBlack);
    EXPECT_EQ(pixels->Pixel(2, 1), raster::kWhite);
  }
}

TEST_F(ButtonPaletteTest, NoBitmapHandleOutlivesThePicturesThatHoldIt) {
  const std::size_t before = s.gdi.ObjectCount();
  {
    Node picture = s.Picture1({"r b"}, 0, 0);
    Node forms = kNil;
    core::Rooted roots(s.L, picture, forms);
    palette.SetButtons(s.L, 0, OnePictureButton(picture));
    palette.SetButtons(s.L, 0, OnePictureButton(picture));
    // The list form and the record make images of their own.
    forms = palette.Buttons(s.L, 0);
    ASSERT_EQ(s.L.errors.code, 0);
    ButtonDef def = palette.DefOf(s.L, 1);
    EXPECT_EQ(graphics::PictureLength(s.L, def.pictures), 2);
    EXPECT_GT(s.gdi.ObjectCount(), before);
  }
  core::FullCollection(s.L);
  EXPECT_EQ(s.gdi.ObjectCount(), before);
  EXPECT_TRUE(palette.Button(1).up) << "the faces are the palette's own";
}

TEST_F(ButtonPaletteTest, RecordsRoundTripThroughTheButton) {
  palette.SetButtons(s.L, 0, Parsed("[[Go] [fd 10] [5 6 70 30]] [[Hide] [] [0 0 0 0]] [[Pic]]"));
  ASSERT_EQ(s.L.errors.code, 0);
  struct Case {
    int index;
    std::string label, instruction;
    bool geometryGiven;
    std::int16_t x, y, w, h;
  };
  const Case cases[] = {
      {1, "Go", "fd 10", true, 5, 6, 70, 30},
      {2, "Hide", "", true, 0, 0, 0, 0},
      {3, "Pic", "", false, -1, 43, 60, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ButtonDef def = palette.DefOf(s.L, c.index);
    EXPECT_EQ(def.label, c.label);
    EXPECT_EQ(def.instruction, c.instruction) << "the record holds the instruction without its CR";
    EXPECT_EQ(def.geometryGiven, c.geometryGiven);
    EXPECT_EQ((std::array{def.x, def.y, def.w, def.h}), (std::array{c.x, c.y, c.w, c.h}));
    // Given back (with the CR the dialog adds), the button is unchanged.
    const PaletteButton before = palette.Button(c.index);
    if (!def.instruction.empty()) def.instruction += '\r';
    ASSERT_TRUE(palette.Apply(s.L, c.index, def));
    const PaletteButton& after = palette.Button(c.index);
    EXPECT_EQ(after.label, before.label);
    EXPECT_EQ(after.instruction, before.instruction);
    EXPECT_EQ(after.hidden, before.hidden);
    EXPECT_EQ((std::array{after.x, after.y, after.w, after.h}), (std::array{before.x, before.y, before.w, before.h}));
  }
}

TEST_F(ButtonPaletteTest, ARecordWithAnEmptyPictureIsRefusedWithoutHarm) {
  palette.SetButtons(s.L, 0, Parsed("[[Keep] [fd 1]]"));
  ButtonDef def;
  def.pictures = s.world->turtles.emptyImage;
  EXPECT_FALSE(palette.Apply(s.L, 1, def));
  EXPECT_EQ(s.L.errors.code, kErrEmptyPicture);
  EXPECT_EQ(palette.Button(1).label, "Keep") << "the button is left as it was";
  EXPECT_EQ(palette.Button(1).instruction, "fd 1\r");
}

TEST_F(ButtonPaletteTest, ColumnsFollowTheLastButtonInUse) {
  CountingView view;
  palette.SetView(&view);
  EXPECT_EQ(palette.ColumnsNeeded(), 1);
  palette.SetButtons(s.L, 16, Parsed("Sixteen"));
  EXPECT_EQ(palette.ColumnsNeeded(), 2);
  EXPECT_EQ(view.changed[16], 1);
  EXPECT_EQ(view.wholeChanges, 1);
  // A button of the second column moved back to its default state.
  palette.SetButtons(s.L, 16, s.L.emptyList);
  EXPECT_EQ(palette.ColumnsNeeded(), 1);
  // A second-column button only moved away from its place needs the column.
  palette.MoveButton(20, 3, 3);
  EXPECT_EQ(palette.ColumnsNeeded(), 2);
  palette.SetView(nullptr);
}

}  // namespace
}  // namespace kestrawn::choosers
