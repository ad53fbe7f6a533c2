// The program's one application object: it makes the main window, refuses
// a second instance when asked to, routes accelerators to the window that
// owns them, and owns the one message pump of the program.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/system/Accelerators.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/Menu.h"
#include "platform/window/Dialog.h"
#include "platform/window/Window.h"

namespace kestrawn::platform {

class TLogoApplication {
 public:
  // Makes the main window (TMainWindow) with the title and the menu; nullptr
  // when it cannot be made.
  using MainWindowFactory =
      std::function<std::unique_ptr<Window>(TLogoApplication&, const std::string& title, std::unique_ptr<Menu> menu)>;

  struct Options {
    // Where the single-instance lock lies (default: the user's runtime
    // directory).
    std::filesystem::path lockDirectory;
  };

  // Init(name, title, single-instance flag): the lock named after `name`,
  // then InitApplication (first instance only), InitInstance and
  // InitMainWindow. nullptr when the main window could not be made. A
  // second instance with `singleInstance` set shows text 464 and ends the
  // program with exit code 0 (ProgramExit).
  static std::unique_ptr<TLogoApplication> Init(const std::string& name, const std::string& title,
                                                bool singleInstance, MainWindowFactory makeMainWindow,
                                                Options options = {});
  virtual ~TLogoApplication();
  TLogoApplication(const TLogoApplication&) = delete;
  TLogoApplication& operator=(const TLogoApplication&) = delete;

  // Dispatches every pending message, accelerators first, and returns.
  void PumpPendingMessages();
  // The modal run of a dialog (see Dialog.h); the object is destroyed.
  int ExecDialog(std::unique_ptr<Dialog> dialog);
  // The accelerator table in force (nullptr: none) and the window that
  // receives its commands.
  void SetAcceleratorTarget(Window* window, const AcceleratorTable* table);
  // Creates a modeless window; the object goes with its window. Answers the
  // window, or nullptr (and the object is gone) when creation failed.
  Window* MakeWindowChecked(std::unique_ptr<Window> window);

  // Translates a key message for the accelerator window; true when the key
  // became a command. Before the command, WM_INITMENU goes to the window
  // when its menu has the command, and a disabled or greyed item takes the
  // key without a command.
  virtual bool ProcessAccels(WindowId target, const Message& m);

  Window* MainWindow() const { return mainWindow_.get(); }
  Window* AccelWindow() const { return Window::FromId(accelWindow_); }
  const AcceleratorTable* Accelerators() const { return accelerators_; }
  const std::string& Title() const { return title_; }
  bool FirstInstance() const { return firstInstance_; }
  bool SingleInstance() const { return singleInstance_; }

 protected:
  TLogoApplication(const std::string& name, const std::string& title, bool singleInstance,
                   MainWindowFactory makeMainWindow, Options options);
  virtual void InitApplication();
  virtual void InitInstance() {}
  virtual bool InitMainWindow();

 private:
  std::string title_;
  bool singleInstance_;
  bool firstInstance_ = false;
  MainWindowFactory makeMainWindow_;
  std::unique_ptr<InstanceLock> lock_;
  std::unique_ptr<Window> mainWindow_;
  const AcceleratorTable* accelerators_ = nullptr;
  WindowId accelWindow_ = 0;
};

// The application object, from wherever the program needs it; nullptr
// before Init and after the object is gone.
TLogoApplication* Application();

}  // namespace kestrawn::platform
