// The file, font, image-file and phase choosers through the dispatch: the
// Logo text each answer becomes is run by the interpreter, and it names the
// chosen file, font or phase.
#include <gtest/gtest.h>

#include "choosers/ChooserDispatch.h"
#include "graphics/turtles/TurtleGetters.h"
#include "platform/dialog/common/FileDialog.h"
#include "tests/choosers/ChooserProgram.h"
#include "tests/choosers/files/PictureFixtures.h"

namespace kestrawn::choosers {
namespace {

using namespace platform;
using platform::testing::ClickItem;
using platform::testing::ClickListItem;

// Takes choosers through the whole round trip: the dispatch opens the dialog, a script picks
// something, and the resulting text is run as Logo code to show that it names the thing picked.
// Choose does the first half and returns the text, which the tests join to a command for Run.
// IndexOf finds a list row by its text, so scripts do not depend on the sort order; when the text
// is missing it records a failure and returns row 0, which lets the script go on and close the
// dialog.
int IndexOf(TemplateDialog& d, int id, const std::string& text) {
  auto* list = d.ItemAs<ListBoxControl>(id);
  for (int i = 0; list != nullptr && i < list->Count(); ++i) {
    if (list->ItemText(i) == text) return i;
  }
  ADD_FAILURE() << text << " is not listed";
  return 0;
}

class FileChooserDispatchTest : public testing::ChooserProgram {
 protected:
  void SetUp() override {
    ChooserProgram::SetUp();
    // The base set-up comes first, as L is used here. Pointing the screen, image and wave paths at
    // the fixture directory lets the choosers open there and answer with short names instead of
    // full paths.
    L->files.screenPath = dir.Text();
    L->files.imagePath = dir.Text();
    L->files.wavePath = dir.Text();
  }
  // Runs the chooser of [code] with [script] in its dialog; the text.
  std::string Choose(std::uint16_t code, const std::string& word,
                     const std::function<void(TemplateDialog&)>& script) {
    testing::DialogScript scripted(script);
    ChooserRequest r = LineRequest(code, word);
    // Without this the run button would end the text with a carriage return, which would get in
    // the way when the text is compared or joined to a command.
    r.flags.runAddsReturn = false;
    EXPECT_TRUE(Dispatch().RunChooser(r)) << word;
    EXPECT_EQ(scripted.opened, 1) << word;
    return r.text;
  }

  testing::FixtureDirectory dir;
};

TEST_F(FileChooserDispatchTest, PicturesAndWaveFilesComeBackAsWordsThatNameThem) {
  // The spaces and brackets would end or split a Logo word, so this name works as an input only if
  // they are escaped.
  dir.File("my pic [1].bmp", testing::SolidBmp(8, 8, 0, 0, 255));
  dir.File("ding.wav", testing::SilentWave());
  const std::string picture = Choose(216, "loadscreen", [&](TemplateDialog& d) {
    ClickListItem(d, kFileList, IndexOf(d, kFileList, "my pic [1].bmp"));
    ClickItem(d, 113);
  });
  EXPECT_EQ(picture, "\"my\\ pic\\ \\[1\\]") << "short in the screen directory, every delimiter escaped";
  EXPECT_EQ(Run("loadscreen " + picture), 0) << "the word names the chosen file";

  const std::string wave = Choose(140, "playwave", [&](TemplateDialog& d) {
    // The directory holds a single wave file, so row 0 is that file.
    ClickListItem(d, kFileList, 0);
    ClickItem(d, 107);
  });
  EXPECT_EQ(wave, "\"ding");
  EXPECT_EQ(Run("playwave " + wave), 0);
}

TEST_F(FileChooserDispatchTest, AShapeWithChosenPhasesBecomesALoadimageOfThem) {
  testing::ShapeFile(*L, dir, "dog.lgw",
                     {raster::Rgb(0, 0, 255), raster::Rgb(0, 255, 0), raster::Rgb(0, 255, 255),
                      raster::Rgb(255, 255, 0), raster::Rgb(255, 0, 255)});
  const std::string text = Choose(173, "setshape", [&](TemplateDialog& d) {
    ClickItem(d, 123);
    // Clicking row 1 and then row 3 with Shift selects rows 1 to 3. Rows count from 0 and phases
    // from 1, so the answer is [2 3]: start at phase 2 and take 3 phases.
    ClickListItem(d, 110, 1);
    ClickListItem(d, 110, 3, Qt::ShiftModifier);
    ClickItem(d, 107);
  });
  EXPECT_EQ(text, "loadimage \"dog [2 3]");
  // The shape has to be set before the phase chooser is opened below, which offers the phases of
  // the current shape.
  ASSERT_EQ(Run("setshape " + text), 0);
  std::uint8_t phase = 0;
  EXPECT_EQ(graphics::PictureLength(*L, graphics::CurrentShape(*L, phase)), 3);

  // The phase chooser then offers the shape's three phases.
  const std::string chosen = Choose(229, "setphase", [&](TemplateDialog& d) {
    EXPECT_EQ(d.ItemAs<ListBoxControl>(110)->Count(), 3);
    // A double click answers without a button. Row 2 is phase 3.
    platform::testing::DoubleClickListItem(d, 110, 2);
  });
  EXPECT_EQ(chosen, "3");
  ASSERT_EQ(Run("setphase " + chosen), 0);
}

TEST_F(FileChooserDispatchTest, TheFontChoiceRunsAsSetttextInputs) {
  // The fourth number is the state of box 110 and the fifth that of box 111. Ticking box 111 in
  // the dialog thus turns [12 700 0 1 0] into [12 700 0 1 1].
  ASSERT_EQ(Run("setttext [DejaVu Serif] [12 700 0 1 0]"), 0);
  const std::string text = Choose(212, "setttext", [&](TemplateDialog& d) {
    EXPECT_EQ(d.GetDlgItemText(kFontFaceCombo), "DejaVu Serif");
    EXPECT_EQ(d.IsDlgButtonChecked(110), 1);
    ClickItem(d, 111);
    ClickItem(d, 107);
  });
  EXPECT_EQ(text, "[DejaVu Serif] [12 700 0 1 1]");
  ASSERT_EQ(Run("setttext " + text), 0);
  const graphics::TurtleFont font = graphics::CurrentFont(*L);
  EXPECT_EQ(font.name, "DejaVu Serif");
  EXPECT_TRUE(font.option1);
  EXPECT_TRUE(font.option2);
}

}  // namespace
}  // namespace kestrawn::choosers
