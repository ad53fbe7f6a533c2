// The mouse pickers: the rectangle text of every form, the clamps of the
// getimage band, the ruler's reading, and picks driven offscreen: a point
// answered with or without brackets, clicks outside the graphics window,
// the size form that refuses an empty rectangle, and the popup menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "choosers/pickers/MousePickers.h"
#include "core/text/Texts.h"
#include "platform/system/Beep.h"
#include "platform/system/Menu.h"
#include "platform/window/MenuView.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/window/TestDriver.h"
#include "tests/environment/OffscreenProgram.h"

namespace kestrawn::choosers {
namespace {

using platform::Point;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

// While waiting for the second corner, the unknown numbers show as question marks. Once fixed,
// Size gives 40 - 10 = 30 across and 20 - 5 = 15 down. FromTurtle gives the distances from the
// turtle to the left, top, right and bottom edges, negative where the edge lies on the other side:
// 0 - 10 = -10, 20 - 30 = -10, 40 - 0 = 40 and 30 - 5 = 25.
TEST(RectangleTextTest, EveryFormWaitingAndFixed) {
  const Point first{10, 20}, current{40, 5}, turtle{0, 30};
  struct Case {
    RectForm form;
    bool waiting;
    const char* text;
  };
  const Case cases[] = {
      {RectForm::Size, true, "10 20 ? ?"},          {RectForm::Size, false, "10 20 30 15"},
      {RectForm::Corners, true, "10 20 [? ?]"},     {RectForm::Corners, false, "10 20 [40 5]"},
      {RectForm::FromTurtle, true, "-10 -10 ? ?"},  {RectForm::FromTurtle, false, "-10 -10 40 25"},
  };
  for (const Case& c : cases) EXPECT_EQ(RectangleText(c.form, c.waiting, first, current, turtle), c.text);
}

// Each axis is held by itself, x to 0..254 and y to -254..0 from the first corner, so (300, -10)
// loses only its x and (-5, 5) falls back onto the corner.
TEST(RectangleTextTest, TheGetimageBandStaysWithinAnImageRightOfAndBelowItsCorner) {
  const Point first{0, 0};
  const std::pair<Point, Point> cases[] = {
      {{10, -10}, {10, -10}},   {{300, -10}, {254, -10}}, {{10, -300}, {10, -254}},
      {{-5, -10}, {0, -10}},    {{10, 5}, {10, 0}},       {{-5, 5}, {0, 0}},
  };
  for (auto [in, out] : cases) {
    const Point held = HoldWithinImage(first, in);
    EXPECT_EQ((std::array{held.x, held.y}), (std::array{out.x, out.y})) << in.x << " " << in.y;
  }
}

class PickerTest : public environment::testing::OffscreenProgram<> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    oldBeep_ = platform::SetBeepSink([this](int) { ++beeps; });
  }
  // The sink holds this fixture's address, so the former one has to go back before the fixture is
  // destroyed.
  void TearDown() override {
    platform::SetBeepSink(oldBeep_);
    platform::SetPopupMenuTestHook({});
    OffscreenProgram::TearDown();
  }

  // Runs [script] inside the runner's wait, once the picker is up.
  void WhilePicking(std::function<void(platform::Window& picker)> script) {
    // The script is copied because this function returns before it runs: the test still has to
    // start the picker, whose own message loop then delivers the posted message.
    probe_.action = [script] {
      platform::Window* picker = platform::Window::Capture();
      ASSERT_NE(picker, nullptr) << "the picker holds the mouse";
      script(*picker);
    };
    platform::PostMessage(probe_.Id(), platform::WM_USER);
  }

  // The picker's client point over turtle point (x, y).
  Point At(platform::Window& picker, int x, int y) {
    platform::Window& g = main->Graphics();
    // Turtle y grows upwards and window y downwards, hence the minus. The way through screen
    // coordinates is needed because the picker's client area has an origin of its own.
    const Point screen = g.ClientToScreen({world->geometry.originX + x, world->geometry.originY - y});
    return picker.ScreenToClient(screen);
  }

  void Move(platform::Window& picker, Point p) {
    platform::testing::MouseMove(picker, p);
    platform::PumpPendingMessages();
  }
  // A press without a release is enough, as the picker acts on the button going down.
  void Click(platform::Window& picker, Point p) {
    platform::testing::MousePress(picker, p);
    platform::PumpPendingMessages();
  }
  // The character is only posted: a script that checks its effect must pump first, while one that
  // ends with it leaves it to the picker's loop.
  void Key(platform::Window& picker, char c) { picker.Post(platform::WM_CHAR, static_cast<std::uint8_t>(c)); }

  int beeps = 0;

 private:
  environment::testing::Probe probe_;
  std::function<void(int)> oldBeep_;
};

TEST_F(PickerTest, APointPickAnswersThePointAndSetposBracketsIt) {
  for (auto [code, ok, answer, text] : {std::tuple{167, true, 1, "[10 -20]"}, std::tuple{169, false, 107, "10 -20"}}) {
    WhilePicking([this](platform::Window& picker) {
      Move(picker, At(picker, 10, -20));
      Click(picker, At(picker, 10, -20));
    });
    std::string picked;
    // The call returns only when the pick is over, so the script has run by then. The text is
    // filled in for the answer 107 as well as for 1.
    EXPECT_EQ(RunPointPicker(*L, *main, static_cast<std::uint16_t>(code), picked, ok), answer);
    EXPECT_EQ(picked, text);
  }
  EXPECT_EQ(platform::Window::Capture(), nullptr) << "the picker gave the mouse back";
}

TEST_F(PickerTest, AClickOutsideTheGraphicsWindowBeepsAndEscapeCancels) {
  WhilePicking([this](platform::Window& picker) {
    // The point lies outside the picker's own client area. Pumping inside Click means the beep is
    // already counted on the next line.
    Click(picker, {-5, -5});
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(platform::Window::Capture(), &picker) << "still picking";
    Key(picker, 27);
  });
  std::string picked = "kept";
  // A cancelled pick answers 2 and leaves the caller's string untouched.
  EXPECT_EQ(RunPointPicker(*L, *main, 166, picked, true), 2);
  EXPECT_EQ(picked, "kept");
}

TEST_F(PickerTest, TheArrowKeysMoveThePointerAndThePickFollows) {
  WhilePicking([this](platform::Window& picker) {
    Move(picker, At(picker, 0, 0));
    platform::SetCursorPos(picker.ClientToScreen(At(picker, 0, 0)));
    picker.Post(platform::WM_KEYDOWN, platform::vk::Right);
    picker.Post(platform::WM_KEYDOWN, platform::vk::Up);
    // Both arrows are handled before Enter takes the point. One Right and one Up lead from (0, 0)
    // to "1 1", a single turtle step each.
    platform::PumpPendingMessages();
    Key(picker, '\r');
  });
  std::string picked;
  EXPECT_EQ(RunPointPicker(*L, *main, 166, picked, true), 1);
  EXPECT_EQ(picked, "1 1");
}

TEST_F(PickerTest, TheDistanceIsReadOffTheRulerTurnedRoundForBack) {
  graphics::InitTurtleWorld(*L);
  // Both directions read as a positive 50: code 151 measures ahead of the turtle, code 155 behind
  // it.
  for (auto [code, y] : {std::pair{151, 50}, std::pair{155, -50}}) {
    WhilePicking([this, y = y](platform::Window& picker) {
      // Beside the ruler nothing is read and the click beeps.
      Click(picker, At(picker, 150, y));
      EXPECT_EQ(beeps, 1);
      Move(picker, At(picker, 0, y));
      Click(picker, At(picker, 0, y));
    });
    // The script is only queued at this point, so clearing the count here still precedes its check
    // for exactly one beep.
    beeps = 0;
    std::string picked;
    EXPECT_EQ(RunDistancePicker(*L, *main, static_cast<std::uint16_t>(code), picked, true), 1);
    EXPECT_EQ(picked, "50") << code;
    EXPECT_FALSE(graphics->RulerShown()) << "the ruler goes with the picker";
    beeps = 0;
  }
}

// From (5, 5) to (30, 5) the size would be 25 by 0, which Enter refuses while the pick goes on.
// Tab keeps both corners and changes only the form, and two corners may share a y.
TEST_F(PickerTest, AnEmptyRectangleIsRefusedInTheSizeFormOnly) {
  WhilePicking([this](platform::Window& picker) {
    Move(picker, At(picker, 5, 5));
    Key(picker, '\r');  // the first corner
    Move(picker, At(picker, 30, 5));
    Key(picker, '\r');  // no height: refused
    platform::PumpPendingMessages();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(platform::Window::Capture(), &picker);
    Key(picker, '\t');  // the corner form takes it
    Key(picker, '\r');
  });
  std::string picked;
  EXPECT_EQ(RunRectPicker(*L, *main, 190, picked), 1);
  // The outer brackets come with code 190; the corner form by itself reads "5 5 [30 5]".
  EXPECT_EQ(picked, "[5 5 [30 5]]");
}

TEST_F(PickerTest, ThePopupMenuAnswersTheCommandChosen) {
  platform::Menu menu;
  menu.Append(0, 501, "one");
  menu.Append(0, 502, "two");
  for (int chosen : {502, 0}) {
    // The hook answers in place of a menu on screen, which would wait for a user. A result of 0
    // must come back as it is, just like a command number.
    platform::SetPopupMenuTestHook([chosen](platform::Menu&, Point) { return chosen; });
    EXPECT_EQ(RunPopupMenu(*main, menu), chosen);
  }
}

}  // namespace
}  // namespace kestrawn::choosers
