// The main window's run state: menus and accelerator tables by state, the
// run indicator, the popups hidden during a run, the modal wait, the busy
// cursor and the start after a load.
#include <QCursor>
#include <algorithm>
#include <cctype>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/extensions/Extensions.h"
#include "environment/EnvironmentResources.h"
#include "environment/MainWindow.h"
#include "environment/ModalWait.h"
#include "platform/window/LogoApplication.h"
#include "platform/window/MessageBox.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Frame codes of the operator stack: a procedure call, and the top level.
constexpr std::uint16_t kProcedureFrame = 291;
constexpr std::uint16_t kTopLevelFrame = 292;
// The local name of the startup procedure.
constexpr std::uint16_t kTextLocalStartup = 466;

// The size test must come first, because the comparison reads as many characters from [b] as [a]
// has. The casts are needed since toupper is undefined for negative char values.
bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::string ClassName(const Window& w) { return w.GetWindowClass().name; }

}  // namespace

bool TMainWindow::ProgramRunning() const {
  return runState_ == core::RunState::Running || runState_ == core::RunState::RunTime;
}

bool TMainWindow::StartTimer(std::uint32_t id, int milliseconds) { return SetTimer(id, milliseconds); }

void TMainWindow::StopTimer(std::uint32_t id) { KillTimer(id); }

void TMainWindow::MenuFailure() {
  if (L_ != nullptr) core::OutOfMemory(*L_);
  ShowMessageBox(this, {ResourceText(kTextOutOfMemory), ResourceText(kTextProgramTitle), MessageBoxKind::Stop, MessageBoxButtons::Ok});
  EndProgram(core::kInternalErrorExitCode);
}

void TMainWindow::CheckMenuItem(std::uint16_t command, bool checked) { mainMenu_->Check(command, checked); }

// With [all] false the last three items are left alone, as for the run-time menu. It reads the
// interpreter's present options, so it must run again after a menu is replaced.
void TMainWindow::SetOptionChecks(bool all) {
  if (L_ == nullptr) return;
  CheckMenuItem(cmLanguage, L_->dict.language == core::kLocal);
  CheckMenuItem(cmErrorOption, L_->errors.inDialog);
  CheckMenuItem(cmHelpOption, false);
  CheckMenuItem(cmAutopathOption, L_->workspace.options.autopath);
  if (!all) return;
  CheckMenuItem(cmSteppingOption, L_->workspace.options.stepping);
  CheckMenuItem(cmHighlightOption, L_->workspace.options.highlight);
  CheckMenuItem(cmIndentOption, L_->workspace.options.indent);
}

void TMainWindow::UpdateAcceleratorTarget() {
  TLogoApplication* app = Application();
  if (app == nullptr) return;
  // The table follows the state whenever the main window has the keys; a
  // window that takes them later sets its own.
  Window* target = app->AccelWindow();
  // The table is handed over when this window is active, when it already is the target, or when
  // there is no target. Otherwise another window's table stays in force.
  if (Window::Active() == this || target == this || target == nullptr) app->SetAcceleratorTarget(this, currentTable_);
}

// RunTime is final: once it is set, later calls return at once. The accelerator target is updated
// last because the cases above it choose currentTable_.
void TMainWindow::SetRunState(core::RunState state) {
  if (runState_ == core::RunState::RunTime) return;
  runState_ = state;
  switch (state) {
    case core::RunState::Idle:
      EnterIdle();
      break;
    case core::RunState::Running:
      // The menu and buttons do not change yet; RunIndicator does that when the timer fires. A
      // line that finishes sooner goes through EnterIdle, which stops the timer, and the popups
      // stay as they were.
      StartTimer(kRunIndicatorTimer, kRunIndicatorDelay);
      currentTable_ = runningTable_;
      break;
    case core::RunState::RunTime:
      EnterRunTime();
      break;
    case core::RunState::None:
      break;
  }
  UpdateAcceleratorTarget();
}

void TMainWindow::EnterIdle() {
  // Keys typed while the line ran are dropped; pasted type-ahead stays.
  text_->Queue().Clear();
  StopTimer(kRunIndicatorTimer);
  popupsKeptVisible_ = false;
  // The first entry loads the real menu and tables and enables the bar's buttons; later entries
  // undo what RunIndicator did. Both paths then join to set the menu and the idle table.
  if (menuNotLoaded_) {
    if (L_ != nullptr) L_->workspace.environmentModified = false;
    std::unique_ptr<Menu> menu = BlockLoadMenu("MAIN_MENU");
    if (!menu) MenuFailure();
    if (L_ != nullptr) {
      Menu& items = *menu;
      // Extensions add their items before the menu is given to the window, through a reference
      // that is valid while [menu] still owns it.
      core::CallDllInitMenu(*L_, [&](std::uint16_t command, std::string_view text) {
        items.Append(0, command, std::string(text));
        return true;
      });
    }
    // The window gets the new menu before mainMenu_ is replaced. The move destroys the old one,
    // which the window must no longer be using by then.
    SetMenu(menu.get());
    idleTable_ = LoadAccelerators("Logo");
    runningTable_ = LoadAccelerators(fkeysVariant_ == 1 ? "LogoRun" : "LogoRun0");
    mainMenu_ = std::move(menu);  // the empty menu of the start-up goes
    mainMenu_->Enable(cmNextWindow, MenuState::Grayed);
    // A freshly loaded menu knows nothing of the present layout, so its three screen items are
    // marked from layout_.
    mainMenu_->Check(cmSplitScreen, layout_ == ScreenLayout::Split);
    mainMenu_->Check(cmGraphicScreen, layout_ == ScreenLayout::Graphic);
    mainMenu_->Check(cmTextScreen, layout_ == ScreenLayout::Text);
    SetOptionChecks(true);
    menuNotLoaded_ = false;
    for (const TButtonBar::Place& p : TButtonBar::Buttons()) {
      // Help and Proc lead nowhere; the run state manages the others.
      if (p.command != cmHelp && p.command != cmProcedures && p.command != cmChooser &&
          p.command != cmChooserPalette && p.command != cmStop) {
        EnableBarButton(p.command, true);
      }
    }
    if (setupCursor_) {
      PopCursor();
      setupCursor_ = false;
    }
  } else {
    EnableBarButton(cmStop, false);
    // Hidden popups return before cmNextWindow is set further down, since AnyPopupShown counts
    // visible windows.
    ShowHiddenPopups();
    if (Window* accel = Application() ? Application()->AccelWindow() : nullptr) {
      // Showing the popups again can leave the window with the accelerators behind, so it is
      // brought forward unless it is already the active one.
      if (Window::Active() != nullptr && accel != Window::Active()) accel->BringToTop();
    }
  }
  // Puts back the real menu, which RunIndicator exchanges for noMenu_ during a long run.
  SetMenu(mainMenu_.get());
  for (std::uint16_t command :
       {cmLoadProject, cmSaveProject, cmTaskList, cmChooser, cmChooserPalette, cmDemonstrations}) {
    EnableBarButton(command, true);
  }
  mainMenu_->Enable(cmNextWindow, AnyPopupShown() ? MenuState::Enabled : MenuState::Grayed);
  currentTable_ = idleTable_;
}

// Replaces the start-up menu for good. SetRunState leaves this state no more, so EnterIdle does
// not run afterwards and the full menu is not loaded.
void TMainWindow::EnterRunTime() {
  StopTimer(kRunIndicatorTimer);
  popupsKeptVisible_ = false;
  // The run-time menu can only come before the real menu ever did.
  if (!menuNotLoaded_) MenuFailure();
  std::unique_ptr<Menu> menu = BlockLoadMenu("RUN_TIME");
  if (!menu) MenuFailure();
  SetMenu(menu.get());
  mainMenu_ = std::move(menu);
  // Both tables are the same here, because there is no idle state to return to.
  runningTable_ = currentTable_ = LoadAccelerators("LogoRun0");
  SetOptionChecks(false);
  menuNotLoaded_ = false;
  if (setupCursor_) {
    PopCursor();
    setupCursor_ = false;
  }
}

// Shows that a line is still running: no menu, the other buttons off, Stop on, popups hidden. The
// timer is stopped first so that this happens once a run, and the state is tested in case the run
// ended meanwhile.
void TMainWindow::RunIndicator() {
  StopTimer(kRunIndicatorTimer);
  if (runState_ != core::RunState::Running) return;
  SetMenu(noMenu_.get());
  for (std::uint16_t command : {cmHelp, cmLoadProject, cmSaveProject, cmProcedures, cmChooser, cmChooserPalette,
                                cmTaskList, cmDemonstrations}) {
    EnableBarButton(command, false);
  }
  EnableBarButton(cmStop, true);
  // The request to keep the popups counts for one firing and is then used up.
  if (popupsKeptVisible_) {
    popupsKeptVisible_ = false;
  } else {
    HidePopups();
  }
}

// Cancels the pending change and leaves a mark, so that if the timer is started again before the
// next idle state, the popups survive that firing.
void TMainWindow::HoldRunIndicator() {
  StopTimer(kRunIndicatorTimer);
  popupsKeptVisible_ = true;
}

LResult TMainWindow::OnTimer(Message& m) {
  if (m.wParam == kRunIndicatorTimer) RunIndicator();
  return 0;
}

// Before the first idle state the variant is just remembered, and EnterIdle loads the matching
// table later. The run-time state keeps its own table.
void TMainWindow::SetRunAccelerators(std::uint8_t variant) {
  if (variant == fkeysVariant_) return;
  fkeysVariant_ = variant;
  if (runState_ == core::RunState::None || runState_ == core::RunState::RunTime) return;
  runningTable_ = LoadAccelerators(variant == 1 ? "LogoRun" : "LogoRun0");
  // While idle the new table waits in runningTable_ for the next run; during a run it has to take
  // effect at once.
  if (runState_ == core::RunState::Running) {
    currentTable_ = runningTable_;
    UpdateAcceleratorTarget();
  }
}

// ---- popups ----

bool TMainWindow::IsPopup(const Window& w) const {
  // A popup is a visible window that is not a child and has a sizing frame, or is of class
  // "TUWindow" whatever its frame. A hidden window does not count, so HidePopups cannot record one
  // twice.
  if (w.IsChild() || !w.IsVisible()) return false;
  return (w.Style() & WS_THICKFRAME) != 0 || SameNoCase(ClassName(w), "TUWindow");
}

bool TMainWindow::AnyPopupShown() const {
  return std::any_of(Children().begin(), Children().end(), [this](const Window* w) { return IsPopup(*w); });
}

void TMainWindow::HidePopups() {
  // Without an interpreter there is no option to ask, and the "TUWindow" windows are hidden with
  // the rest.
  const bool hideTasks = L_ == nullptr || L_->workspace.options.hideProblems;
  std::vector<Window*> owned = Children();
  for (Window* w : owned) {
    if (!IsPopup(*w)) continue;
    const std::string name = ClassName(*w);
    if (SameNoCase(name, "LogoMCIWindow")) continue;
    if (SameNoCase(name, "TUWindow") && !hideTasks) continue;
    w->Show(ShowCommand::Hide);
    // The id is kept instead of the pointer because a popup may be destroyed while hidden;
    // ShowHiddenPopups then finds no window for it and passes on.
    hiddenPopups_.push_back(w->Id());
  }
}

void TMainWindow::ShowHiddenPopups() {
  for (WindowId id : hiddenPopups_) {
    // The windows return without being activated, so the keyboard focus stays where it is.
    if (Window* w = Window::FromId(id)) w->Show(ShowCommand::ShowNoActivate);
  }
  hiddenPopups_.clear();
}

// ---- the modal wait and the busy cursor ----

bool TMainWindow::ModalWait(int milliseconds) {
  WaitServices services;
  // The predicate lets the wait end before its time when the window is closing or an error has
  // been set.
  return environment::ModalWait(milliseconds, services,
                                [this] { return closing_ || (L_ != nullptr && L_->errors.code != 0); });
}

namespace {

// Whether the innermost of the procedure and top-level frames is a
// procedure's: the busy cursor is then left to the top level.
bool ProcedureRunning(const core::Interp* L) {
  // Walks from the newest frame outwards and stops at the first of the two kinds. A procedure
  // called from the top level gives true; frames with other codes are skipped, and an empty stack
  // gives false.
  if (L == nullptr) return false;
  for (core::Node f = L->stacks.frames; f != core::kNil;) {
    const auto* frame = core::At<core::OperatorFrame>(*L, f);
    if (frame->code == kProcedureFrame) return true;
    if (frame->code == kTopLevelFrame) return false;
    f = frame->next;
  }
  return false;
}

}  // namespace

void TMainWindow::PushBusyCursor(bool force) { busy_.Push(force, ProcedureRunning(L_)); }

void TMainWindow::PopBusyCursor(bool force) { busy_.Pop(force, ProcedureRunning(L_)); }

// ---- the start after a load ----

void TMainWindow::StartAfterLoad(bool runStartup) {
  if (runStartup && L_ != nullptr) {
    std::vector<std::string> names;
    // The local name is tried first, so a project that defines both runs the local one. The
    // English name is tried in either language.
    if (L_->dict.language == core::kLocal) names.push_back(ResourceText(kTextLocalStartup));
    names.emplace_back("startup");
    for (const std::string& name : names) {
      if (name.empty()) continue;
      core::Node record = core::FindWordByName(*L_, name);
      // A word may be known without being a procedure, so its definition is tested as well.
      if (record != core::kNil && core::At<core::WordRecord>(*L_, record)->definition != core::kNil) {
        // Delivered at once as the next line, without echo.
        editor_.SetStartupInstruction(name, true);
        QueueCode(kCodeStartupInstruction);
        // Returning here leaves the run state as the caller set it; the idle state below is for a
        // project with nothing to start.
        return;
      }
    }
  }
  // The text window must be in view before the prompt returns, as the loaded layout may show
  // graphics alone.
  EnsureTextVisible();
  SetRunState(core::RunState::Idle);
  if (L_ != nullptr) core::WorkspaceChangedHook(*L_);
  QueueCode(kCodeRestartInput);
}

}  // namespace kestrawn::environment
