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

  // Runs [action] inside the pump once an edit window is open: the probe's
  // timer asks until then.
  void WhenEditorOpens(std::function<void(TEditWindow&)> action) {
    probe_.action = [this, action] {
      TEditWindow* e = EditWindow();
      if (e == nullptr) return;
      MessageQueue::Instance().KillTimer(probe_.Id(), 1);
      action(*e);
    };
    MessageQueue::Instance().SetTimer(probe_.Id(), 1, 10);
  }

  testing::Probe probe_;
};

TEST_F(EditProcedureTest, TheTextLeftInTheEditWindowIsDefinedWhenItCloses) {
  std::string shown;
  bool unchanged = false;
  host->steps.push_back([&] { testing::TypeText(*main, "define \"sq [[] [fd 10]]\r"); });
  host->steps.push_back([&] {
    WhenEditorOpens([&](TEditWindow& e) {
      shown = e.WholeText();
      platform::testing::TypeKey(e, Qt::Key_Down);
      platform::testing::TypeKey(e, Qt::Key_End);
      testing::TypeText(e, "\rrt 90");
      e.Post(WM_SYSCOMMAND, SC_CLOSE);
    });
    testing::TypeText(*main, "edit \"sq\r");
  });
  host->steps.push_back([&] {
    EXPECT_EQ(EditWindow(), nullptr);
    EXPECT_TRUE(Shows("sq defined"));
    testing::TypeText(*main, "pr last text \"sq\r");
  });
  host->steps.push_back([&] {
    EXPECT_TRUE(Shows("rt 90"));
    // Closed without a change, nothing is defined again.
    WhenEditorOpens([&](TEditWindow& e) {
      unchanged = !e.IsModified();
      e.Post(WM_SYSCOMMAND, SC_CLOSE);
    });
    main->TextWindow().ClearGrid();
    testing::TypeText(*main, "edit \"sq\r");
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

}  // namespace
}  // namespace kestrawn::environment
