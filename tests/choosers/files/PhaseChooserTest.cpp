// The phase chooser: the turtle's shape as a row of thumbnails, the current
// phase selected, the chosen phase number answered; the shape survives
// collections while the dialog is open.
#include <gtest/gtest.h>

#include "choosers/files/PhaseChooser.h"
#include "core/heap/Collector.h"
#include "tests/choosers/files/PictureFixtures.h"
#include "tests/environment/OffscreenProgram.h"

namespace kestrawn::choosers {
namespace {

using namespace platform;
using platform::testing::ClickItem;
using testing::ScriptedDialog;

// Calls RunPhaseChooser with a picture of coloured phases and lets a ScriptedDialog press its
// buttons or read its thumbnails. The call answers the id that ended the dialog and writes the
// phase number as text. Phases count from 1 while the list's rows count from 0, a shift that runs
// through the expected values.
[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

// Five different colours, so one pixel tells which phase a thumbnail shows.
const std::vector<raster::ColorRef> kFive = {raster::Rgb(255, 0, 0), raster::Rgb(0, 255, 0), raster::Rgb(0, 0, 255),
                                             raster::Rgb(255, 255, 0), raster::Rgb(0, 255, 255)};

class PhaseChooserTest : public environment::testing::OffscreenProgram<> {
 protected:
  // The run flag also decides the default button: 107 when running is enabled, IDOK otherwise.
  FileChooserSetting Setting(bool run) {
    FileChooserSetting s;
    s.parent = main.get();
    s.L = L.get();
    s.runEnabled = run;
    s.okEnabled = true;
    return s;
  }
  // The colour at the middle of item [index]'s thumbnail.
  static ColorRef ThumbnailColour(TemplateDialog& d, int index) {
    auto* list = d.ItemAs<ListBoxControl>(110);
    // Scrolls the item into view and paints it before the pixel is read; a row outside the list
    // would have no pixels in the backing store.
    list->SetTopIndex(index);
    list->Update();
    const Rect r = list->ItemRect(index);
    return list->Backing().Pixel(r.left + r.Width() / 2, r.top + 2 + 32);
  }
};

TEST_F(PhaseChooserTest, OpensOnTheCurrentPhaseAndAnswersTheChosenOne) {
  core::Node shape = testing::PictureOf(*L, kFive);
  // The shape serves all four rounds, so it must stay rooted between the dialogs.
  core::Rooted root(*L, shape);
  struct Case {
    bool run;
    std::function<void(TemplateDialog&)> script;
    int result;
    std::string text;
  };
  // A double click on row 4 means phase 5. It answers 107 when running is enabled and 1 when it is
  // not.
  const std::vector<Case> cases = {
      {true, [](TemplateDialog& d) { ClickItem(d, IDOK); }, 1, "3"},
      {true, [](TemplateDialog& d) { platform::testing::DoubleClickListItem(d, 110, 4); }, 107, "5"},
      {false, [](TemplateDialog& d) { platform::testing::DoubleClickListItem(d, 110, 1); }, 1, "2"},
      {true, [](TemplateDialog& d) { ClickItem(d, IDCANCEL); }, 2, ""},
  };
  for (const Case& c : cases) {
    ScriptedDialog scripted([&](TemplateDialog& d) {
      EXPECT_EQ(d.Text(), "Phase");
      auto* list = d.ItemAs<ListBoxControl>(110);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->Count(), 5);
      EXPECT_EQ(list->CurSel(), 2) << "phase 3 first";
      EXPECT_EQ(d.DefaultId(), c.run ? 107 : IDOK);
      c.script(d);
    });
    // Old text shows that each round writes the result, cancel included, which empties it.
    std::string text = "old";
    EXPECT_EQ(RunPhaseChooser(Setting(c.run), text, shape, 3), c.result);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(PhaseChooserTest, TheThumbnailsShowThePhasesThroughCollections) {
  std::string text;
  ScriptedDialog scripted([&](TemplateDialog& d) {
    // Nothing but the dialog holds the shape now: collections must not
    // take it.
    core::BigClean(*L);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ThumbnailColour(d, i), kFive[static_cast<std::size_t>(i)]) << i;
    ClickItem(d, 107);
  });
  // The picture is passed straight in with no root on this side, so surviving the collection
  // depends on the chooser rooting it.
  EXPECT_EQ(RunPhaseChooser(Setting(true), text, testing::PictureOf(*L, kFive), 1), 107);
  EXPECT_EQ(text, "1");
  // A shape of one phase.
  ScriptedDialog one([&](TemplateDialog& d) { ClickItem(d, IDOK); });
  EXPECT_EQ(RunPhaseChooser(Setting(true), text, testing::PictureOf(*L, {raster::kBlack}), 1), 1);
  EXPECT_EQ(text, "1");
}

}  // namespace
}  // namespace kestrawn::choosers
