// The dialog window and its modal run.
#include "platform/window/Dialog.h"

#include <QWidget>

namespace kestrawn::platform {

namespace {

// Runs a dialog as a blocking call on top of the shared message pump. ExecDialog shows the window
// and pumps until a handler stores a result through EndDialog, then destroys the window and
// returns that result. Two scope objects surround the run, so the modal state and the disabled
// owner are undone even when a handler throws.
std::function<void(Dialog&)>& Hook() {
  static std::function<void(Dialog&)> hook;
  return hook;
}

// Keeps the accelerators off for the modal run, whichever way it ends.
class ModalScope {
 public:
  ModalScope() { MessageQueue::Instance().EnterModal(); }
  ~ModalScope() { MessageQueue::Instance().LeaveModal(); }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
};

}  // namespace

// WS_CHILD is stripped from whatever style is passed, so a dialog with a parent is still a
// top-level window.
Dialog::Dialog(Window* parent, std::string title, Rect rect, std::uint32_t style)
    : Window(parent, std::move(title), style & ~WS_CHILD, rect) {}

WindowClass Dialog::GetWindowClass() const {
  WindowClass c;
  c.name = "Dialog";
  c.background = GetSysColor(COLOR_BTNFACE);
  return c;
}

void Dialog::EndDialog(int result) {
  // The first result wins: after an OK stored 1, a WM_CLOSE handled in the same pump pass calls
  // Cancel, but the result stays 1.
  if (!result_) result_ = result;
}

void Dialog::Ok() {
  if (CanClose()) EndDialog(IDOK);
}

void Dialog::Cancel() { EndDialog(IDCANCEL); }

bool Dialog::SetItemText(int, std::string_view) { return false; }

std::optional<std::string> Dialog::GetItemText(int) const { return std::nullopt; }

// Posted rather than sent, so a press made from the test hook waits in the queue until the loop in
// ExecDialog dispatches it.
void Dialog::PressButton(int id) { Post(WM_COMMAND, CommandWParam(static_cast<std::uint16_t>(id), BN_CLICKED), 0); }

LResult Dialog::DefaultHandler(Message& m) {
  switch (m.id) {
    case WM_COMMAND:
      if (CommandId(m) == IDOK) {
        Ok();
        return 0;
      }
      if (CommandId(m) == IDCANCEL) {
        Cancel();
        return 0;
      }
      // Commands with other ids end here and do not reach Window::DefaultHandler; a derived dialog
      // must handle its own before calling this.
      return 0;
    case WM_CLOSE:
      Cancel();
      return 0;
    case WM_KEYDOWN:
      if (m.wParam == vk::Escape) {
        Cancel();
        return 0;
      }
      break;
    default:
      break;
  }
  return Window::DefaultHandler(m);
}

std::function<void(Dialog&)> SetDialogTestHook(std::function<void(Dialog&)> hook) {
  auto old = std::move(Hook());
  Hook() = std::move(hook);
  return old;
}

namespace {

// The owner of a modal dialog takes no input while the dialog runs, as the
// platform's dialog loop has it; an owner that was disabled before stays so.
class OwnerDisabled {
 public:
  explicit OwnerDisabled(Window* owner) {
    if (owner != nullptr && owner->IsEnabled()) {
      owner->Enable(false);
      // The id is kept instead of the pointer because a handler may destroy the owner during the
      // run; the lookup in the destructor then finds no window. It stays 0 for an owner that was
      // already disabled, so a nested run does not enable it too early.
      owner_ = owner->Id();
    }
  }
  ~OwnerDisabled() {
    if (Window* w = Window::FromId(owner_)) w->Enable(true);
  }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

 private:
  WindowId owner_ = 0;
};

}  // namespace

int ExecDialog(std::unique_ptr<Dialog> dialog) {
  if (!dialog) return -1;
  ModalScope modal;
  // The parent may be a control inside a window, so its top-level window is the one to disable.
  Window* owner = dialog->Parent() != nullptr ? dialog->Parent()->TopLevel() : nullptr;
  OwnerDisabled ownerOff(owner);
  if (!dialog->Create()) return -1;
  if (QWidget* w = dialog->Widget()) w->setWindowModality(Qt::ApplicationModal);
  dialog->Show(ShowCommand::ShowNormal);
  if (Hook()) Hook()(*dialog);
  while (!dialog->Ended()) {
    PumpPendingMessages();
    // Checked again because the pump may just have ended the dialog; waiting then would block
    // until some unrelated event arrived.
    if (!dialog->Ended()) WaitForEvents();
  }
  int result = dialog->Result();
  dialog->Destroy();
  return result;
}

}  // namespace kestrawn::platform
