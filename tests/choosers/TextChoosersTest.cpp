// The text-colour chooser (the attribute combined from and split into its
// two colours, and its sample) and the turtle-text chooser (the text read
// as Logo words, its preview, and the reader's errors kept inside it).
#include <gtest/gtest.h>

#include <QImage>

#include "choosers/ChooserDispatch.h"
#include "choosers/TextColorChooser.h"
#include "choosers/TurtleTextChooser.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/raster/StandardColors.h"
#include "tests/choosers/ChooserProgram.h"

namespace kestrawn::choosers::testing {
namespace {

using platform::testing::ClickListItem;
using platform::testing::TypeInto;

// Works the two text choosers from inside their modal loops. A test first installs a DialogScript,
// whose lambda checks and drives the dialog, and then calls RunChooser, which comes back once the
// script has pressed a button that ends the dialog. The request carries the outcome: its text
// holds the Logo words to insert, and the boolean result tells an answer from a cancel. Since the
// checks run in the middle of RunChooser, the script has to exist before the call, and values
// needed afterwards are copied to locals it captures.
constexpr int kCombined = 114, kForegroundList = 106, kBackgroundList = 110;

class TextChoosersTest : public ChooserProgram {
 protected:
  // Gives the row chosen in a colour list, where the row number equals the colour number and -1
  // means that no row is selected.
  static int Selected(platform::TemplateDialog& d, int list) {
    return d.ItemAs<platform::ListBoxControl>(list)->CurSel();
  }
};

// The attribute is background * 16 + foreground. 0x1F is 31, which splits into foreground 15 and
// background 1; picking background 4 gives 4 * 16 + 15 = 79.
TEST_F(TextChoosersTest, TheAttributeIsCombinedFromItsColoursAndSplitIntoThem) {
  main->TextWindow().SetTextAttribute(0x1F);
  DialogScript script([&](platform::TemplateDialog& d) {
    EXPECT_EQ(d.Text(), "Text colour");
    EXPECT_EQ(d.GetDlgItemText(kCombined), "31");
    EXPECT_EQ(Selected(d, kForegroundList), 15);
    EXPECT_EQ(Selected(d, kBackgroundList), 1);
    ClickListItem(d, kBackgroundList, 4);
    EXPECT_EQ(d.GetDlgItemText(kCombined), "79");
    // With no number there is nothing to split, so both lists must drop their selection instead of
    // keeping the last colours.
    d.SetDlgItemText(kCombined, "");
    EXPECT_EQ(Selected(d, kForegroundList), -1);
    EXPECT_EQ(Selected(d, kBackgroundList), -1);
    TypeInto(d, kCombined, "79");
    EXPECT_EQ(Selected(d, kForegroundList), 15);
    EXPECT_EQ(Selected(d, kBackgroundList), 4);
    d.PressButton(kRunButton);
  });
  ChooserRequest r = LineRequest(82);
  EXPECT_TRUE(Dispatch().RunChooser(r));
  // The run button adds a carriage return to the number.
  EXPECT_EQ(r.text, "79\r");
}

TEST_F(TextChoosersTest, TheSampleShowsTheChosenColours) {
  DialogScript script([&](platform::TemplateDialog& d) {
    auto* sample = dynamic_cast<TTextColorChooser&>(d).Sample();
    ASSERT_NE(sample, nullptr);
    d.SetDlgItemText(kCombined, "79");
    EXPECT_EQ(sample->Attribute(), std::optional<unsigned>(79));
    // The sample takes the new attribute at once, but its pixels are read from the backing image,
    // so pending paint messages are handled first.
    platform::PumpPendingMessages();
    const QRgb corner = sample->Backing().Image().pixel(2, 2);
    // 79 / 16 is 4, so a pixel near the corner, away from the sample's text, must show background
    // colour 4. The low byte of a ColorRef is its red part.
    const raster::ColorRef red = raster::StandardColor(4);
    EXPECT_EQ(qRed(corner), static_cast<int>(red & 0xFF));
    EXPECT_EQ(qGreen(corner), 0);
    d.SetDlgItemText(kCombined, "");
    EXPECT_EQ(sample->Attribute(), std::nullopt);
    d.PressButton(kCancelButton);
  });
  ChooserRequest r = LineRequest(82);
  EXPECT_FALSE(Dispatch().RunChooser(r));
}

TEST_F(TextChoosersTest, AnAttributeAbove255OrNoneCannotBeChosen) {
  DialogScript script([&](platform::TemplateDialog& d) {
    d.SetDlgItemText(kCombined, "25");
    int before = beeps;
    // The third digit is refused although 250 would be in range. A number above 255 therefore has
    // to be set directly, as the loop below does with 300.
    TypeInto(d, kCombined, "0");
    EXPECT_EQ(d.GetDlgItemText(kCombined), "25");
    EXPECT_EQ(beeps, before + 1) << "250 would do, 300 could not be typed";
    for (const char* text : {"", "300"}) {
      d.SetDlgItemText(kCombined, text);
      d.PressButton(kOkButton);
      // Handling the pending messages gives a wrongly accepted answer the time to close the dialog
      // before Ended is checked.
      platform::PumpPendingMessages();
      EXPECT_FALSE(d.Ended()) << text;
    }
    d.PressButton(kCancelButton);
  });
  ChooserRequest r = LineRequest(82);
  EXPECT_FALSE(Dispatch().RunChooser(r));
}

TEST_F(TextChoosersTest, TurtleTextIsAnsweredAsPrintWritesItInBrackets) {
  struct Case {
    const char* typed;
    const char* answer;
  };
  // A run of spaces shrinks to one, a list left open is closed by the reader, and empty text
  // becomes the empty list.
  const Case cases[] = {{"hello   world", "[hello world]"}, {"[a b", "[[a b]]"}, {"", "[]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string preview;
    DialogScript script([&](platform::TemplateDialog& d) {
      EXPECT_EQ(d.Text(), "Turtle text");
      TypeInto(d, 104, c.typed);
      preview = dynamic_cast<TTurtleTextChooser&>(d).Preview()->PreviewText();
      d.PressButton(kOkButton);
    });
    ChooserRequest r = LineRequest(211);
    EXPECT_TRUE(Dispatch().RunChooser(r));
    EXPECT_EQ(r.text, c.answer);
    // The preview lacks the outer brackets of the answer: for the second case it shows [a b] while
    // the answer is [[a b]].
    EXPECT_EQ("[" + preview + "]", c.answer);
  }
}

TEST_F(TextChoosersTest, TextThatDoesNotReadBeepsAndLeavesNoErrorBehind) {
  int beepsWhileTyping = 0;
  bool stayed = false;
  DialogScript script([&](platform::TemplateDialog& d) {
    int before = beeps;
    TypeInto(d, 104, "a ] b");
    // Counted before OK is pressed, so that a beep for the refused button cannot blur the count.
    // The text has five keys and the bracket is the third, which leaves three beeps.
    beepsWhileTyping = beeps - before;
    d.PressButton(kOkButton);
    platform::PumpPendingMessages();
    stayed = !d.Ended();
    d.PressButton(kCancelButton);
  });
  ChooserRequest r = LineRequest(211);
  EXPECT_FALSE(Dispatch().RunChooser(r));
  EXPECT_EQ(beepsWhileTyping, 3) << "at the ] and at each key after it";
  EXPECT_TRUE(stayed);
  EXPECT_EQ(r.text, "");
  // An error code left here would reach the interpreter as if a command had failed.
  EXPECT_EQ(L->errors.code, 0);
}

TEST_F(TextChoosersTest, EveryCharacterTheTurtleTextEditTakesIsRead) {
  // Five characters more than the edit takes. The answer must hold exactly kEditLimit of them,
  // which shows that nothing the edit accepted is cut off when the text is read.
  const std::string typed(TTurtleTextChooser::kEditLimit + 5, 'x');
  DialogScript script([&](platform::TemplateDialog& d) {
    TypeInto(d, 104, typed);
    d.PressButton(kOkButton);
  });
  ChooserRequest r = LineRequest(211);
  EXPECT_TRUE(Dispatch().RunChooser(r));
  EXPECT_EQ(r.text, "[" + std::string(TTurtleTextChooser::kEditLimit, 'x') + "]");
}

}  // namespace
}  // namespace kestrawn::choosers::testing
