// The common file dialogs on the offscreen platform, over a temporary
// directory of files made here: the lists, the file types, the checks of a
// confirmed name, and a program's own template and hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../window/QtTestApp.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/dialog/common/FileDialog.h"
#include "platform/system/Beep.h"
#include "platform/window/MessageBox.h"

namespace kestrawn::platform {
namespace {

namespace fs = std::filesystem;

// Runs the open and save dialogs modally with a script in place of the user and checks what comes
// back in the request. Run() installs the script as the dialog hook, calls the dialog function and
// removes the hook again; the script works the controls through the driver and usually ends by
// confirming. Message boxes and beeps are caught by hooks as well, so no run waits for an answer.
// The request, the recorded boxes and the box answer live in the fixture and carry over between
// runs of one test, so later runs start with what earlier ones left.
[[maybe_unused]] const bool qtApp = testing::UseQtApp<QApplication>;

// A directory of files for one test, removed afterwards.
class FixtureDirectory {
 public:
  FixtureDirectory() {
    // mkdtemp replaces the X's in the string itself, so [pattern] holds the real directory name
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "kestrawn-files-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    root_ = pattern;
  }
  ~FixtureDirectory() {
    std::error_code ec;
    // The overload with an error code does not throw for file system errors, which matters in a
    // destructor.
    fs::remove_all(root_, ec);
  }
  const fs::path& Root() const { return root_; }
  std::string Text() const { return root_.string(); }
  void File(const std::string& relative, const std::string& bytes = "x") const {
    // Parent directories are made on the way, so "pics/inner.bmp" creates pics too.
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }
  void Directory(const std::string& relative) const { fs::create_directories(root_ / relative); }

 private:
  fs::path root_;
};

std::vector<std::string> Items(FileDialog& d, int id) {
  std::vector<std::string> out;
  auto* list = d.ItemAs<ListBoxControl>(id);
  // A template may lack the list; it then reads as empty.
  if (list == nullptr) return out;
  for (int i = 0; i < list->Count(); ++i) out.push_back(list->ItemText(i));
  return out;
}

int IndexOf(FileDialog& d, int id, const std::string& text) {
  const std::vector<std::string> items = Items(d, id);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == text) return static_cast<int>(i);
  }
  return -1;
}

class FileDialogTest : public testing::QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    oldBeep_ = SetBeepSink([this](int) { ++beeps; });
    oldBox_ = SetMessageBoxTestHook([this](const MessageBoxRequest& r) {
      // [boxAnswer] is read when a box comes up, not when the hook is set, so a test can change
      // the answer between runs.
      boxes.push_back(r.text);
      return boxAnswer;
    });
    // The names cover the cases the lists must tell apart: an extension in capitals, a hidden file
    // of a matching type, a file inside a subdirectory, and an empty directory.
    dir.File("apple.bmp");
    dir.File("Banana.BMP");
    dir.File("cherry.lgp");
    dir.File("notes.txt");
    dir.File(".hidden.bmp");
    dir.File("pics/inner.bmp");
    dir.Directory("zoo");
    // Descriptions and patterns alternate, which gives three types. The request numbers them from
    // 1, so a filterIndex of 2 means Projects.
    request.filters = ParseFilterText("Bitmaps|*.bmp|Projects|*.lgp|All files|*.*|", '|');
    request.initialDirectory = dir.Text();
    startDirectory_ = fs::current_path();
  }
  void TearDown() override {
    // The dialog hook goes first, in case a run was left early by an exception before it could
    // remove its own.
    SetDialogTestHook({});
    SetBeepSink(oldBeep_);
    SetMessageBoxTestHook(oldBox_);
    EXPECT_EQ(fs::current_path(), startDirectory_) << "the dialog never moves the process's directory";
    QueueTest::TearDown();
  }

  // Runs the dialog with [script] inside its modal run; a script that does
  // not end the dialog leaves it cancelled.
  bool Run(bool save, const std::function<void(FileDialog&)>& script) {
    SetDialogTestHook([&](Dialog& shown) {
      // Casting to a reference throws if some other dialog comes up, so a script never works on
      // the wrong kind.
      auto& d = dynamic_cast<FileDialog&>(shown);
      script(d);
      // This also covers a failed ASSERT in a script: it leaves only the lambda, and without this
      // line the modal run would go on waiting.
      if (!d.Ended()) d.EndDialog(IDCANCEL);
    });
    const bool ok = save ? GetSaveFileName(request) : GetOpenFileName(request);
    SetDialogTestHook({});
    return ok;
  }

  FixtureDirectory dir;
  OpenFileName request;
  int beeps = 0;
  std::vector<std::string> boxes;
  int boxAnswer = IDOK;

 private:
  std::function<void(int)> oldBeep_;
  std::function<int(const MessageBoxRequest&)> oldBox_;
  fs::path startDirectory_;
};

TEST(FilePatterns, MatchAsTheFileTypesAreWritten) {
  struct Case {
    const char* name;
    const char* patterns;
    bool match;
  };
  // A pattern must cover the whole name, in either case, so "*.bmp" refuses "a.bmpx". Alternatives
  // are parted by semicolons with blanks allowed after them, "*.*" also takes a name without a
  // dot, "?" stands for exactly one character, and an empty pattern matches nothing.
  const Case cases[] = {
      {"a.bmp", "*.bmp", true},        {"A.BMP", "*.bmp", true},       {"a.bmpx", "*.bmp", false},
      {"a.lgo", "*.lgp;*.lgo", true},  {"a.lgw", "*.lgp; *.lgw", true}, {"README", "*.*", true},
      {"ab.wav", "?b.wav", true},      {"abc.wav", "?b.wav", false},   {"x.tar.gz", "*.gz", true},
      {"a.bmp", "", false},            {"aXbXc", "a*b*c", true},       {"aXbX", "a*b*c", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesFilePattern(c.name, c.patterns), c.match) << c.name << " " << c.patterns;
  EXPECT_EQ(ParseFilterText("Pictures\xFF*.bmp;*.lgp\xFF" "Waves\xFF*.wav", '\xFF'),
            (std::vector<FileFilter>{{"Pictures", "*.bmp;*.lgp"}, {"Waves", "*.wav"}}));
  // A description with no pattern after it is dropped instead of becoming a type that matches
  // nothing.
  EXPECT_EQ(ParseFilterText("Lonely description|", '|'), std::vector<FileFilter>{});
}

TEST_F(FileDialogTest, ListsTheInitialDirectoryByTypeAndFollowsTheTypeCombo) {
  // The script never confirms, so the run ends cancelled and its result is of no interest.
  Run(false, [&](FileDialog& d) {
    EXPECT_EQ(d.Directory(), dir.Text());
    EXPECT_EQ(d.GetDlgItemText(kFileCurrentDirectory), dir.Text());
    EXPECT_EQ(Items(d, kFileList), (std::vector<std::string>{"apple.bmp", "Banana.BMP"}))
        << "types match in either case; hidden files and subdirectories are not files";
    EXPECT_EQ(d.GetDlgItemText(kFileNameEdit), "*.bmp");
    const std::vector<std::string> dirs = Items(d, kFileDirectoryList);
    // The checks below count back three entries from the end, which needs at least that many.
    ASSERT_GE(dirs.size(), 3u);
    EXPECT_EQ(dirs.front(), "/");
    // The shown directory, then the ones inside it one level deeper.
    const std::string leaf = dir.Root().filename().string();
    // A path iterates as its root and then each name: "/tmp/x" has three parts, so its depth is 2
    // and its entry is indented by four blanks, two for each level.
    const std::size_t depth = static_cast<std::size_t>(std::distance(dir.Root().begin(), dir.Root().end())) - 1;
    EXPECT_EQ(dirs[dirs.size() - 3], std::string(2 * depth, ' ') + leaf);
    EXPECT_EQ(dirs[dirs.size() - 2], std::string(2 * depth + 2, ' ') + "pics");
    EXPECT_EQ(dirs.back(), std::string(2 * depth + 2, ' ') + "zoo");
    // Passes both when the drive combo is absent and when it is there but hidden.
    EXPECT_FALSE(d.Item(kFileDriveCombo) != nullptr && d.Item(kFileDriveCombo)->IsVisible());

    auto* types = d.ItemAs<ComboBoxControl>(kFileTypeCombo);
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->Count(), 3);
    types->ShowDropDown(true);
    types->Pick(1);
    PumpPendingMessages();
    EXPECT_EQ(Items(d, kFileList), std::vector<std::string>{"cherry.lgp"});
    EXPECT_EQ(d.GetDlgItemText(kFileNameEdit), "*.lgp") << "a pattern in the name field follows the type";
    types->ShowDropDown(true);
    types->Pick(2);
    PumpPendingMessages();
    // Even the type that matches everything leaves out the hidden file and the subdirectories.
    EXPECT_EQ(Items(d, kFileList), (std::vector<std::string>{"apple.bmp", "Banana.BMP", "cherry.lgp", "notes.txt"}));
  });
}

TEST_F(FileDialogTest, AChosenFileAnswersItsFullPathAndType) {
  request.filterIndex = 2;
  ASSERT_TRUE(Run(false, [&](FileDialog& d) {
    EXPECT_EQ(Items(d, kFileList), std::vector<std::string>{"cherry.lgp"}) << "the request's type is shown first";
    // A click on a file only copies its name into the name field; the OK button then confirms it.
    platform::testing::ClickListItem(d, kFileList, 0);
    EXPECT_EQ(d.GetDlgItemText(kFileNameEdit), "cherry.lgp");
    platform::testing::ClickItem(d, IDOK);
  }));
  EXPECT_EQ(request.file, dir.Text() + "/cherry.lgp");
  EXPECT_EQ(request.filterIndex, 2);

  // A double click in the file list confirms at once.
  request.filterIndex = 1;
  // Index 1 of the bitmap list is Banana.BMP, and the answer keeps the capitals of the name on
  // disk.
  ASSERT_TRUE(Run(false, [&](FileDialog& d) { platform::testing::DoubleClickListItem(d, kFileList, 1); }));
  EXPECT_EQ(request.file, dir.Text() + "/Banana.BMP");
}

TEST_F(FileDialogTest, TypedNamesAreCheckedBeforeTheDialogCloses) {
  // A missing file of an open dialog that wants one: a box, and the dialog
  // stays open.
  request.flags = OFN_FILEMUSTEXIST;
  // A recognisable value, so that a cancelled run that wrote to the field would show.
  request.file = "keep";
  EXPECT_FALSE(Run(false, [&](FileDialog& d) {
    d.SetDlgItemText(kFileNameEdit, "missing.bmp");
    platform::testing::PressKey(d, kFileNameEdit, Qt::Key_Return);
    EXPECT_FALSE(d.Ended());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("missing.bmp"), std::string::npos);
    EXPECT_NE(boxes[0].find("not found"), std::string::npos);
  }));
  EXPECT_EQ(request.file, "keep") << "a cancelled dialog leaves the request's file";

  // A directory typed into the name field is opened; a pattern after a
  // directory opens it with that pattern; a relative name is taken in the
  // directory shown.
  ASSERT_TRUE(Run(false, [&](FileDialog& d) {
    // "pics" is a directory, so Return opens it and puts the current type's pattern back in the
    // name field instead of ending the dialog.
    d.SetDlgItemText(kFileNameEdit, "pics");
    platform::testing::PressKey(d, kFileNameEdit, Qt::Key_Return);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.Directory(), dir.Text() + "/pics");
    EXPECT_EQ(d.GetDlgItemText(kFileNameEdit), "*.bmp");
    EXPECT_EQ(Items(d, kFileList), std::vector<std::string>{"inner.bmp"});
    // The backslash counts as a separator, so this goes from pics up to the parent and lists it by
    // "*.txt", a pattern that none of the offered types has.
    d.SetDlgItemText(kFileNameEdit, "..\\*.txt");
    platform::testing::PressKey(d, kFileNameEdit, Qt::Key_Return);
    EXPECT_EQ(d.Directory(), dir.Text());
    EXPECT_EQ(Items(d, kFileList), std::vector<std::string>{"notes.txt"});
    d.SetDlgItemText(kFileNameEdit, "pics/inner.bmp");
    platform::testing::PressKey(d, kFileNameEdit, Qt::Key_Return);
  }));
  EXPECT_EQ(request.file, dir.Text() + "/pics/inner.bmp");

  // A name in a directory that does not exist is refused in either dialog.
  boxes.clear();
  EXPECT_FALSE(Run(true, [&](FileDialog& d) {
    d.SetDlgItemText(kFileNameEdit, "nowhere/new.bmp");
    platform::testing::PressKey(d, kFileNameEdit, Qt::Key_Return);
    EXPECT_FALSE(d.Ended());
  }));
  // The record was emptied before this run, so the one box belongs to the missing directory and
  // not to the missing file above.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Path not found"), std::string::npos);
}

TEST_F(FileDialogTest, SavingAppendsTheDefaultExtensionAndAsksBeforeReplacing) {
  // Given without a dot: "fresh" comes back as "fresh.bmp".
  request.defaultExtension = "bmp";
  request.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  ASSERT_TRUE(Run(true, [&](FileDialog& d) {
    EXPECT_FALSE(d.Item(kFileReadOnly)->IsVisible());
    d.SetDlgItemText(kFileNameEdit, "fresh");
    platform::testing::ClickItem(d, IDOK);
  }));
  EXPECT_EQ(request.file, dir.Text() + "/fresh.bmp");
  EXPECT_TRUE(boxes.empty()) << "a new file needs no question";

  boxAnswer = IDNO;
  EXPECT_FALSE(Run(true, [&](FileDialog& d) {
    // The extension is added before the check for an existing file: "apple" itself does not exist,
    // but "apple.bmp" does and brings up the question.
    d.SetDlgItemText(kFileNameEdit, "apple");
    platform::testing::ClickItem(d, IDOK);
    EXPECT_FALSE(d.Ended()) << "No to replacing keeps the dialog open";
  }));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("apple.bmp already exists"), std::string::npos);
  // The same name with Yes as the answer closes the dialog and replaces the request's file.
  boxAnswer = IDYES;
  ASSERT_TRUE(Run(true, [&](FileDialog& d) {
    d.SetDlgItemText(kFileNameEdit, "apple");
    platform::testing::ClickItem(d, IDOK);
  }));
  EXPECT_EQ(request.file, dir.Text() + "/apple.bmp");
}

TEST_F(FileDialogTest, TheDirectoryListOpensWhatIsDoubleClicked) {
  ASSERT_TRUE(Run(false, [&](FileDialog& d) {
    // Entries carry their indentation, so the lookup uses the text as listed. The subdirectories
    // come last, and zoo is the last of them.
    const int zoo = IndexOf(d, kFileDirectoryList, std::string(Items(d, kFileDirectoryList).back()));
    platform::testing::DoubleClickListItem(d, kFileDirectoryList, zoo);
    EXPECT_EQ(d.Directory(), dir.Text() + "/zoo");
    EXPECT_TRUE(Items(d, kFileList).empty());
    // One level up: the shown directory's parent is the item before it.
    const int self = static_cast<int>(Items(d, kFileDirectoryList).size()) - 1;
    // zoo has no subdirectories, so it is itself the last entry. Its neighbour pics is not listed,
    // which leaves the parent directly before it.
    platform::testing::DoubleClickListItem(d, kFileDirectoryList, self - 1);
    EXPECT_EQ(d.Directory(), dir.Text());
    d.SetDlgItemText(kFileNameEdit, "apple.bmp");
    platform::testing::ClickItem(d, IDOK);
  }));
  EXPECT_EQ(request.file, dir.Text() + "/apple.bmp");
}

// A program's template with a button of its own and a hook that confirms
// through the OK command and records which button did it.
TEST_F(FileDialogTest, AProgramsTemplateAndHookSeeEveryMessageFirst) {
  DialogTemplate t = StandardFileTemplate(false);
  t.name = "OWN";
  for (ControlTemplate& c : t.controls) {
    // The OK button is moved out of sight and not removed; the command it stands for is sent by
    // button 107 instead.
    if (c.id == IDOK) c.y = 400;  // below the visible area
  }
  t.controls.push_back({107, ControlKind::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, 208, 90, 50, 14, {}, false});
  request.dialogTemplate = t;
  std::vector<MessageId> seen;
  int recorded = 0;
  std::size_t filesAtInit = 0;
  // An answer from the hook ends the message there; nullopt lets the dialog handle it as usual.
  request.hook = [&](FileDialog& d, Message& m) -> std::optional<LResult> {
    seen.push_back(m.id);
    if (m.id == WM_INITDIALOG) {
      filesAtInit = Items(d, kFileList).size();
      d.SetDlgItemText(kFileNameLabel, "own label");
      return 1;
    }
    if (m.id == WM_COMMAND && CommandId(m) == IDOK) {
      recorded = 1;
      // Nothing chosen yet: the hook swallows the command.
      if (d.GetDlgItemText(kFileNameEdit).find('*') != std::string::npos) return 1;
      // With a real file name in the field the dialog's own OK handling runs and closes it.
      return std::nullopt;
    }
    if (m.id == WM_COMMAND && CommandId(m) == 107 && CommandNotify(m) == BN_CLICKED) {
      // Send returns only after the hook has been called again for IDOK, which sets [recorded] to
      // 1. The 107 must therefore be stored after it, or the record would end as 1.
      d.Send(WM_COMMAND, CommandWParam(IDOK, BN_CLICKED), 0);
      recorded = 107;
      return 1;
    }
    return std::nullopt;
  };
  ASSERT_TRUE(Run(false, [&](FileDialog& d) {
    EXPECT_EQ(filesAtInit, 2u) << "the lists are filled before the hook's set-up";
    EXPECT_EQ(d.GetDlgItemText(kFileNameLabel), "own label");
    // The name field still holds "*.bmp", so the first click is swallowed and the dialog stays
    // open. Once a file is chosen, the same button gets through.
    platform::testing::ClickItem(d, 107);
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(recorded, 107);
    platform::testing::ClickListItem(d, kFileList, 0);
    platform::testing::ClickItem(d, 107);
  }));
  EXPECT_EQ(recorded, 107);
  EXPECT_EQ(request.file, dir.Text() + "/apple.bmp");
  // The hook is still called while the dialog is being torn down, so whatever it captures must
  // live until the call returns.
  EXPECT_NE(std::find(seen.begin(), seen.end(), WM_DESTROY), seen.end());

  // A template without the name field cannot hold the dialog.
  request.dialogTemplate->controls.erase(
      std::remove_if(request.dialogTemplate->controls.begin(), request.dialogTemplate->controls.end(),
                     [](const ControlTemplate& c) { return c.id == kFileNameEdit; }),
      request.dialogTemplate->controls.end());
  // Called without a script, since the template is refused before any dialog is shown; the reason
  // is left in the request's error field.
  EXPECT_FALSE(GetOpenFileName(request));
  EXPECT_EQ(request.error, CDERR_NOTEMPLATE);
}

}  // namespace
}  // namespace kestrawn::platform
