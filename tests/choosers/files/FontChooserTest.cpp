// The turtle-text font chooser: it opens on the turtle's font with its text
// flags, answers the button used and the chosen font, and leaves the font
// when cancelled.
#include <gtest/gtest.h>

#include "choosers/files/FontChooser.h"
#include "platform/dialog/common/FontDialog.h"
#include "tests/choosers/files/ChooserFixtures.h"
#include "tests/environment/OffscreenProgram.h"

namespace kestrawn::choosers {
namespace {

using namespace platform;
using platform::testing::ClickItem;
using platform::testing::PressKey;
using testing::ScriptedDialog;

// Checks the font chooser by calling it directly with a TurtleFont that serves as both input and
// output. The dialog opens on the font's values, and an accepted answer is written back into the
// same variable, so later steps start from what earlier ones left. Button 107 answers 107, button
// 113 answers 1 and cancel answers 2, as in the picture dialog. A ScriptedDialog has to be in
// place before the call.
[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

class FontChooserTest : public environment::testing::OffscreenProgram<> {
 protected:
  FileChooserSetting Setting(bool run, bool ok) {
    FileChooserSetting s;
    s.parent = main.get();
    s.L = L.get();
    s.runEnabled = run;
    s.okEnabled = ok;
    return s;
  }
};

TEST_F(FontChooserTest, OpensOnTheTurtlesFontAndAnswersItAgain) {
  // The weight of 700 appears as the Bold style. The last two numbers are the boxes 110 and 111,
  // here ticked and not ticked.
  TurtleFont font{"DejaVu Sans", 12, 700, 0, 1, 0};
  ScriptedDialog scripted([&](TemplateDialog& d) {
    EXPECT_EQ(d.Text(), "Turtle Text Font");
    EXPECT_EQ(d.GetDlgItemText(kFontFaceCombo), "DejaVu Sans");
    EXPECT_EQ(d.GetDlgItemText(kFontStyleCombo), "Bold");
    EXPECT_EQ(d.GetDlgItemText(kFontSizeCombo), "12");
    EXPECT_EQ(d.IsDlgButtonChecked(110), 1);
    EXPECT_EQ(d.IsDlgButtonChecked(111), 0);
    EXPECT_EQ(d.DefaultId(), 107);
    ClickItem(d, 107);
  });
  EXPECT_EQ(ChooseTurtleFont(Setting(true, true), font), 107);
  EXPECT_EQ(font, (TurtleFont{"DejaVu Sans", 12, 700, 0, 1, 0}));
}

TEST_F(FontChooserTest, TheFlagsAndTheInsertButtonAnswerAndCancelLeavesTheFont) {
  TurtleFont font{"DejaVu Serif", 10, 400, 1, 0, 0};
  {
    ScriptedDialog scripted([&](TemplateDialog& d) {
      EXPECT_EQ(d.DefaultId(), 113) << "with running off, insert is the default";
      EXPECT_FALSE(d.Item(107)->IsEnabled());
      ClickItem(d, 110);
      ClickItem(d, 111);
      d.SetDlgItemText(kFontSizeCombo, "20");
      // Enter on a check box presses the default button, which is 113 here. Both boxes were
      // clicked from 0 to 1 and the size was changed to 20, so the font comes back as 20, 400, 1,
      // 1, 1.
      PressKey(d, 110, Qt::Key_Return);
    });
    EXPECT_EQ(ChooseTurtleFont(Setting(false, true), font), 1);
  }
  EXPECT_EQ(font, (TurtleFont{"DejaVu Serif", 20, 400, 1, 1, 1}));
  {
    ScriptedDialog scripted([&](TemplateDialog& d) {
      ClickItem(d, 110);
      ClickItem(d, IDCANCEL);
    });
    EXPECT_EQ(ChooseTurtleFont(Setting(true, true), font), 2);
  }
  EXPECT_EQ(font, (TurtleFont{"DejaVu Serif", 20, 400, 1, 1, 1})) << "the flags are not recorded";
  // No face: the system font.
  TurtleFont none;
  ScriptedDialog scripted([&](TemplateDialog& d) {
    EXPECT_EQ(d.GetDlgItemText(kFontFaceCombo), "System");
    ClickItem(d, 113);
  });
  EXPECT_EQ(ChooseTurtleFont(Setting(true, true), none), 1);
  // Accepting the dialog untouched still writes the face it showed into the font.
  EXPECT_EQ(none.face, "System");
}

}  // namespace
}  // namespace kestrawn::choosers
