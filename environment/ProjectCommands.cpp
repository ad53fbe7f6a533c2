// The main window's commands on whole workspaces: New, loading and saving
// project files, and the demonstration projects.
//
// They run while the interpreter waits for a line (the line editor's wait
// lets messages through), so they change the workspace directly and then
// hand the command line a code that starts the prompt, or the loaded
// project's startup procedure, afresh.
#include <QCursor>
#include <algorithm>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/errors/Errors.h"
#include "core/files/FileNames.h"
#include "core/project/Project.h"
#include "core/workspace/Workspace.h"
#include "environment/EnvironmentResources.h"
#include "environment/MainWindow.h"
#include "environment/dialogs/DemoBrowser.h"
#include "environment/dialogs/MessageBoxes.h"
#include "platform/window/LogoApplication.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

constexpr std::uint16_t kErrNoDemonstrations = 40;

// The wait cursor for the span of a scope.
struct WaitCursor {
  WaitCursor() { PushCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { PopCursor(); }
};

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool TMainWindow::ProjectInDemoPath() const {
  if (L_ == nullptr || L_->files.demoPath.empty()) return false;
  const std::string& name = L_->project.currentName;
  return !name.empty() && DirectoryOf(name) == L_->files.demoPath;
}

void TMainWindow::NewCommand() {
  if (!ProjectInDemoPath() && !core::WorkspaceIsEmpty(*L_) && L_->workspace.environmentModified) {
    if (AskYesNo(this, ResourceText(kTextNewQuestion), ResourceText(kTextNewCaption)) != IDYES) return;
  }
  {
    WaitCursor wait;
    core::ResetWorkspace(*L_, true);
    core::WorkspaceChangedHook(*L_);
  }
  // The reset leaves the state of a running line, as erall's; the command
  // came while the prompt waited, and it waits again.
  SetRunState(core::RunState::Idle);
  KeepPopupsVisible();
  // The line being read is given up, and the prompt comes again on the
  // emptied workspace.
  if (editor_.Reading()) QueueCode(kCodeEmptyLine);
}

void TMainWindow::LoadProjectCommand() {
  std::string name;
  if (!projectFileChooser_(false, name)) return;
  {
    WaitCursor wait;
    core::LoadProject(*L_, name, core::kLoadSettings, 0);
  }
  if (L_->errors.code != 0) {
    core::ReportErrorInBox(*L_, 0, core::TitleKind::Loading);
    return;
  }
  UpdateMainCaption();
  StartAfterLoad(true);
}

bool TMainWindow::SaveProjectCommand(bool askName) {
  if (L_ == nullptr) return false;
  std::string name = L_->project.currentName;
  if (askName || name.empty()) {
    if (!projectFileChooser_ || !projectFileChooser_(true, name)) return false;
    const std::size_t base = name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1;
    if (name.find('.', base) == std::string::npos) name += ".lgp";
  }
  {
    WaitCursor wait;
    core::SaveProject(*L_, name);
  }
  if (L_->errors.code != 0) {
    core::ReportErrorInBox(*L_, 0, core::TitleKind::Command);
    return false;
  }
  L_->workspace.environmentModified = false;
  UpdateMainCaption();
  return true;
}

void TMainWindow::DemonstrationsCommand() {
  std::vector<DemoEntry> entries = FindDemonstrations(L_->files.demoPath, demoPreview_);
  if (entries.empty()) {
    core::ReportErrorInBox(*L_, kErrNoDemonstrations, core::TitleKind::Command);
    return;
  }
  std::optional<std::string> chosen = RunNewDemo(this, std::move(entries));
  if (chosen) StartDemonstration(*chosen);
}

void TMainWindow::StartDemonstration(const std::string& path) {
  SetRunState(core::RunState::Running);
  {
    WaitCursor wait;
    const std::string demoPath = L_->files.demoPath;
    core::ResetWorkspace(*L_, true);
    L_->files.demoPath = demoPath;
    core::WorkspaceChangedHook(*L_);
    L_->files.loadPath = DirectoryOf(path);
    core::LoadProject(*L_, path, core::kLoadSettings, 0);
    L_->workspace.environmentModified = false;
  }
  if (L_->errors.code != 0) {
    core::ReportErrorInBox(*L_, 0, core::TitleKind::Loading);
    core::ResetWorkspace(*L_, true);
    SetRunState(core::RunState::Idle);
    core::WorkspaceChangedHook(*L_);
    QueueCode(kCodeRestartInput);
    return;
  }
  UpdateMainCaption();
  StartAfterLoad(true);
}

}  // namespace kestrawn::environment
