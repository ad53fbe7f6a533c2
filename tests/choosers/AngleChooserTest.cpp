// The angle chooser: its text, the angle the mouse points at, and the dial
// driven offscreen from left, right, setheading and insert mode.
#include <gtest/gtest.h>

#include <QImage>

#include "choosers/AngleChooser.h"
#include "choosers/ChooserDispatch.h"
#include "platform/dialog/DialogDriver.h"
#include "tests/choosers/ChooserProgram.h"

namespace kestrawn::choosers::testing {
namespace {

using platform::testing::ClickAt;
using platform::testing::TypeInto;

constexpr int kEdit = 104, kDial = 121;

TEST(AngleTextTest, ThreeDecimalsAtMostWithoutTrailingZeros) {
  struct Case {
    long double angle;
    const char* text;
  };
  const Case cases[] = {{45, "45"},       {12.5L, "12.5"}, {0, "0"},         {12.3456L, "12.346"},
                        {-90, "-90"},     {359.9999L, "360"}, {0.0004L, "0"}, {100.1L, "100.1"}};
  for (const Case& c : cases) EXPECT_EQ(FormatAngle(c.angle), c.text) << static_cast<double>(c.angle);
}

TEST(AngleFromMouseTest, TheHandFollowsThePointerAndSnapsOutsideTheCircle) {
  struct Case {
    int dx, dy;
    long double base;
    int sign;
    long double angle;
  };
  const Case cases[] = {
      {0, 40, 30, 1, 150},     // right from heading 30, pointing straight down
      {0, 40, 30, -1, 210},    // left from heading 30
      {0, -40, 30, 1, 330},    // straight up: back to heading 0
      {0, 0, 0, 1, 180},       // the centre counts as straight down
      {20, 1, 0, 1, 93},       // inside the circle: whole degrees
      {40, -40, 0, 1, 45},     // 56 pixels out, on the diagonal
      {60, 1, 0, 1, 90},       // outside: the nearest multiple of 45
      {60, 30, 0, 1, 135},     // 117 degrees rounds up to 135
      {-1, -60, 0, 1, 0},      // 359 snaps up to 360, shown as 0
      {-60, 0, 0, 1, 270},
      {-20, -20, 90, -1, 135},  // heading 315, counted counterclockwise from 90
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    EXPECT_EQ(static_cast<double>(AngleFromMouse(c.dx, c.dy, c.base, c.sign)), static_cast<double>(c.angle));
  }
}

TEST(DialPointTest, HeadingsTurnClockwiseFromStraightUp) {
  EXPECT_EQ(DialPointAt(0, 43).x, 65);
  EXPECT_EQ(DialPointAt(0, 43).y, 22);
  EXPECT_EQ(DialPointAt(90, 43).x, 108);
  EXPECT_EQ(DialPointAt(90, 43).y, 65);
  EXPECT_EQ(DialPointAt(180, 10).y, 75);
}

class AngleChooserTest : public ChooserProgram {};

TEST_F(AngleChooserTest, TheDialStartsFromTheTurtleAndAClickAnswersThePointedAngle) {
  ASSERT_EQ(Run("setheading 30"), 0);
  struct Case {
    std::uint16_t code;
    bool running;
    const char* shown;   // the edit when the chooser opens
    const char* answer;  // after a click straight below the centre
  };
  const Case cases[] = {{153, true, "0", "150\r"}, {152, true, "0", "210\r"}, {165, true, "30", "180\r"},
                        {165, false, "0", "180"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code * 10 + c.running);
    std::string shown;
    QRgb hand = 0;
    DialogScript script([&](platform::TemplateDialog& d) {
      shown = d.GetDlgItemText(kEdit);
      ClickAt(d, kDial, {65, 100});
      platform::PumpPendingMessages();
      hand = d.Item(kDial)->Backing().Image().pixel(65, 100);
      d.PressButton(c.running ? kRunButton : kOkButton);
    });
    ChooserRequest r = LineRequest(c.code);
    if (!c.running) r.flags = kInsertMode;
    EXPECT_TRUE(Dispatch().RunChooser(r));
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(r.text, c.answer);
    EXPECT_EQ(hand & 0xFFFFFF, 0xFF0000u) << "the red hand points where the click was";
  }
}

TEST_F(AngleChooserTest, TypedAnglesAreCheckedAndAnsweredWithThreeDecimals) {
  std::string text;
  DialogScript script([&](platform::TemplateDialog& d) {
    d.SetDlgItemText(kEdit, "");
    int before = beeps;
    TypeInto(d, kEdit, "370");
    EXPECT_EQ(d.GetDlgItemText(kEdit), "37");
    EXPECT_EQ(beeps, before + 1);
    d.SetDlgItemText(kEdit, "-");
    d.PressButton(kOkButton);
    platform::PumpPendingMessages();
    EXPECT_FALSE(d.Ended()) << "a lone minus cannot be confirmed";
    d.SetDlgItemText(kEdit, "");
    TypeInto(d, kEdit, "12.3456");
    d.PressButton(kOkButton);
  });
  ChooserRequest r = LineRequest(165);
  EXPECT_TRUE(Dispatch().RunChooser(r));
  EXPECT_EQ(r.text, "12.346");
}

TEST_F(AngleChooserTest, AClickOutsideTheDialChangesNothing) {
  std::string text;
  DialogScript script([&](platform::TemplateDialog& d) {
    d.SetDlgItemText(kEdit, "-90");
    ClickAt(d, kEdit, {2, 2});
    d.PressButton(kOkButton);
  });
  ChooserRequest r = LineRequest(165);
  EXPECT_TRUE(Dispatch().RunChooser(r));
  EXPECT_EQ(r.text, "-90");
}

}  // namespace
}  // namespace kestrawn::choosers::testing
