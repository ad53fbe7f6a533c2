// The editor windows of edit and editfile.
#include "environment/editor/EditWindow.h"

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "environment/MainWindow.h"
#include "environment/dialogs/MessageBoxes.h"
#include "platform/system/MessageQueue.h"
#include "platform/system/SystemMetrics.h"

namespace kestrawn::environment {

using namespace platform;

// Opens an editor window on a text and waits in a message loop until it closes, then returns the
// text if it was changed. Window and waiting function share an Outcome, which outlives the window:
// CanClose fills it and the loop watches it. The remaining functions show an editor error or pass
// commands to the active editor.
TEditWindow::TEditWindow(Window* owner, std::string title, Rect rect, EditorOptions options,
                         std::shared_ptr<Outcome> outcome)
    : TEditorWindow(owner, std::move(title), rect, 0, std::move(options)),
      menu_(BlockLoadMenu("EDITOR_MENU")),
      outcome_(std::move(outcome)) {}

TEditWindow::~TEditWindow() {
  // A window destroyed without CanClose still ends the wait, with no text handed over.
  if (outcome_) outcome_->closed = true;
}

void TEditWindow::SetupWindow() {
  if (menu_) SetMenu(menu_.get());
  TEditorWindow::SetupWindow();
}

bool TEditWindow::CanClose() {
  if (!TEditorWindow::CanClose()) return false;
  if (outcome_ && !outcome_->closed) {
    // Taken only when modified, so an absent text means unchanged, while a text the user emptied
    // comes back as an empty string.
    if (IsModified()) outcome_->text = WholeText();
    outcome_->closed = true;
  }
  return true;
}

std::optional<std::string> EditTextModally(TMainWindow& main, std::string title, std::string_view text,
                                           EditorOptions options) {
  auto outcome = std::make_shared<TEditWindow::Outcome>();
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  // On a screen of 1200 by 800 this is a window of 800 by 600 at (200, 100).
  const Rect rect = Rect::FromSize(width / 6, height / 8, width * 2 / 3, height * 3 / 4);
  auto* window = new TEditWindow(&main, std::move(title), rect, std::move(options), outcome);
  if (!window->Create()) {
    delete window;
    return std::nullopt;
  }
  window->DeleteOnDestroy();
  // While a program runs (editfile), the run indicator that hides the
  // popups must leave this one in sight.
  if (main.RunState() == core::RunState::Running) main.KeepPopupsVisible();
  window->ClearText();
  window->AppendText(text);
  window->EnsureFinalLineBreak();
  window->ResetCaret();
  // Has to follow the loading, or an untouched text would be returned as changed.
  window->ClearModified();
  window->Activate();
  window->SetFocus();
  const WindowId id = window->Id();
  while (!outcome->closed && Window::FromId(id) != nullptr) {
    PumpPendingMessages();
    // Checked again so that the loop does not wait for another event after the close was handled.
    if (outcome->closed || Window::FromId(id) == nullptr) break;
    WaitForEvents();
  }
  main.Activate();
  return outcome->text;
}

void ShowEditorErrorBox(core::Interp& L, TEditorWindow& editor, int number) {
  const core::ErrorText text = core::ErrorMessageText(L, static_cast<std::uint16_t>(number));
  ShowErrorDialog(&editor, core::ErrorTitleText(L, core::TitleKind::Command), text.message, text.detail);
}

bool ActiveEditorCommand(std::uint16_t command) {
  TEditorWindow* editor = ActiveEditor();
  return editor != nullptr && editor->DoCommand(command);
}

bool ActiveEditorCommandEnabled(std::uint16_t command) {
  TEditorWindow* editor = ActiveEditor();
  return editor != nullptr && editor->CommandEnabled(command);
}

}  // namespace kestrawn::environment
