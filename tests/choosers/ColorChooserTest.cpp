// The colour chooser and its bars: the typing and closing rules of the
// edit, the edit moving the bars and a bar writing the edit (an index for
// a standard colour, a list otherwise), the swatch's colour, and the
// starting colour by the request. And the scroll-bar control it builds on.
#include <gtest/gtest.h>

#include <QImage>

#include "choosers/ChooserDispatch.h"
#include "choosers/ColorChooser.h"
#include "choosers/ScrollBarControl.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/raster/StandardColors.h"
#include "tests/choosers/ChooserProgram.h"

namespace kestrawn::choosers::testing {
namespace {

using platform::testing::PressKey;
using platform::testing::TypeInto;

// Control ids in the colour dialog: the edit, the list of standard colours and the swatch of the
// current colour.
constexpr int kEdit = 104, kList = 106, kSwatch = 115;

// Typing accepts what can still grow into a colour, closing only a finished one: "[1 2" passes the
// first check and fails the second, "[1 2 3]" passes both.
TEST(ColorTextTest, TypingTakesBeginningsAndClosingWholeColours) {
  struct Case {
    const char* text;
    bool typing, closing;
  };
  // A colour is a number from 0 to 15 or a list of three numbers up to 255, with single spaces
  // between them and none after the bracket. Whatever closing accepts, typing accepts too, or a
  // finished colour could not be typed.
  const Case cases[] = {
      {"", true, false},           {"0", true, true},           {"15", true, true},
      {"16", false, false},        {"05", false, false},        {"[", true, false},
      {"[1", true, false},         {"[1 2", true, false},       {"[1 2 3", true, false},
      {"[1 2 3]", true, true},     {"[255 0 0]", true, true},   {"[256", false, false},
      {"[1 2 3] x", false, false}, {"[1  2", false, false},     {"[1 2 3 4", false, false},
      {"[1234", false, false},     {"[a", false, false},        {"x", false, false},
      {"[ 1", false, false},       {"[1 2 3]]", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ColorTypingText(c.text), c.typing);
    EXPECT_EQ(ColorClosingText(c.text), c.closing);
  }
}

class ScrollBarControlTest : public ChooserProgram {};

TEST_F(ScrollBarControlTest, EveryRequestPassesThroughSetPositionWithinTheRange) {
  // A bar in a chooser dialog: the colour chooser's red bar, whose changes
  // the chooser hears.
  DialogScript script([&](platform::TemplateDialog& d) {
    // The cast to a reference throws if the dialog is of another class, so a wrong chooser cannot
    // go unnoticed.
    TScrollBarControl& bar = *dynamic_cast<TColorChooser&>(d).Bar(0);
    EXPECT_EQ(bar.GetRange(), (std::pair<int, int>{0, 255}));
    bar.SetPosition(300);
    EXPECT_EQ(bar.GetPosition(), 255);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.GetPosition(), 0);
    struct Step {
      std::uint16_t code;
      int thumb;
      int position;
    };
    // Each step starts from the position the last one left: 0, one line to 1, a page of ten to 11,
    // then back by one and by ten. The thumb value counts only for the two thumb codes; the others
    // pass 0.
    const Step steps[] = {{platform::SB_LINEDOWN, 0, 1},      {platform::SB_PAGEDOWN, 0, 11},
                          {platform::SB_LINEUP, 0, 10},       {platform::SB_PAGEUP, 0, 0},
                          {platform::SB_THUMBTRACK, 77, 77},  {platform::SB_THUMBPOSITION, 80, 80},
                          {platform::SB_BOTTOM, 0, 255},      {platform::SB_TOP, 0, 0}};
    for (const Step& s : steps) {
      bar.Scroll(s.code, s.thumb);
      EXPECT_EQ(bar.GetPosition(), s.position) << s.code;
    }
    bar.SetPosition(200);
    bar.SetRange(0, 100);
    EXPECT_EQ(bar.GetPosition(), 100) << "a narrower range moves the thumb into it";
    TScrollBarControl::TransferRecord record{};
    bar.TransferGet(record);
    // The record holds the low end, the high end and the position, in that order.
    EXPECT_EQ(record, (TScrollBarControl::TransferRecord{0, 100, 100}));
    // This widens the range again as well as moving the thumb, so the key press below starts from
    // 40.
    bar.TransferSet({0, 255, 40});
    EXPECT_EQ(bar.GetPosition(), 40);
    // A key on the focused bar reaches the dialog and comes back to it.
    d.SetFocusItem(116);
    PressKey(d, 116, Qt::Key_Right);
    EXPECT_EQ(bar.GetPosition(), 41);
    // The bar's change reached the chooser, which rewrote the edit; green and blue still stand at
    // 0.
    EXPECT_EQ(d.GetDlgItemText(kEdit), "[41 0 0]");
    d.PressButton(kCancelButton);
  });
  ChooserRequest r = LineRequest(166);
  Dispatch().RunChooser(r);
}

class ColorChooserTest : public ChooserProgram {
 protected:
  static std::array<int, 3> Bars(platform::TemplateDialog& d) {
    auto& c = dynamic_cast<TColorChooser&>(d);
    return {c.Bar(0)->GetPosition(), c.Bar(1)->GetPosition(), c.Bar(2)->GetPosition()};
  }
  // Splits a colour into red, green and blue in the order of the bars, red from the lowest byte:
  // 190 << 8 gives 0, 190, 0.
  static std::array<int, 3> Bytes(raster::ColorRef c) {
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
  }
  static int Selected(platform::TemplateDialog& d) { return d.ItemAs<platform::ListBoxControl>(kList)->CurSel(); }
};

TEST_F(ColorChooserTest, TheEditMovesTheBarsAndTheListFollowsTheText) {
  DialogScript script([&](platform::TemplateDialog& d) {
    // The edit is emptied first, since the typed text goes in character by character and each
    // beginning, "[", "[2", "[25" and so on, has to pass the typing check.
    d.SetDlgItemText(kEdit, "");
    TypeInto(d, kEdit, "[255 0 0]");
    EXPECT_EQ(Bars(d), (std::array<int, 3>{255, 0, 0}));
    // The list follows the text and not the colour, so an equal colour written as a list selects
    // nothing.
    EXPECT_EQ(Selected(d), -1) << "although that is standard colour 12";
    EXPECT_EQ(d.GetDlgItemText(kEdit), "[255 0 0]") << "the edit keeps the list form";
    d.SetDlgItemText(kEdit, "12");
    EXPECT_EQ(Selected(d), 12);
    EXPECT_EQ(Bars(d), Bytes(raster::StandardColor(12)));
    d.SetDlgItemText(kEdit, "3");
    EXPECT_EQ(Bars(d), Bytes(raster::StandardColor(3)));
    d.PressButton(kOkButton);
  });
  ChooserRequest r = LineRequest(166);
  EXPECT_TRUE(Dispatch().RunChooser(r));
  EXPECT_EQ(r.text, "3");
}

TEST_F(ColorChooserTest, ABarShowsAStandardColourByItsIndexAndAnyOtherAsAList) {
  DialogScript script([&](platform::TemplateDialog& d) {
    auto& c = dynamic_cast<TColorChooser&>(d);
    // Colour 0 puts all three bars at 0, so moving the green bar alone gives 0, 191, 0, which is
    // standard colour 2. One step less, 190, matches no standard colour and is written as a list.
    d.SetDlgItemText(kEdit, "0");
    c.Bar(1)->SetPosition(191);
    EXPECT_EQ(d.GetDlgItemText(kEdit), "2");
    EXPECT_EQ(Selected(d), 2);
    c.Bar(1)->SetPosition(190);
    EXPECT_EQ(d.GetDlgItemText(kEdit), "[0 190 0]");
    EXPECT_EQ(Selected(d), -1);
    EXPECT_EQ(c.Colour(), 190u << 8);
    // The swatch is read from its backing image, so the pending repaint has to run first.
    platform::PumpPendingMessages();
    auto* swatch = d.ItemAs<platform::ListBoxControl>(kSwatch);
    const QImage& image = swatch->Backing().Image();
    const QRgb middle = image.pixel(image.width() / 2, image.height() / 2);
    EXPECT_EQ(qRed(middle), 0);
    EXPECT_EQ(qGreen(middle), 190);
    EXPECT_EQ(qBlue(middle), 0);
    d.PressButton(kRunButton);
  });
  ChooserRequest r = LineRequest(166);
  EXPECT_TRUE(Dispatch().RunChooser(r));
  EXPECT_EQ(r.text, "[0 190 0]\r");
}

// The three bars' shafts are dark red, dark green and dark blue.
TEST_F(ColorChooserTest, TheBarsShowTheirColours) {
  DialogScript script([&](platform::TemplateDialog& d) {
    auto& c = dynamic_cast<TColorChooser&>(d);
    // With all bars at 0 the thumbs stand at the left end and leave the sampled point on the bare
    // shaft.
    d.SetDlgItemText(kEdit, "0");
    platform::PumpPendingMessages();
    // Standard colour numbers in bar order: 4 for red, 2 for green, 1 for blue.
    const int standard[] = {4, 2, 1};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const QImage& image = c.Bar(i)->Backing().Image();
      ASSERT_FALSE(image.isNull());
      // Past the thumb, which stands at the left, and before the right arrow.
      const QRgb shaft = image.pixel(image.width() * 3 / 4, image.height() / 2);
      EXPECT_EQ((std::array<int, 3>{qRed(shaft), qGreen(shaft), qBlue(shaft)}),
                Bytes(raster::StandardColor(standard[i])));
    }
    d.PressButton(kCancelButton);
  });
  ChooserRequest r = LineRequest(166);
  Dispatch().RunChooser(r);
}

TEST_F(ColorChooserTest, ANumberAbove15LeavesTheColourAsItWas) {
  DialogScript script([&](platform::TemplateDialog& d) {
    auto& c = dynamic_cast<TColorChooser&>(d);
    d.SetDlgItemText(kEdit, "9");
    const raster::ColorRef nine = c.Colour();
    // 99 names no standard colour, so the chooser keeps colour 9 and the bars do not move. The
    // edit still holds the 99, which closing then refuses.
    d.SetDlgItemText(kEdit, "99");
    EXPECT_EQ(c.Colour(), nine);
    EXPECT_EQ(Bars(d), Bytes(raster::StandardColor(9)));
    // An empty edit beeps here like the other refused texts, whereas the value-list choosers
    // refuse it silently.
    for (const char* text : {"99", "[1 2", ""}) {
      d.SetDlgItemText(kEdit, text);
      // The counter runs on through the whole test, so each refusal is measured against its value
      // just before the button.
      const int before = beeps;
      d.PressButton(kOkButton);
      platform::PumpPendingMessages();
      EXPECT_FALSE(d.Ended()) << text;
      EXPECT_EQ(beeps - before, 1) << text;
    }
    d.PressButton(kCancelButton);
  });
  ChooserRequest r = LineRequest(166);
  EXPECT_FALSE(Dispatch().RunChooser(r));
}

TEST_F(ColorChooserTest, TheStartingColourIsTheCurrentOneOnlyWhenItCanRun) {
  // Three different colours, one for each code below: 166 starts from the pen colour, 208 from the
  // background and 200 from the fill colour.
  ASSERT_EQ(Run("setpencolor [10 20 30] setbackground 4 setfillcolor 6"), 0);
  struct Case {
    std::uint16_t code;
    bool running;
    const char* shown;
  };
  // Without running, the turtle's colours are ignored: the background chooser starts from 15 and
  // the other two from 0.
  const Case cases[] = {{166, true, "[10 20 30]"}, {166, false, "0"}, {208, true, "4"},
                        {208, false, "15"},        {200, true, "6"},  {200, false, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code * 10 + c.running);
    // Both results live outside the script because they are checked after the dialog has closed.
    std::string shown;
    int selected = 0;
    DialogScript script([&](platform::TemplateDialog& d) {
      shown = d.GetDlgItemText(kEdit);
      selected = Selected(d);
      d.PressButton(kCancelButton);
    });
    ChooserRequest r = LineRequest(c.code);
    if (!c.running) r.flags = kInsertMode;
    Dispatch().RunChooser(r);
    EXPECT_EQ(shown, c.shown);
    // A text in list form must leave the list without a selection; a number must select the item
    // of that index, so "15" expects 15.
    EXPECT_EQ(selected, shown[0] == '[' ? -1 : std::stoi(shown));
  }
}

}  // namespace
}  // namespace kestrawn::choosers::testing
