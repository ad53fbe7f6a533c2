// The make-turtle dialog: RealText and its validator, the keystroke filter
// of the number edits, the chooser's Logo text, and the command at a point
// that keeps the numbers the user did not change.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "choosers/maketurtle/MakeTurtleDialog.h"
#include "choosers/maketurtle/NumericEdit.h"
#include "core/dict/PrimitiveNames.h"
#include "graphics/turtles/TurtleReal.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/system/Beep.h"
#include "platform/window/Dialog.h"
#include "tests/environment/OffscreenProgram.h"

namespace kestrawn::choosers {
namespace {

using platform::TemplateDialog;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

TEST(RealTextTest, TwoDecimalsWithoutTrailingZeros) {
  const std::pair<long double, const char*> cases[] = {
      {0.5L, "0.5"}, {2, "2"}, {-3.256L, "-3.26"}, {12.5L, "12.5"}, {12, "12"}, {-3.25L, "-3.25"},
      {100.004L, "100"}, {0, "0"}, {-0.001L, "0"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(RealText(value), text) << double(value);
}

TEST(RealTextTest, TheValidatorTakesWhatCanStillBecomeANumber) {
  const std::pair<const char*, bool> cases[] = {
      {"", true}, {"-", true}, {"12", true}, {"-1.", true}, {".5", true}, {"1.2.", false},
      {"--", false}, {"-.", false}, {"1-", false}, {"a", false},
  };
  for (auto [text, accepted] : cases) EXPECT_EQ(RealTextValidator(text), accepted) << text;
  EXPECT_EQ(RealFromText(""), 0);
  EXPECT_EQ(RealFromText("-"), 0);
  EXPECT_EQ(RealFromText("-12.5"), -12.5L);
}

class MakeTurtleDialogTest : public environment::testing::OffscreenProgram<> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    // The names the chooser text uses, the default shape and turtle "0".
    core::LoadEnglishNames(*L);
    graphics::InitTurtleWorld(*L);
    oldBeep_ = platform::SetBeepSink([this](int) { ++beeps; });
  }
  void TearDown() override {
    platform::SetBeepSink(oldBeep_);
    platform::SetDialogTestHook({});
    OffscreenProgram::TearDown();
  }
  // Runs [script] inside the next dialog; a script that leaves it open
  // fails.
  void Script(std::function<void(TemplateDialog&)> script) {
    platform::SetDialogTestHook([script](platform::Dialog& d) {
      script(static_cast<TemplateDialog&>(d));
      platform::PumpPendingMessages();
      if (!d.Ended()) {
        ADD_FAILURE() << "the dialog was left open";
        d.EndDialog(2);
      }
    });
  }

  int beeps = 0;

 private:
  std::function<void(int)> oldBeep_;
};

TEST_F(MakeTurtleDialogTest, TheChooserAnswersMaketurtlesInputs) {
  struct Case {
    std::function<void(TemplateDialog&)> fill;
    int press;
    int answer;
    std::string text;
  };
  using D = TMakeTurtleDialog;
  const Case cases[] = {
      {[](TemplateDialog& d) {
         platform::testing::TypeInto(d, D::kName, "ab");
         d.SetItemText(D::kX, "10");
         d.SetItemText(D::kY, "20");
         d.SetItemText(D::kHeading, "90");
       },
       1, 1, "\"ab [10 20 90 showturtle tell]"},
      // A name that reads as a number goes without a quote.
      {[](TemplateDialog& d) { platform::testing::TypeInto(d, D::kName, "7"); }, 107, 107, "7 [0 0 0 showturtle tell]"},
      {[](TemplateDialog& d) {
         platform::testing::TypeInto(d, D::kName, "p");
         platform::testing::ClickItem(d, D::kPenDown);
         platform::testing::ClickItem(d, D::kShown);
         platform::testing::ClickItem(d, D::kTell);
         platform::testing::ClickItem(d, D::kFixedPhase);
         d.SetItemText(D::kX, "-1.5");
       },
       1, 1, "\"p [-1.5 0 0 penup setphasemode]"},
      {[](TemplateDialog& d) { platform::testing::TypeInto(d, D::kName, "x"); }, 2, 2, ""},
  };
  for (const Case& c : cases) {
    Script([&c](TemplateDialog& d) {
      c.fill(d);
      d.PressButton(c.press);
    });
    std::string text = "left over";
    EXPECT_EQ(MakeTurtleChooser(*L, main.get(), text, true, true), c.answer);
    EXPECT_EQ(text, c.text);
  }
  // A turtle of that name exists: its pen and visibility are said either way.
  Script([](TemplateDialog& d) {
    platform::testing::TypeInto(d, D::kName, "0");
    d.PressButton(1);
  });
  std::string text;
  MakeTurtleChooser(*L, main.get(), text, true, true);
  EXPECT_EQ(text, "0 [0 0 0 pendown showturtle tell setphasemode false]");
}

TEST_F(MakeTurtleDialogTest, TheNumberEditsRefuseWhatCannotBecomeANumber) {
  using D = TMakeTurtleDialog;
  Script([this](TemplateDialog& d) {
    d.SetItemText(D::kX, "");
    platform::testing::TypeInto(d, D::kX, "-1.5.2x");
    EXPECT_EQ(d.GetItemText(D::kX), "-1.52");
    EXPECT_EQ(beeps, 2) << "the second point and the letter";
    // An empty or blank name keeps the dialog open.
    beeps = 0;
    d.PressButton(1);
    platform::PumpPendingMessages();
    EXPECT_FALSE(static_cast<platform::Dialog&>(d).Ended());
    EXPECT_EQ(beeps, 1);
    platform::testing::TypeInto(d, D::kName, "a b");
    d.PressButton(1);
    platform::PumpPendingMessages();
    EXPECT_FALSE(static_cast<platform::Dialog&>(d).Ended());
    d.PressButton(2);
  });
  std::string text;
  EXPECT_EQ(MakeTurtleChooser(*L, main.get(), text, true, true), 2);
}

TEST_F(MakeTurtleDialogTest, EditingATurtleKeepsTheNumbersLeftAsTheyWere) {
  graphics::TurtleDefinition def;
  def.name = "t";
  def.homeX = 10.006L;
  def.homeY = -20.25L;
  def.homeHeading = 33.333L;
  def.penDown = false;
  core::Node t = graphics::DefineTurtle(*L, def);
  ASSERT_NE(t, core::kNil);
  const graphics::TurtleRecord before = *graphics::TurtleAt(*L, t);
  // The record is packed: its fields are copied before they are compared.
  const int left = before.bounds.left, right = before.bounds.right;
  const int top = before.bounds.top, bottom = before.bounds.bottom;
  ASSERT_LE(left, right) << "the turtle shows on the canvas";
  const int px = (left + right) / 2;
  const int py = (top + bottom) / 2;
  using D = TMakeTurtleDialog;
  Script([](TemplateDialog& d) {
    EXPECT_EQ(d.GetItemText(D::kName), "t");
    EXPECT_EQ(d.GetItemText(D::kX), "10.01");
    EXPECT_EQ(d.IsDlgButtonChecked(D::kPenDown), 0);
    EXPECT_FALSE(d.Item(D::kName)->IsEnabled()) << "an existing turtle keeps its name";
    EXPECT_FALSE(d.Item(1)->IsEnabled()) << "only the run button applies here";
    // The heading changes; X and Y are left as shown.
    d.SetItemText(D::kHeading, "90");
    d.PressButton(D::kRun);
  });
  MakeTurtleAtPoint(*L, main.get(), px, py);
  ASSERT_EQ(L->errors.code, 0);
  core::Node after = graphics::FindTurtle(*L, "t");
  ASSERT_NE(after, core::kNil);
  const graphics::TurtleRecord* r = graphics::TurtleAt(*L, after);
  EXPECT_EQ(graphics::Real6Value(r->homeX), graphics::Real6Value(before.homeX));
  EXPECT_EQ(graphics::Real6Value(r->homeY), graphics::Real6Value(before.homeY));
  EXPECT_EQ(graphics::Real6Value(r->homeHeading), 90);
}

}  // namespace
}  // namespace kestrawn::choosers
