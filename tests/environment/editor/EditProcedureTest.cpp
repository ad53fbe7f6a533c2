// edit through the real program on Qt's offscreen platform: the line typed
// at the command line opens the edit window on the procedure's printout,
// keys typed into that window change it, and closing the window defines
// the procedure again.
#include <gtest/gtest.h>

#include <QApplication>

#include "environment/editor/EditWindow.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/dialog/TemplateDialog.h"
#include "platform/window/Dialog.h"
#include "tests/environment/OffscreenProgram.h"

namespace kestrawn::environment {
namespace {

using namespace platform;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

class EditProcedureTest : public testing::OffscreenProgram<> {
 protected:
  // The open edit window, or nullptr.
  TEditWindow* EditWindow() {
    for (Window* w : main->Children()) {
      if (auto* e = dynamic_cast<TEditWindow*>(w); e != nullptr && e->IsCreated()) return e;
    }
    return nullptr;
  }
};

TEST_F(EditProcedureTest, TheTextLeftInTheEditWindowIsDefinedWhenItCloses) {
  std::string shown;
  bool unchanged = false;
  host->steps.push_back([&] { testing::TypeText(*main, "define \"sq [[] [fd 10]]\r"); });
  host->steps.push_back([&] { testing::TypeText(*main, "edit \"sq\r"); });
  // The program waits for the edit window as it waits for a line.
  host->steps.push_back([&] {
    TEditWindow* e = EditWindow();
    ASSERT_NE(e, nullptr);
    shown = e->WholeText();
    platform::testing::TypeKey(*e, Qt::Key_Down);
    platform::testing::TypeKey(*e, Qt::Key_End);
    testing::TypeText(*e, "\rrt 90");
    e->Post(WM_SYSCOMMAND, SC_CLOSE);
  });
  host->steps.push_back([&] {
    EXPECT_EQ(EditWindow(), nullptr);
    EXPECT_TRUE(Shows("sq defined"));
    testing::TypeText(*main, "pr last text \"sq\r");
  });
  host->steps.push_back([&] {
    EXPECT_TRUE(Shows("rt 90"));
    main->TextWindow().ClearGrid();
    testing::TypeText(*main, "edit \"sq\r");
  });
  // Closed without a change, nothing is defined again.
  host->steps.push_back([&] {
    TEditWindow* e = EditWindow();
    ASSERT_NE(e, nullptr);
    unchanged = !e->IsModified();
    e->Post(WM_SYSCOMMAND, SC_CLOSE);
  });
  host->steps.push_back([&] {
    EXPECT_FALSE(Shows("sq defined"));
    // The changed workspace is not saved.
    SetDialogTestHook([](Dialog& d) { platform::testing::ClickItem(static_cast<TemplateDialog&>(d), IDNO); });
    testing::TypeText(*main, "bye\r");
  });
  const int code = RunLoop();
  SetDialogTestHook({});
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(host->steps.empty());
  EXPECT_EQ(shown, "to sq\r\n fd 10\r\nend\r\n\r\n");
  EXPECT_TRUE(unchanged);
}

// The chooser key in the edit window asks the editors' chooser entry, over
// the edit window, for the word before the caret, and inserts its answer;
// the command line's entry is not asked.
TEST_F(EditProcedureTest, TheChooserKeyAsksTheEditorsChooser) {
  std::vector<std::string> asked;
  bool overTheEditor = false;
  main->SetEditorChooserEntry([&](Window& editor, std::string_view word, bool byName) -> std::optional<std::string> {
    asked.push_back(std::string(word) + (byName ? " by name" : ""));
    overTheEditor = &editor == EditWindow();
    return "5";
  });
  int lineAsked = 0;
  // (Enter on a lone word, as bye, asks it too and goes on.)
  main->SetChooserEntry([&](ChooserKey key, std::string_view, bool) {
    if (key != ChooserKey::LineWord) ++lineAsked;
    return ChooserAnswer{key == ChooserKey::LineWord, {}};
  });
  std::string text;
  host->steps.push_back([&] { testing::TypeText(*main, "edit \"sq\r"); });
  host->steps.push_back([&] {
    TEditWindow* e = EditWindow();
    ASSERT_NE(e, nullptr);
    platform::testing::TypeKey(*e, Qt::Key_End);
    testing::TypeText(*e, "\rsetpc");
    PumpPendingMessages();
    e->Send(WM_COMMAND, cmEditChooser);
    text = e->WholeText();
    e->Post(WM_SYSCOMMAND, SC_CLOSE);
  });
  host->steps.push_back([&] {
    SetDialogTestHook([](Dialog& d) { platform::testing::ClickItem(static_cast<TemplateDialog&>(d), IDNO); });
    testing::TypeText(*main, "bye\r");
  });
  const int code = RunLoop();
  SetDialogTestHook({});
  main->SetEditorChooserEntry({});
  main->SetChooserEntry({});
  ASSERT_EQ(code, 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"setpc"}));
  EXPECT_TRUE(overTheEditor);
  EXPECT_EQ(lineAsked, 0);
  EXPECT_NE(text.find("setpc 5"), std::string::npos) << text;
}

}  // namespace
}  // namespace kestrawn::environment
