// The application object.
#include "platform/window/LogoApplication.h"

#include "platform/system/MessageQueue.h"
#include "platform/window/MessageBox.h"
#include "resources/MessageBlock.h"

namespace kestrawn::platform {

namespace {

// Starts the program, publishes its one application object and turns key messages into menu
// commands. Init builds the object, which takes the instance lock and installs ProcessAccels as
// the message queue's key filter, then runs the start steps in a fixed order ending with the main
// window. The pointer below is set in the constructor, so Application() already answers while the
// main window is being made.
TLogoApplication* theApplication = nullptr;

}  // namespace

TLogoApplication* Application() { return theApplication; }

// The title is cut to its first 80 bytes, so one of 95 bytes loses the last 15.
TLogoApplication::TLogoApplication(const std::string& name, const std::string& title, bool singleInstance,
                                   MainWindowFactory makeMainWindow, Options options)
    : title_(title.substr(0, 80)), singleInstance_(singleInstance), makeMainWindow_(std::move(makeMainWindow)) {
  theApplication = this;
  lock_ = std::make_unique<InstanceLock>(name, options.lockDirectory);
  MessageQueue::Instance().SetKeyFilter(
      [this](WindowId target, const Message& m) { return ProcessAccels(target, m); });
}

TLogoApplication::~TLogoApplication() {
  // The filter captures this object, so it goes first. The main window is destroyed while
  // Application() still answers, for handlers that run during its destruction.
  MessageQueue::Instance().SetKeyFilter(nullptr);
  mainWindow_.reset();
  if (theApplication == this) theApplication = nullptr;
}

std::unique_ptr<TLogoApplication> TLogoApplication::Init(const std::string& name, const std::string& title,
                                                         bool singleInstance, MainWindowFactory makeMainWindow,
                                                         Options options) {
  // The constructor is protected, which rules out std::make_unique here.
  std::unique_ptr<TLogoApplication> app(
      new TLogoApplication(name, title, singleInstance, std::move(makeMainWindow), std::move(options)));
  if (app->lock_->IsFirstInstance()) app->InitApplication();
  app->InitInstance();
  // On failure the half-started object is destroyed on return, which removes the key filter and
  // clears Application() again.
  if (!app->InitMainWindow()) return nullptr;
  return app;
}

// InitMainWindow relies on this flag to tell a second instance, so an override must still set it.
void TLogoApplication::InitApplication() { firstInstance_ = true; }

bool TLogoApplication::InitMainWindow() {
  if (!firstInstance_ && singleInstance_) {
    const auto& block = resources::MessageBlock::Program();
    MessageBoxRequest box{block.Text(464).value_or(""), block.Text(544).value_or(""), MessageBoxKind::Warning,
                          MessageBoxButtons::Ok};
    ShowMessageBox(nullptr, box);
    EndProgram(0);
  }
  if (!makeMainWindow_) return false;
  mainWindow_ = makeMainWindow_(*this, title_, BlockLoadMenu("EMPTY_MENU"));
  return mainWindow_ != nullptr;
}

void TLogoApplication::PumpPendingMessages() { MessageQueue::Instance().Pump(); }

int TLogoApplication::ExecDialog(std::unique_ptr<Dialog> dialog) { return platform::ExecDialog(std::move(dialog)); }

// The table is not copied: it must stay alive until another table or nullptr replaces it. The
// window is kept by id, so its destruction leaves no dangling pointer.
void TLogoApplication::SetAcceleratorTarget(Window* window, const AcceleratorTable* table) {
  accelerators_ = table;
  accelWindow_ = window != nullptr ? window->Id() : 0;
}

Window* TLogoApplication::MakeWindowChecked(std::unique_ptr<Window> window) {
  if (!window) return nullptr;
  Window* w = window.get();
  if (!w->Create()) return nullptr;  // the object goes with `window`
  w->DeleteOnDestroy();
  window.release();  // its parent's list or its own destruction deletes it now
  return w;
}

// The window the key was meant for is ignored; commands go to the accelerator window wherever the
// focus is.
bool TLogoApplication::ProcessAccels(WindowId, const Message& m) {
  if (accelerators_ == nullptr || (m.id != WM_KEYDOWN && m.id != WM_SYSKEYDOWN)) return false;
  Window* target = AccelWindow();
  if (target == nullptr) return false;
  auto command = accelerators_->Translate(static_cast<std::uint16_t>(m.wParam), (m.lParam & kKeyShiftDown) != 0,
                                          (m.lParam & kKeyCtrlDown) != 0, (m.lParam & kKeyAltDown) != 0);
  if (!command) return false;
  // A command that the menu lacks skips the enabled check and is sent anyway, so accelerators can
  // exist without a menu item.
  if (Menu* menu = target->GetMenu(); menu != nullptr && menu->Find(*command) != nullptr) {
    target->Send(WM_INITMENU, reinterpret_cast<WParam>(menu));
    // Looked up again because the WM_INITMENU handler may have enabled, disabled or replaced
    // items, and the earlier result may be stale.
    const Menu::Item* item = menu->Find(*command);
    if (item != nullptr && !item->IsEnabled()) return true;
  }
  target->Send(WM_COMMAND, CommandWParam(*command, kNotifyAccelerator), 0);
  return true;
}

}  // namespace kestrawn::platform
