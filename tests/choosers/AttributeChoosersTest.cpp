// The value-list choosers offscreen: the typing validators and the filtered
// edit, the list and the edit kept in step, the initial values by the
// request, closing (pasted text is checked again), and the samples and the
// pen width's preview as pixels.
#include <gtest/gtest.h>

#include <QImage>

#include "choosers/AttributeChoosers.h"
#include "choosers/ChooserDispatch.h"
#include "choosers/FilteredEdit.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/raster/StandardColors.h"
#include "tests/choosers/ChooserProgram.h"

namespace kestrawn::choosers::testing {
namespace {

using platform::testing::ClickListItem;
using platform::testing::DoubleClickListItem;
using platform::testing::PressKey;
using platform::testing::TypeInto;

// Control ids in the dialog templates: the edit that holds the value and the list beside it.
constexpr int kEdit = 104, kList = 106;

// The empty text passes all three validators, so an edit can be cleared while typing. A number
// must be in its plain form: "05" and "00" fail even where 5 and 0 are allowed.
TEST(ValueValidatorsTest, TheBoundedOnesTakeSmallIntegersAndThePenWidthAnyInteger) {
  struct Case {
    const char* text;
    bool upTo4, upTo15, any;
  };
  // The last row has twenty nines, more than a 64-bit integer holds, so even the validator without
  // bounds refuses it. A lone minus is refused as well.
  const Case cases[] = {
      {"", true, true, true},      {"0", true, true, true},     {"4", true, true, true},
      {"5", false, true, true},    {"15", false, true, true},   {"16", false, false, true},
      {"05", false, false, false}, {"00", false, false, false}, {"-1", false, false, true},
      {"-", false, false, false},  {"x", false, false, false},  {"4a", false, false, false},
      {"200", false, false, true}, {" 4", false, false, false}, {"99999999999999999999", false, false, false},
  };
  const EditValidator upTo4 = IntegerUpTo(4), upTo15 = IntegerUpTo(15), any = AnyInteger();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(upTo4(c.text), c.upTo4);
    EXPECT_EQ(upTo15(c.text), c.upTo15);
    EXPECT_EQ(any(c.text), c.any);
  }
}

class AttributeChoosersTest : public ChooserProgram {
 protected:
  // Runs the chooser of [code] under [script] with the command line's
  // flags (or insert mode), answering the dispatch's answer.
  bool Ask(std::uint16_t code, bool running, const std::function<void(platform::TemplateDialog&)>& script,
           std::string& text) {
    // The script must be in place before RunChooser, because it runs inside the dialog's modal
    // loop, before that call returns.
    DialogScript s(script);
    ChooserRequest r = LineRequest(code);
    if (!running) r.flags = kInsertMode;
    bool answer = Dispatch().RunChooser(r);
    // Without this check a chooser that opened no dialog would skip the expectations in the script
    // unnoticed.
    EXPECT_EQ(s.opened, 1);
    text = r.text;
    return answer;
  }
  static platform::ListBoxControl& List(platform::TemplateDialog& d) {
    return *d.ItemAs<platform::ListBoxControl>(kList);
  }
};

TEST_F(AttributeChoosersTest, TypingIsFilteredOnTheTextItWouldMake) {
  std::string text;
  Ask(188, true, [&](platform::TemplateDialog& d) {
    auto* edit = d.ItemAs<platform::EditControl>(kEdit);
    // With the whole text selected, typing "5" would make the text "5", not "05", so it is the
    // limit of 4 that refuses it.
    edit->SetSelection(0, -1);
    int before = beeps;
    TypeInto(d, kEdit, "5");
    EXPECT_EQ(edit->ControlText(), "0") << "5 is refused and the selection stays";
    EXPECT_EQ(beeps, before + 1);
    edit->SetSelection(0, -1);
    TypeInto(d, kEdit, "3");
    EXPECT_EQ(edit->ControlText(), "3") << "typing over a selection is judged with it replaced";
    // Nothing is selected now, so the digit is judged as an addition to the 3 already there.
    TypeInto(d, kEdit, "1");
    EXPECT_EQ(edit->ControlText(), "3") << "31 is above 4";
    PressKey(d, kEdit, Qt::Key_Backspace);
    EXPECT_EQ(edit->ControlText(), "");
    // The 0 is accepted alone, but the 4 after it would make a leading zero, although 4 itself is
    // in range.
    TypeInto(d, kEdit, "0");
    TypeInto(d, kEdit, "4");
    EXPECT_EQ(edit->ControlText(), "0") << "04 is refused";
    d.PressButton(kCancelButton);
  }, text);
}

TEST_F(AttributeChoosersTest, TheListAndTheEditFollowEachOther) {
  std::string text;
  EXPECT_TRUE(Ask(202, true, [&](platform::TemplateDialog& d) {
    EXPECT_EQ(List(d).Count(), 7);
    EXPECT_EQ(List(d).CurSel(), 0);
    // In this list the index equals the number: seven items stand for 0 to 6.
    d.SetDlgItemText(kEdit, "5");
    EXPECT_EQ(List(d).CurSel(), 5);
    // SetDlgItemText goes round the typing filter, which is how a text that could not be typed
    // gets into the edit.
    d.SetDlgItemText(kEdit, "05");
    EXPECT_EQ(List(d).CurSel(), -1) << "the text must be the number exactly";
    ClickListItem(d, kList, 3);
    EXPECT_EQ(d.GetDlgItemText(kEdit), "3");
    d.PressButton(kOkButton);
  }, text));
  // The OK button answers the bare value; the Run button adds a carriage return, as in the pen
  // width test.
  EXPECT_EQ(text, "3");
}

TEST_F(AttributeChoosersTest, TheInitialValueIsTheTurtlesOnlyWhenRunningIsEnabled) {
  // The values differ from each other and from those shown without running, so a chooser that read
  // the wrong setting would show the wrong number.
  ASSERT_EQ(Run("setpattern 3 setfillpattern 4 setpenwidth 7 setshapecolor 9"), 0);
  struct Case {
    std::uint16_t code;
    bool running;
    const char* shown;
    int selected;
  };
  // For the pen width the index is not the value: width 7 is item 4 and width 1 is item 0. The
  // other two lists match number and index.
  const Case cases[] = {{188, true, "3", 3}, {188, false, "0", 0}, {202, true, "4", 4}, {202, false, "0", 0},
                        {174, true, "7", 4}, {174, false, "1", 0}};
  for (const Case& c : cases) {
    // The trace joins code and flag in one number: 1881 is code 188 with running enabled, 1880
    // without.
    SCOPED_TRACE(c.code * 10 + c.running);
    std::string text;
    Ask(c.code, c.running, [&](platform::TemplateDialog& d) {
      EXPECT_EQ(d.GetDlgItemText(kEdit), c.shown);
      EXPECT_EQ(List(d).CurSel(), c.selected);
      EXPECT_EQ(d.Item(kRunButton)->IsEnabled(), c.running);
      EXPECT_EQ(d.DefaultId(), c.running ? kRunButton : kOkButton);
      d.PressButton(kCancelButton);
    }, text);
  }
}

TEST_F(AttributeChoosersTest, ADoubleClickRunsEvenWithRunningDisabled) {
  std::string text;
  // The double click closes the dialog by itself, so the script presses no button.
  EXPECT_TRUE(Ask(188, false, [&](platform::TemplateDialog& d) { DoubleClickListItem(d, kList, 2); }, text));
  EXPECT_EQ(text, "2") << "insert mode asks for no carriage return";
}

TEST_F(AttributeChoosersTest, ClosingRefusesAnEmptyEditSilentlyAndPastedTextWithABeep) {
  struct Case {
    std::uint16_t code;
    const char* pasted;
    bool beep;
  };
  // The whole text is checked, not just its start: "0 fd 100" begins with a valid 0 and is still
  // refused. 7 is one above the last item of 202, and 16 one above the limit of 243.
  const Case cases[] = {{188, "", false},       {188, "0 fd 100", true}, {202, "7", true},
                        {243, "16", true},      {174, "1 fd 9", true},   {174, "x", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.pasted);
    std::string text;
    EXPECT_FALSE(Ask(c.code, true, [&](platform::TemplateDialog& d) {
      d.SetDlgItemText(kEdit, c.pasted);
      const int before = beeps;
      d.PressButton(kOkButton);
      // Messages still waiting are handled first, so that a close which had only been posted would
      // show in Ended().
      platform::PumpPendingMessages();
      EXPECT_FALSE(d.Ended());
      EXPECT_EQ(beeps - before, c.beep ? 1 : 0);
      // The refused dialog has to be ended by the script, or DialogScript reports it as left open.
      // Cancelling is also what makes Ask answer false.
      d.PressButton(kCancelButton);
    }, text));
  }
}

TEST_F(AttributeChoosersTest, ThePenWidthTakesAnyWidthAndPreviewsIt) {
  std::string text;
  EXPECT_TRUE(Ask(174, true, [&](platform::TemplateDialog& d) {
    auto* chooser = dynamic_cast<TPenWidthChooser*>(&d);
    // A failed ASSERT leaves only this lambda. DialogScript then finds the dialog open, reports it
    // and ends it, so the test does not hang.
    ASSERT_NE(chooser, nullptr);
    d.SetDlgItemText(kEdit, "4");
    EXPECT_EQ(List(d).CurSel(), -1) << "no item has width 4";
    // The preview follows the text rather than the list: 4 has no item but is a valid width, while
    // "x" below gives width 0.
    EXPECT_EQ(chooser->Preview()->Width(), 4);
    d.SetDlgItemText(kEdit, "x");
    EXPECT_EQ(chooser->Preview()->Width(), 0);
    d.SetDlgItemText(kEdit, "10");
    EXPECT_EQ(List(d).CurSel(), 5);
    platform::PumpPendingMessages();
    // The preview's line: 10 pixels wide around the middle column.
    const QImage& image = chooser->Preview()->Backing().Image();
    const int mid = image.width() / 2, y = image.height() / 2;
    // The mask drops the alpha byte, so ink means pure black.
    auto ink = [&](int x) { return (image.pixel(x, y) & 0xFFFFFF) == 0; };
    EXPECT_TRUE(ink(mid));
    // Ten pixels reach about five to each side of the middle. Sampling at 4 and 7 leaves room for
    // the odd pixel of an even width, which may fall on either side.
    EXPECT_TRUE(ink(mid - 4));
    EXPECT_TRUE(ink(mid + 4));
    EXPECT_FALSE(ink(mid - 7));
    EXPECT_FALSE(ink(mid + 7));
    d.SetDlgItemText(kEdit, "200");
    d.PressButton(kRunButton);
  }, text));
  EXPECT_EQ(text, "200\r");
}

TEST_F(AttributeChoosersTest, ThePaletteColourSwatchesShowTheStandardColours) {
  std::string text;
  EXPECT_TRUE(Ask(243, true, [&](platform::TemplateDialog& d) {
    platform::PumpPendingMessages();
    auto& list = List(d);
    const QImage& image = list.Backing().Image();
    for (int i : {0, 4, 12, 15}) {
      SCOPED_TRACE(i);
      const platform::Rect r = list.ItemRect(i);
      const QRgb centre = image.pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      const raster::ColorRef want = raster::StandardColor(i);
      // A ColorRef has red in its lowest byte and a QRgb has blue there, so the channels are
      // compared one by one.
      EXPECT_EQ(qRed(centre), static_cast<int>(want & 0xFF));
      EXPECT_EQ(qGreen(centre), static_cast<int>((want >> 8) & 0xFF));
      EXPECT_EQ(qBlue(centre), static_cast<int>((want >> 16) & 0xFF));
    }
    TypeInto(d, kEdit, "2");
    d.PressButton(kOkButton);
  }, text));
  EXPECT_EQ(text, "2") << "the focused edit's text was selected, so typing replaced it";
}

}  // namespace
}  // namespace kestrawn::choosers::testing
