// The image-file dialog, driven offscreen over a directory of shape files
// made here: the chosen file or variable, the chosen phases and their range
// text, loadimage's file list alone, the image directory under autopath,
// and the cursor trial, which lets every other message through.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "choosers/files/ImageFileDialog.h"
#include "core/dict/Dictionary.h"
#include "platform/dialog/common/FileDialog.h"
#include "platform/system/Beep.h"
#include "platform/window/TestDriver.h"
#include "tests/choosers/files/PictureFixtures.h"
#include "tests/environment/OffscreenProgram.h"

namespace kestrawn::choosers {
namespace {

using namespace platform;
using platform::testing::ClickItem;
using platform::testing::ClickListItem;
using platform::testing::PressKey;
using testing::FixtureDirectory;
using testing::ScriptedDialog;

// Runs OpenImageDialog for real and acts on it from inside: a test makes a ScriptedDialog holding
// a lambda, then makes the call, and the lambda gets the shown dialog to click and inspect. The
// call answers the id of the button that ended the dialog and writes its choice into the name and
// PhaseSet passed in, which are checked once it returns. The script must therefore exist before
// the call, and whatever it captures by reference must outlive it. The fixture supplies the shape
// files, the beep counter and the settings, while PhaseRangeText is tested alone without a dialog.
[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

// These go in as OpenImageDialog's command code. With kSetShape the trial button, item 125, stays
// hidden; the cursor trial runs under kSetMouseCursor.
constexpr int kSetShape = 173;
constexpr int kSetMouseCursor = 235;

// The text gives each run as its first phase and its length, not its last phase. One run stands as
// a plain pair, several are nested in an outer list: phases 1, 2 and 5 make [1 2] and [5 1], so
// "[[1 2][5 1]]".
TEST(PhaseRanges, RunsOfConsecutivePhases) {
  struct Case {
    std::vector<int> phases;
    const char* text;
  };
  const Case cases[] = {
      {{}, "[]"},
      {{2, 3, 4}, "[2 3]"},
      {{1, 2, 5}, "[[1 2][5 1]]"},
      {{250}, "[250 1]"},
      {{1, 3, 5}, "[[1 1][3 1][5 1]]"},
      {{0, 251, 7}, "[7 1]"},  // outside 1..250: not members
  };
  for (const Case& c : cases) {
    PhaseSet set;
    // Add leaves out numbers beyond 1..250 without failing, so 0, 251 and 7 end as the single run
    // [7 1].
    for (int p : c.phases) set.Add(p);
    EXPECT_EQ(PhaseRangeText(set), c.text);
  }
  // Both limits belong to the range. A set holding all 250 phases prints as a run and not as "[]",
  // which is kept for the empty set.
  PhaseSet all;
  for (int p = 1; p <= 250; ++p) all.Add(p);
  EXPECT_EQ(PhaseRangeText(all), "[1 250]");
  EXPECT_EQ(all.Phases().size(), 250u);
}

// Two shape files of different lengths, three phases and five, let a test tell from the phase
// count which one is chosen. The text file and the empty subdirectory are there to be left out of
// the file list.
class ImageFileDialogTest : public environment::testing::OffscreenProgram<> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    // The sink captures this fixture, so it has to be taken out again before the fixture is
    // destroyed; the former sink is kept for that.
    oldBeep_ = SetBeepSink([this](int) { ++beeps; });
    // The title is written behind the picture data, but the list is expected to show the file's
    // name all the same.
    testing::ShapeFile(*L, dir, "cat.lgw", {raster::kWhite, raster::kBlack, raster::Rgb(255, 0, 0)}, "Kitty");
    testing::ShapeFile(*L, dir, "Dog.lgw",
                       {raster::Rgb(0, 0, 255), raster::Rgb(0, 255, 0), raster::Rgb(0, 255, 255),
                        raster::Rgb(255, 255, 0), raster::Rgb(255, 0, 255)});
    dir.File("notes.txt", std::string("not a shape"));
    dir.Directory("empty");
  }
  void TearDown() override {
    // Puts the former sink back first, while the fixture that the counting sink points to still
    // exists.
    SetBeepSink(oldBeep_);
    OffscreenProgram::TearDown();
  }
  FileChooserSetting Setting() {
    FileChooserSetting s;
    s.parent = main.get();
    s.L = L.get();
    return s;
  }
  // Gives the named word a picture as its value. The picture is rooted before InternWord because
  // interning may allocate, and an unrooted node could be collected or moved by then. An empty
  // colour list makes a picture without images.
  void MakeVariable(const std::string& name, const std::vector<raster::ColorRef>& colours) {
    core::Node picture = testing::PictureOf(*L, colours);
    core::Rooted root(*L, picture);
    core::Node record = core::InternWord(*L, name);
    core::At<core::WordRecord>(*L, record)->value = picture;
  }
  // Answers an empty vector when ItemAs finds no list box, so a wrong id shows up as a failed
  // comparison and not as a crash.
  static std::vector<std::string> Items(TemplateDialog& d, int id) {
    std::vector<std::string> out;
    auto* list = d.ItemAs<ListBoxControl>(id);
    for (int i = 0; list != nullptr && i < list->Count(); ++i) out.push_back(list->ItemText(i));
    return out;
  }

  FixtureDirectory dir;
  int beeps = 0;

 private:
  std::function<void(int)> oldBeep_;
};

// Two runs of the dialog: the first picks some phases of the second file, the second selects every
// phase again and so gets the empty set back.
TEST_F(ImageFileDialogTest, ChosenPhasesAnswerTheFileAndTheirSet) {
  PhaseSet phases;
  // A phase left from before the call. The result below is {2, 3, 4}, so the dialog replaces the
  // set and does not add to it.
  phases.Add(9);
  std::string name;
  {
    // The enclosing block ends this script's life before the second one is made.
    ScriptedDialog scripted([&](TemplateDialog& d) {
      EXPECT_EQ(d.Text(), "Shape");
      // The order ignores case: by character codes "Dog" would come before "cat".
      EXPECT_EQ(Items(d, kFileList), (std::vector<std::string>{"cat.lgw", "Dog.lgw"}));
      EXPECT_FALSE(d.Item(1220)->IsVisible()) << "no variable holds a picture";
      EXPECT_FALSE(d.Item(125)->IsVisible()) << "no trial outside setmousecursor";
      EXPECT_EQ(d.GetDlgItemText(1222), "\"cat") << "the first file is chosen at once";
      ClickListItem(d, kFileList, 1);
      EXPECT_EQ(d.GetDlgItemText(1222), "\"dog");
      ClickItem(d, 123);
      EXPECT_EQ(d.IsDlgButtonChecked(122), 1) << "choosing phases shows them";
      auto* phaseList = d.ItemAs<ListBoxControl>(110);
      ASSERT_EQ(phaseList->Count(), 5);
      // Selecting every phase is written as no restriction at all, hence the empty list and not
      // "[1 5]".
      EXPECT_EQ(d.GetDlgItemText(124), "[]") << "all selected";
      ClickListItem(d, 110, 1);
      // Rows count from 0 and phases from 1: rows 1 to 3 are phases 2 to 4, a run of three
      // starting at 2.
      ClickListItem(d, 110, 3, Qt::ShiftModifier);
      EXPECT_EQ(d.GetDlgItemText(124), "[2 3]");
      ClickItem(d, 107);
    });
    EXPECT_EQ(OpenImageDialog(Setting(), name, kSetShape, dir.Text(), false, phases), 107);
  }
  EXPECT_EQ(name, dir.Path("Dog.lgw"));
  EXPECT_EQ(phases.Phases(), (std::vector<int>{2, 3, 4}));

  // All phases selected again: the empty set.
  ScriptedDialog scripted([&](TemplateDialog& d) {
    ClickItem(d, 123);
    ClickListItem(d, 110, 0);
    // Rows 0 and 2 are phases 1 and 3, two runs of one. Adding row 1 below completes the file's
    // three phases, and the text falls back to "[]".
    ClickListItem(d, 110, 2, Qt::ControlModifier);
    EXPECT_EQ(d.GetDlgItemText(124), "[[1 1][3 1]]");
    ClickListItem(d, 110, 1, Qt::ControlModifier);
    EXPECT_EQ(d.GetDlgItemText(124), "[]");
    ClickItem(d, 113);
  });
  EXPECT_EQ(OpenImageDialog(Setting(), name, kSetShape, dir.Text(), false, phases), 1);
  // The name still held Dog.lgw on entry; the dialog chose the first file again without regard to
  // it.
  EXPECT_EQ(name, dir.Path("cat.lgw"));
  EXPECT_TRUE(phases.Empty());
}

// Runs on the empty subdirectory, where there is nothing to confirm: Return beeps and leaves the
// dialog open, and Escape answers 2 and clears the name, even though it came in as "old".
TEST_F(ImageFileDialogTest, EnterWithNothingChosenBeepsAndCancelEmptiesTheName) {
  PhaseSet phases;
  std::string name = "old";
  ScriptedDialog scripted([&](TemplateDialog& d) {
    EXPECT_TRUE(Items(d, kFileList).empty());
    PressKey(d, 122, Qt::Key_Return);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(beeps, 1);
    PressKey(d, 122, Qt::Key_Escape);
    EXPECT_TRUE(d.Ended());
  });
  EXPECT_EQ(OpenImageDialog(Setting(), name, kSetShape, dir.Path("empty"), false, phases), 2);
  EXPECT_EQ(name, "");
}

// A variable is answered as its name behind a colon, a file as its full path. The second run uses
// the same variables, so the hidden list there is due to the command code and not to a lack of
// pictures.
TEST_F(ImageFileDialogTest, VariablesWithPicturesAreOfferedExceptToLoadimage) {
  MakeVariable("pic", {raster::Rgb(10, 20, 30), raster::Rgb(40, 50, 60)});
  MakeVariable("art", {raster::kBlack});
  MakeVariable("nothing", {});
  PhaseSet phases;
  std::string name;
  {
    ScriptedDialog scripted([&](TemplateDialog& d) {
      EXPECT_EQ(Items(d, 1220), (std::vector<std::string>{"art", "pic"})) << "a picture without images is not offered";
      EXPECT_EQ(d.GetDlgItemText(1222), ":art") << "both lists choose their first entry, the variables last";
      // Choosing in one list takes over from the other: the label and the name follow the list
      // clicked last.
      ClickListItem(d, kFileList, 1);
      EXPECT_EQ(d.GetDlgItemText(1221), "File:");
      EXPECT_EQ(d.GetDlgItemText(1222), "\"dog");
      ClickListItem(d, 1220, 1);
      EXPECT_EQ(d.GetDlgItemText(1221), "Variable:");
      EXPECT_EQ(d.GetDlgItemText(1222), ":pic");
      ClickItem(d, 122);
      EXPECT_EQ(d.ItemAs<ListBoxControl>(110)->Count(), 2) << "the variable's phases";
      // A double click confirms like the run button, so the call answers 107.
      platform::testing::DoubleClickListItem(d, 1220, 1);
    });
    EXPECT_EQ(OpenImageDialog(Setting(), name, kSetShape, dir.Text(), false, phases), 107);
  }
  EXPECT_EQ(name, ":pic");
  ScriptedDialog scripted([&](TemplateDialog& d) {
    EXPECT_FALSE(d.Item(1220)->IsVisible());
    EXPECT_EQ(d.GetDlgItemText(1222), "\"cat") << "loadimage keeps to the files";
    ClickItem(d, 107);
  });
  EXPECT_EQ(OpenImageDialog(Setting(), name, kLoadImageCode, dir.Text(), false, phases), 107);
  EXPECT_EQ(name, dir.Path("cat.lgw"));
}

TEST_F(ImageFileDialogTest, AutopathMakesTheChosenFilesDirectoryTheImageDirectory) {
  // A path that differs from the test directory, so the comparison at the end can succeed only if
  // the dialog changed it.
  L->files.imagePath = "/elsewhere";
  L->workspace.options.autopath = true;
  PhaseSet phases;
  std::string name;
  ScriptedDialog scripted([&](TemplateDialog& d) { ClickItem(d, 107); });
  ASSERT_EQ(OpenImageDialog(Setting(), name, kSetShape, dir.Text(), false, phases), 107);
  EXPECT_EQ(L->files.imagePath, dir.Text());
}

TEST_F(ImageFileDialogTest, TheFileListShowsTheFirstPhaseAndTheDirectoriesComeOnRequest) {
  ScriptedDialog scripted([&](TemplateDialog& d) {
    auto* files = d.ItemAs<ListBoxControl>(kFileList);
    // Paints the list now; the backing store read below must already hold the items.
    files->Update();
    const Rect cat = files->ItemRect(0);
    const Rect dog = files->ItemRect(1);
    // The phases are 20 x 10: drawn at their size, centred across the item.
    EXPECT_EQ(files->Backing().Pixel(cat.left + cat.Width() / 2, cat.top + 2 + 32), raster::kWhite);
    EXPECT_EQ(files->Backing().Pixel(dog.left + dog.Width() / 2, dog.top + 2 + 32), raster::Rgb(0, 0, 255));
    // A phase 20 wide covers 10 pixels on either side of the middle, so a point 2 in from the
    // item's left edge still shows the window colour. A stretched phase would reach it.
    EXPECT_EQ(files->Backing().Pixel(dog.left + 2, dog.top + 2 + 32), GetSysColor(COLOR_WINDOW));

    EXPECT_FALSE(d.Item(kFileDirectoryList)->IsVisible());
    // Taken before the click, to show that the window grows to make room for the directories. The
    // button is disabled afterwards, so it works once.
    const int width = d.WindowRect().Width();
    ClickItem(d, 112);
    EXPECT_TRUE(d.Item(kFileDirectoryList)->IsVisible());
    EXPECT_FALSE(d.Item(112)->IsEnabled());
    EXPECT_GT(d.WindowRect().Width(), width);
    EXPECT_LE(d.Item(kFileDirectoryList)->WindowRect().right, d.WindowRect().right);
  });
  PhaseSet phases;
  std::string name;
  OpenImageDialog(Setting(), name, kSetShape, dir.Text(), false, phases);
  // Expectations inside a script count for nothing if the dialog did not appear; this makes sure
  // it did.
  EXPECT_TRUE(scripted.shown);
}

// A window that counts the messages it is sent through the queue.
class Recorder : public Window {
 public:
  Recorder() : Window(nullptr, "recorder", WS_POPUP, Rect{0, 0, 10, 10}) {}
  int seen = 0;
  LResult DefaultHandler(Message& m) override {
    // Counts the one message the test posts and hands everything on to Window, so its ordinary
    // handling is unchanged.
    if (m.id == WM_USER + 7) ++seen;
    return Window::DefaultHandler(m);
  }
};

// The shown cursor's bitmap (the trial's cursors are bitmap cursors).
QImage OverrideCursorImage() {
  const QCursor* c = QGuiApplication::overrideCursor();
  // Without an override cursor the answer is a null image, which cannot pass for the picture of a
  // shown cursor.
  return c != nullptr ? c->bitmap().toImage() : QImage();
}

TEST_F(ImageFileDialogTest, TheCursorTrialFollowsTheButtonAndLetsOtherMessagesThrough) {
  Recorder recorder;
  ASSERT_TRUE(recorder.Create());
  // The depth before the dialog opens. The checks are relative to it, so cursors already on the
  // stack do no harm.
  const int depth = CursorStackDepth();
  ScriptedDialog scripted([&](TemplateDialog& d) {
    // Choosing phases without selecting one: nothing to try.
    ClickItem(d, 123);
    auto* phaseList = d.ItemAs<ListBoxControl>(110);
    ASSERT_EQ(phaseList->Count(), 3);
    // Index -1 addresses all rows at once, so this clears the whole selection.
    phaseList->SetSel(-1, false);
    ClickItem(d, 125);
    EXPECT_EQ(CursorStackDepth(), depth);
    EXPECT_EQ(d.IsDlgButtonChecked(125), 0);

    // Phases 1 (white) and 2 (black): up and down.
    ClickListItem(d, 110, 0);
    ClickListItem(d, 110, 1, Qt::ControlModifier);
    ClickItem(d, 125);
    ASSERT_EQ(CursorStackDepth(), depth + 1);
    EXPECT_EQ(d.GetDlgItemText(125), "&Stop trying");
    EXPECT_EQ(d.IsDlgButtonChecked(125), 1);
    const QImage up = OverrideCursorImage();
    // One point in the dialog's own client area serves the press, the release and the right press.
    const Point inside{5, d.ClientRect().Height() - 5};
    platform::testing::MousePress(d, inside);
    // The press is handled in the message queue, so the cursor may be read only after pumping.
    PumpPendingMessages();
    const QImage down = OverrideCursorImage();
    EXPECT_NE(up, down) << "the down cursor while the button is held";
    platform::testing::MouseRelease(d, inside);
    PumpPendingMessages();
    EXPECT_EQ(OverrideCursorImage(), up);

    // The trial runs no loop of its own: other windows get their messages.
    recorder.Post(WM_USER + 7);
    PumpPendingMessages();
    EXPECT_EQ(recorder.seen, 1);
    EXPECT_FALSE(d.Ended());

    platform::testing::MousePress(d, inside, Qt::RightButton);
    PumpPendingMessages();
    EXPECT_EQ(CursorStackDepth(), depth) << "a right press ends the trial";
    EXPECT_EQ(d.GetDlgItemText(125), "&Try cursor");
    EXPECT_EQ(d.IsDlgButtonChecked(125), 0);

    // A key ends it too.
    ClickItem(d, 125);
    ASSERT_EQ(CursorStackDepth(), depth + 1);
    PressKey(d, 125, Qt::Key_A);
    EXPECT_EQ(CursorStackDepth(), depth);
    ClickItem(d, IDCANCEL);
  });
  PhaseSet phases;
  std::string name;
  EXPECT_EQ(OpenImageDialog(Setting(), name, kSetMouseCursor, dir.Text(), true, phases), 2);
  EXPECT_TRUE(scripted.shown);
  // Leaving the dialog must not leave a trial cursor behind on the stack.
  EXPECT_EQ(CursorStackDepth(), depth);
}

}  // namespace
}  // namespace kestrawn::choosers
