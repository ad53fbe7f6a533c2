// The main window's commands on files: New, loading and saving project
// files, the demonstration projects, opening a picture, copying and pasting
// pictures through the clipboard, and choosing the project directory.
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
#include "core/heap/Roots.h"
#include "core/files/FilePrimitives.h"
#include "core/values/Words.h"
#include "core/project/Project.h"
#include "core/text/Texts.h"
#include "core/workspace/Workspace.h"
#include "environment/EnvironmentResources.h"
#include "environment/MainWindow.h"
#include "environment/dialogs/DemoBrowser.h"
#include "environment/dialogs/MessageBoxes.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/images/BitmapFiles.h"
#include "platform/dialog/common/FileDialog.h"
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

constexpr std::uint16_t kErrOpenPicture = 0x021A;
constexpr std::uint16_t kOpenPictureTopic = 1;

// [path] relative to [directory] when it lies in it.
std::string RelativeTo(const std::string& path, const std::string& directory) {
  if (!directory.empty() && path.size() > directory.size() + 1 && path.compare(0, directory.size(), directory) == 0 &&
      path[directory.size()] == '/') {
    return path.substr(directory.size() + 1);
  }
  return path;
}

// The filter text of project files.
constexpr std::uint16_t kTextLogoFiles = 3007;

}  // namespace

TMainWindow::ProjectFileChooser ProjectFileDialog(TMainWindow& owner, core::Interp& L) {
  return [&owner, &L](bool save, std::string& name) {
    OpenFileName request;
    request.owner = &owner;
    request.filters = {{ResourceText(kTextLogoFiles), "*.lgp"}};
    request.file = name;
    // A project saved or loaded before is offered in its own directory.
    request.initialDirectory = name.empty() ? L.files.projectPath : DirectoryOf(name);
    if (!name.empty()) request.file = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    request.defaultExtension = "lgp";
    request.flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    if (!(save ? GetSaveFileName(request) : GetOpenFileName(request))) return false;
    name = request.file;
    return true;
  };
}

void TMainWindow::OpenPictureCommand() {
  std::string name;
  if (!pictureChooser_(name, L_->files.screenPath) || name.empty()) return;
  // A project's picture comes marked with "#".
  const std::string file = !name.empty() && name.front() == '#' ? name.substr(1) : name;
  const bool project = core::HasExtension(file, ".LGP");
  if (L_->workspace.options.autopath) {
    if (project) {
      L_->files.projectPath = DirectoryOf(file);
    } else {
      L_->files.screenDir = L_->files.screenPath = DirectoryOf(file);
    }
  }
  if (!L_->workspace.options.keepPalette) graphics::ResetPalette(*L_, true);
  LoadPictureCommand(name.front() == '#' ? name : core::OsFileName(name),
                     RelativeTo(file, project ? L_->files.projectPath : L_->files.screenPath));
}

void TMainWindow::LoadPictureCommand(const std::string& name, const std::string& shown) {
  graphics::BeginTurtleBatch(*L_);
  const bool done = graphics::LoadScreenFile(*L_, 0, 0, 0, 0, name, raster::kBlack, false);
  graphics::AbandonTurtleBatch(*L_);
  if (!done) core::SetError(*L_, kErrOpenPicture, core::MakeTextWord(*L_, shown));
  graphics::RedrawAllTurtles(*L_);
  L_->workspace.environmentModified = true;
  core::ReportErrorInBox(*L_, 0, core::TitleKind::Loading, kOpenPictureTopic);
}

// Copy and paste act at any time, also at a poll of a running line: an
// error already set there is the line's own and is left to it, and a turtle
// batch that is open is left to finish its drawing.
void TMainWindow::CopyPictureCommand() {
  if (L_->errors.code != 0 || graphics::BatchOpen(*L_)) return;
  core::Node word = core::MakeTextWord(*L_, core::FetchText(*L_, core::kTextClipboardWord));
  core::Rooted root(*L_, word);
  graphics::SaveScreenFile(*L_, word);
  // A copy that failed is told here, not to the next line that runs.
  core::ReportErrorInBox(*L_, 0, core::TitleKind::Command);
}

void TMainWindow::PastePictureCommand() {
  if (L_->errors.code != 0 || graphics::BatchOpen(*L_)) return;
  const std::string word = core::FetchText(*L_, core::kTextClipboardWord);
  LoadPictureCommand(word, word);
}

void TMainWindow::DirectoryCommand() {
  std::string path = core::JoinPath(L_->files.projectPath, "*.*");
  if (!directoryChooser_(path, L_->files.projectPath)) return;
  core::Node value = core::MakeTextWord(*L_, path);
  core::Rooted root(*L_, value);
  core::SetPathValue(*L_, value, L_->files.projectPath);
  core::ReportErrorInBox(*L_, 0, core::TitleKind::Command);
}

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
