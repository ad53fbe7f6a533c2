// The picture and wave file choosers, the directory chooser and the
// load-file dialog, driven offscreen over a directory of bitmaps and wave
// files made here.
#include <gtest/gtest.h>

#include "choosers/files/FileChoosers.h"
#include "core/project/Project.h"
#include "platform/dialog/common/FileDialog.h"
#include "tests/choosers/files/ChooserFixtures.h"
#include "tests/environment/OffscreenProgram.h"

namespace kestrawn::choosers {
namespace {

using namespace platform;
using platform::testing::ClickItem;
using platform::testing::ClickListItem;
using platform::testing::PressKey;
using testing::FixtureDirectory;
using testing::ScriptedDialog;

// Calls the file choosers directly, without the dispatch, and checks the button code and full path
// they return. A ScriptedDialog hooks the next dialog, runs its script there and cancels a dialog
// that the script leaves open, so it must be built before the chooser is called. Its destructor
// puts the old hook back, which is why tests with several dialogs give each script its own scope.
// The files come from SetUp, and each test gets a directory of its own. Look reads the picture
// preview back as pixels.
[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

// Finds a row by file name, so that the tests hold whatever the order of the list. A missing name
// or list is recorded as a failure, and row 0 is returned so that the script can still finish.
int FileIndex(TemplateDialog& d, const std::string& name) {
  auto* list = d.ItemAs<ListBoxControl>(kFileList);
  for (int i = 0; list != nullptr && i < list->Count(); ++i) {
    if (list->ItemText(i) == name) return i;
  }
  ADD_FAILURE() << name << " is not listed";
  return 0;
}

// Opens the list and picks a row as a user would, then handles the pending messages so that the
// file list shows the new type before a caller looks for a name. In the picture dialogs index 0
// stands for bitmaps and 1 for projects.
void PickType(TemplateDialog& d, int index) {
  auto* types = d.ItemAs<ComboBoxControl>(kFileTypeCombo);
  ASSERT_NE(types, nullptr);
  types->ShowDropDown(true);
  types->Pick(index);
  PumpPendingMessages();
}

class FileChoosersTest : public environment::testing::OffscreenProgram<> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    dir.File("apple.bmp", testing::SolidBmp(40, 20, 255, 0, 0));
    dir.File("wide.bmp", testing::SolidBmp(400, 100, 0, 0, 255));
    // The two files named both differ in their extension alone, so a bare name can mean either,
    // depending on the type shown.
    dir.File("both.bmp", testing::SolidBmp(30, 30, 0, 255, 0));
    dir.File("both.lgp", std::string("not a picture"));
    // Starts with the two letters of a bitmap but has no valid header after them, so it is listed
    // and cannot be read.
    dir.File("broken.bmp", std::string("BM but nothing else"));
    dir.File("ding.wav", testing::SilentWave());
    dir.Directory("Pics/Deeper");
  }
  // By default both buttons are enabled. The playWave callback is left unset, which the wave
  // dialog takes as having no way to play.
  FileChooserSetting Setting(bool run = true, bool ok = true) {
    FileChooserSetting s;
    s.parent = main.get();
    s.L = L.get();
    s.runEnabled = run;
    s.okEnabled = ok;
    return s;
  }

  FixtureDirectory dir;
};

TEST_F(FileChoosersTest, ThePictureDialogAnswersTheButtonUsedAndTheFullName) {
  struct Case {
    const char* what;
    std::function<void(TemplateDialog&)> script;
    int result;
    std::string name;
  };
  // Button 113 answers 1, button 107 answers its own number, and cancel answers 2.
  const std::vector<Case> cases = {
      {"insert", [&](TemplateDialog& d) { ClickListItem(d, kFileList, FileIndex(d, "apple.bmp")); ClickItem(d, 113); },
       1, dir.Path("apple.bmp")},
      {"run", [&](TemplateDialog& d) { ClickListItem(d, kFileList, FileIndex(d, "wide.bmp")); ClickItem(d, 107); },
       107, dir.Path("wide.bmp")},
      {"Enter in the name field runs",
       [&](TemplateDialog& d) {
         // The extension is left out and must be filled in from the type shown. Enter then presses
         // the default button, 107.
         d.SetDlgItemText(kFileNameEdit, "apple");
         PressKey(d, kFileNameEdit, Qt::Key_Return);
       },
       107, dir.Path("apple.bmp")},
      {"a project's picture is marked",
       [&](TemplateDialog& d) {
         // The project has to be of a listed type before it can be clicked. The # in front of the
         // answer tells a caller that the picture lies inside a project file.
         PickType(d, 1);
         ClickListItem(d, kFileList, FileIndex(d, "both.lgp"));
         ClickItem(d, 113);
       },
       1, "#" + dir.Path("both.lgp")},
      {"cancel", [&](TemplateDialog& d) { ClickItem(d, IDCANCEL); }, 2, ""},
  };
  for (const Case& c : cases) {
    ScriptedDialog scripted([&](TemplateDialog& d) {
      EXPECT_EQ(d.Text(), "Picture");
      EXPECT_EQ(d.GetDlgItemText(107), "&Run");
      EXPECT_EQ(d.GetDlgItemText(113), "&Insert");
      EXPECT_EQ(d.DefaultId(), 107);
      c.script(d);
    });
    // Starting from a name that is not empty shows that cancel clears it.
    std::string name = "left over";
    EXPECT_EQ(OpenPictureDialog(Setting(), name, dir.Text()), c.result) << c.what;
    EXPECT_EQ(name, c.name) << c.what;
  }
}

TEST_F(FileChoosersTest, WithRunningOffInsertIsTheDefaultAndTheLoadCommandHasOneButton) {
  {
    ScriptedDialog scripted([&](TemplateDialog& d) {
      EXPECT_FALSE(d.Item(107)->IsEnabled());
      EXPECT_EQ(d.DefaultId(), 113);
      d.SetDlgItemText(kFileNameEdit, "new");
      PressKey(d, kFileNameEdit, Qt::Key_Return);
    });
    std::string name;
    // The file does not exist yet, which is fine for saving. Enter presses the default button, now
    // 113, so the answer is 1.
    EXPECT_EQ(SavePictureDialog(Setting(false, true), name, dir.Text()), 1);
    EXPECT_EQ(name, dir.Path("new.bmp")) << "the shown type's extension";
  }
  for (bool cancel : {false, true}) {
    ScriptedDialog scripted([&](TemplateDialog& d) {
      EXPECT_EQ(d.GetDlgItemText(107), "OK");
      EXPECT_TRUE(d.Item(107)->IsEnabled());
      EXPECT_FALSE(d.Item(113)->IsVisible());
      ClickListItem(d, kFileList, FileIndex(d, "apple.bmp"));
      ClickItem(d, cancel ? IDCANCEL : 107);
    });
    std::string name;
    // In this form button 107 is an ordinary OK and answers 1, where the picture dialog answers
    // 107. The insert button is hidden even though the setting enables it.
    EXPECT_EQ(ChooseFileToLoad(Setting(), name, dir.Text()), cancel ? 2 : 1);
    EXPECT_EQ(name, cancel ? "" : dir.Path("apple.bmp"));
  }
}

// The preview frame's pixel at the middle of the picture, and its size.
struct PreviewLook {
  bool picture = false;
  Rect rect;
  ColorRef middle = 0;
};

PreviewLook Look(TemplateDialog& d) {
  auto* frame = d.ItemAs<PicturePreview>(121);
  PreviewLook look;
  if (frame == nullptr) return look;
  // Paints at once, so that the pixel read below belongs to the file just selected and not to the
  // one before.
  frame->Update();
  look.picture = frame->HasPicture();
  look.rect = frame->PictureRect();
  const Rect c = frame->ClientRect();
  look.middle = frame->Backing().Pixel(c.Width() / 2, c.Height() / 2);
  return look;
}

TEST_F(FileChoosersTest, ThePreviewScalesLargePicturesDownAndCentresSmallOnes) {
  // The red canvas is saved into a project before the dialog opens, and its preview is checked for
  // that red further down.
  world->canvas.SetBackground(raster::Rgb(255, 0, 0));
  core::SaveProject(*L, dir.Path("scene.lgp"));
  ASSERT_EQ(L->errors.code, 0);
  ScriptedDialog scripted([&](TemplateDialog& d) {
    auto* frame = d.ItemAs<PicturePreview>(121);
    ASSERT_NE(frame, nullptr);
    ClickListItem(d, kFileList, FileIndex(d, "apple.bmp"));
    EXPECT_FALSE(Look(d).picture) << "no preview until the box is ticked";
    ClickItem(d, 122);
    PreviewLook look = Look(d);
    ASSERT_TRUE(look.picture);
    const Rect c = frame->ClientRect();
    EXPECT_EQ(look.rect.Width(), 40);
    EXPECT_EQ(look.rect.Height(), 20);
    // The frame keeps a border of one pixel on either side. If it were 102 wide, the inside would
    // be 100 and a picture 40 wide would start at 1 + (100 - 40) / 2 = 31.
    EXPECT_EQ(look.rect.left, 1 + (c.Width() - 2 - 40) / 2);
    EXPECT_EQ(look.middle, raster::Rgb(255, 0, 0));
    // The pixel just left of the picture is the frame's white, so the small picture was centred
    // and not stretched.
    EXPECT_EQ(frame->Backing().Pixel(look.rect.left - 1, look.rect.top), raster::Rgb(255, 255, 255));

    ClickListItem(d, kFileList, FileIndex(d, "wide.bmp"));
    look = Look(d);
    ASSERT_TRUE(look.picture);
    EXPECT_EQ(look.rect.Width(), c.Width() - 2) << "scaled to the frame's inside";
    // The picture is 400 by 100, four times as wide as high: an inside width of 100 would give a
    // height of 25. One pixel is allowed for rounding.
    EXPECT_NEAR(look.rect.Height(), (c.Width() - 2) / 4.0, 1.0) << "keeping its proportions";
    EXPECT_EQ(look.middle, raster::Rgb(0, 0, 255));

    // A project's picture: the canvas it was saved with.
    PickType(d, 1);
    ClickListItem(d, kFileList, FileIndex(d, "scene.lgp"));
    look = Look(d);
    ASSERT_TRUE(look.picture);
    EXPECT_EQ(look.middle, raster::Rgb(255, 0, 0));
    // Back to bitmaps, since the files clicked next are not listed among the projects.
    PickType(d, 0);

    // A good preview was shown just before, so a frame that ignored the failed read would still
    // show the old picture.
    ClickListItem(d, kFileList, FileIndex(d, "broken.bmp"));
    look = Look(d);
    EXPECT_FALSE(look.picture);
    EXPECT_EQ(look.middle, raster::Rgb(255, 255, 255)) << "an unreadable file clears the frame";
    ClickItem(d, 122);
    ClickListItem(d, kFileList, FileIndex(d, "apple.bmp"));
    EXPECT_FALSE(Look(d).picture) << "unticked, the frame stays empty";
  });
  std::string name;
  // The script leaves the dialog open and ScriptedDialog cancels it, so the answer says nothing
  // here. The check below makes sure that the script ran at all.
  OpenPictureDialog(Setting(), name, dir.Text());
  EXPECT_TRUE(scripted.shown);
}

// A bare name in the preview means a file of the type shown in this very
// dialog, not of the type another dialog closed with.
TEST_F(FileChoosersTest, ThePreviewTakesTheTypeOfItsOwnDialog) {
  {
    ScriptedDialog scripted([&](TemplateDialog& d) {
      PickType(d, 1);
      ClickListItem(d, kFileList, FileIndex(d, "both.lgp"));
      ClickItem(d, 107);
    });
    std::string name;
    // This dialog closes with projects shown. The next one must begin with bitmaps again.
    ASSERT_EQ(OpenPictureDialog(Setting(), name, dir.Text()), 107);
  }
  ScriptedDialog scripted([&](TemplateDialog& d) {
    ClickItem(d, 122);
    d.SetDlgItemText(kFileNameEdit, "both");
    PreviewLook look = Look(d);
    EXPECT_TRUE(look.picture) << "both.bmp, as the bitmaps are shown";
    // Green is the colour of both.bmp, so the preview found the right file and not merely some
    // picture.
    EXPECT_EQ(look.middle, raster::Rgb(0, 255, 0));
    PickType(d, 1);
    d.SetDlgItemText(kFileNameEdit, "both");
    // both.lgp holds plain text and gives no picture, so an empty frame shows that the bare name
    // now means the project.
    EXPECT_FALSE(Look(d).picture) << "with the projects shown, both.lgp";
  });
  std::string name;
  OpenPictureDialog(Setting(), name, dir.Text());
}

TEST_F(FileChoosersTest, TheWaveDialogPlaysTheNamedFile) {
  std::vector<std::string> played;
  FileChooserSetting s = Setting();
  // Records the names instead of making a sound.
  s.playWave = [&](const std::string& name) { played.push_back(name); };
  {
    ScriptedDialog scripted([&](TemplateDialog& d) {
      EXPECT_EQ(d.Text(), "Wave file");
      EXPECT_EQ(d.GetDlgItemText(112), "&Play");
      ClickListItem(d, kFileList, 0);
      ClickItem(d, 112);
      EXPECT_FALSE(d.Ended()) << "playing keeps the dialog open";
      d.SetDlgItemText(kFileNameEdit, "ding");
      ClickItem(d, 113);
    });
    std::string name;
    EXPECT_EQ(OpenWaveDialog(s, name, dir.Text()), 1);
    EXPECT_EQ(name, dir.Path("ding.wav"));
  }
  // One entry: the play button passed the full path, and inserting the file did not play it again.
  EXPECT_EQ(played, std::vector<std::string>{dir.Path("ding.wav")});
  // Without a playWave callback the button is disabled. The script presses nothing, so the dialog
  // is cancelled and answers 2.
  ScriptedDialog scripted([&](TemplateDialog& d) { EXPECT_FALSE(d.Item(112)->IsEnabled()); });
  std::string name;
  EXPECT_EQ(OpenWaveDialog(Setting(), name, dir.Text()), 2);
}

TEST_F(FileChoosersTest, TheDirectoryChooserAnswersTheDirectoryShownExactly) {
  // The path goes in and comes out through the same variable. It may name a file, in which case
  // the chooser opens on the directory that holds it.
  std::string path = dir.Path("apple.bmp");
  {
    ScriptedDialog scripted([&](TemplateDialog& d) {
      EXPECT_EQ(d.GetDlgItemText(kFileCurrentDirectory), dir.Text()) << "the path's directory first";
      auto* dirs = d.ItemAs<ListBoxControl>(kFileDirectoryList);
      ASSERT_NE(dirs, nullptr);
      // Pics is the one directory directly below the fixture directory and stands last in the
      // list.
      platform::testing::DoubleClickListItem(d, kFileDirectoryList, dirs->Count() - 1);
      ASSERT_EQ(d.GetDlgItemText(kFileCurrentDirectory), dir.Path("Pics"));
      // Selecting a file must not change the answer, which is the directory shown.
      ClickListItem(d, kFileList, 0);
      ClickItem(d, IDOK);
    });
    EXPECT_EQ(ChooseDirectory(Setting(), path), 1);
  }
  EXPECT_EQ(path, dir.Path("Pics")) << "letter case kept, whatever file is selected";
  {
    ScriptedDialog scripted([&](TemplateDialog& d) { ClickItem(d, IDCANCEL); });
    // Cancel keeps the path as it was, whereas the picture dialog clears its name.
    EXPECT_EQ(ChooseDirectory(Setting(), path), 2);
  }
  EXPECT_EQ(path, dir.Path("Pics"));
}

}  // namespace
}  // namespace kestrawn::choosers
