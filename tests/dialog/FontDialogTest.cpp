// The common font dialog on the offscreen platform: it opens on the
// request's font, answers what the controls say, refuses a face or size it
// cannot draw, and draws its sample in the chosen font.
#include <gtest/gtest.h>

#include <QApplication>

#include "../window/QtTestApp.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/dialog/common/FontDialog.h"
#include "platform/system/Beep.h"

namespace kestrawn::platform {
namespace {

// Opens the font dialog through ChooseFont, works its controls from a script while it is up, and
// checks what is written back to the request. Each test hands its script to Run, which installs it
// as the dialog test hook. The script sets texts, picks from combos, clicks buttons or counts dark
// pixels in the sample, while the beep sink counts refusals. ChooseFont's answer tells a confirmed
// dialog from a cancelled one.
[[maybe_unused]] const bool qtApp = testing::UseQtApp<QApplication>;

class FontDialogTest : public testing::QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    // The sink captures this, so the previous one is kept for TearDown to put back before the
    // fixture goes away.
    oldBeep_ = SetBeepSink([this](int) { ++beeps; });
    request.flags = CF_INITTOLOGFONTSTRUCT;
    request.logFont.faceName = "dejavu serif";
    request.logFont.height = -16;  // 12 points
    request.logFont.weight = 700;
  }
  void TearDown() override {
    SetDialogTestHook({});
    SetBeepSink(oldBeep_);
    QueueTest::TearDown();
  }
  // The hook holds the script by reference and is therefore cleared before returning. A script
  // that leaves the dialog open gets a cancel, so the dialog ends and Run answers false.
  bool Run(const std::function<void(FontDialog&)>& script) {
    SetDialogTestHook([&](Dialog& shown) {
      auto& d = dynamic_cast<FontDialog&>(shown);
      script(d);
      if (!d.Ended()) d.EndDialog(IDCANCEL);
    });
    const bool ok = ChooseFont(request);
    SetDialogTestHook({});
    return ok;
  }
  // A failed ASSERT_NE returns from this helper only, not from the calling script. Pumping at the
  // end lets queued messages be handled before the next step.
  static void Pick(FontDialog& d, int combo, int index) {
    auto* c = d.ItemAs<ComboBoxControl>(combo);
    ASSERT_NE(c, nullptr);
    c->ShowDropDown(true);
    c->Pick(index);
    PumpPendingMessages();
  }
  // The dark pixels of the sample inside its frame.
  static int SampleInk(FontDialog& d) {
    Control* sample = d.Item(kFontSample);
    sample->Update();
    const Surface& s = sample->Backing();
    int ink = 0;
    for (int y = 1; y < s.Height() - 1; ++y) {
      for (int x = 1; x < s.Width() - 1; ++x) {
        // The low byte is one colour channel: 0x3F still counts as ink and 0x40 does not, which
        // keeps pale smoothed edges out of the count.
        if ((s.Pixel(x, y) & 0xFF) < 0x40) ++ink;
      }
    }
    return ink;
  }

  ChooseFontRequest request;
  int beeps = 0;

 private:
  std::function<void(int)> oldBeep_;
};

TEST_F(FontDialogTest, OpensOnTheRequestsFontAndAnswersTheChangedOne) {
  ASSERT_TRUE(Run([&](FontDialog& d) {
    EXPECT_EQ(d.GetDlgItemText(kFontFaceCombo), "DejaVu Serif") << "the face is found without regard to case";
    EXPECT_EQ(d.ItemAs<ComboBoxControl>(kFontStyleCombo)->CurSel(), 1) << "bold";
    EXPECT_EQ(d.GetDlgItemText(kFontSizeCombo), "12");
    Pick(d, kFontStyleCombo, 3);  // bold italic
    d.SetDlgItemText(kFontSizeCombo, "15");
    platform::testing::ClickItem(d, IDOK);
  }));
  EXPECT_EQ(request.logFont.faceName, "DejaVu Serif");
  EXPECT_EQ(request.logFont.weight, 700);
  EXPECT_TRUE(request.logFont.italic);
  // At 96 dots per inch 15 points are 15 * 96 / 72 = 20 pixels, negative because it measures the
  // characters and not the cell. pointSize holds tenths of a point, hence 150.
  EXPECT_EQ(request.logFont.height, -20);
  EXPECT_EQ(request.pointSize, 150);
}

TEST_F(FontDialogTest, RefusesWhatItCannotDrawAndKeepsTheRequestOnCancel) {
  const raster::LogFont before = request.logFont;
  EXPECT_FALSE(Run([&](FontDialog& d) {
    struct Case {
      const char* face;
      const char* size;
    };
    for (const Case& c : {Case{"No Such Face", "12"}, Case{"DejaVu Sans", "0"}, Case{"DejaVu Sans", "12pt"},
                          Case{"DejaVu Sans", "1000"}, Case{"", "12"}}) {
      beeps = 0;
      d.SetDlgItemText(kFontFaceCombo, c.face);
      d.SetDlgItemText(kFontSizeCombo, c.size);
      platform::testing::ClickItem(d, IDOK);
      EXPECT_FALSE(d.Ended()) << c.face << " " << c.size;
      EXPECT_EQ(beeps, 1);
    }
    platform::testing::ClickItem(d, IDCANCEL);
  }));
  EXPECT_EQ(request.logFont, before);
  EXPECT_EQ(request.error, 0u);
}

TEST_F(FontDialogTest, TheSampleFollowsTheChoice) {
  Run([&](FontDialog& d) {
    d.SetDlgItemText(kFontSizeCombo, "8");
    const int small = SampleInk(d);
    d.SetDlgItemText(kFontSizeCombo, "28");
    const int large = SampleInk(d);
    EXPECT_GT(small, 0);
    // 28 over 8 is 3.5 times the height, so the inked area would grow about twelvefold if nothing
    // were clipped. Asking for three times leaves room for clipping and smoothing.
    EXPECT_GT(large, 3 * small) << "the sample is drawn in the chosen size";
    d.SetDlgItemText(kFontFaceCombo, "No Such Face");
    EXPECT_EQ(SampleInk(d), 0) << "no sample for a face that cannot be drawn";
  });
}

TEST_F(FontDialogTest, AHookSeesTheSetUpAndConfirmsThroughTheOkCommand) {
  DialogTemplate t = StandardFontTemplate();
  for (ControlTemplate& c : t.controls) {
    if (c.id == IDOK) c.y = 300;
  }
  t.controls.push_back({110, ControlKind::Button, BS_AUTOCHECKBOX | WS_TABSTOP, 6, 136, 80, 10, {}, false});
  t.controls.push_back({107, ControlKind::Button, BS_PUSHBUTTON | WS_TABSTOP, 218, 60, 40, 14, {}, false});
  request.dialogTemplate = t;
  bool boxAtOk = false;
  int faces = 0;
  request.hook = [&](FontDialog& d, Message& m) -> std::optional<LResult> {
    if (m.id == WM_INITDIALOG) {
      faces = d.ItemAs<ComboBoxControl>(kFontFaceCombo)->Count();
      // Ticked here and unticked by the script's click, so boxAtOk turns true only if that click
      // took effect before OK.
      d.CheckDlgButton(110, 1);
      return 1;
    }
    if (m.id == WM_COMMAND && CommandId(m) == IDOK) boxAtOk = d.IsDlgButtonChecked(110) == 0;
    if (m.id == WM_COMMAND && CommandId(m) == 107 && CommandNotify(m) == BN_CLICKED) {
      // This comes back into the same hook as IDOK, which notes the box and answers nullopt,
      // leaving the dialog to do its own confirming.
      d.Send(WM_COMMAND, CommandWParam(IDOK, BN_CLICKED), 0);
      return 1;
    }
    return std::nullopt;
  };
  ASSERT_TRUE(Run([&](FontDialog& d) {
    EXPECT_GE(faces, 3) << "the bundled faces at least";
    platform::testing::ClickItem(d, 110);
    platform::testing::ClickItem(d, 107);
  }));
  EXPECT_TRUE(boxAtOk) << "the hook reads its own controls when OK comes";
  EXPECT_EQ(request.logFont.faceName, "DejaVu Serif");
}

}  // namespace
}  // namespace kestrawn::platform
