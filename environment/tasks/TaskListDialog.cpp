// The task list dialog and the listing of a task directory.
#include "environment/tasks/TaskListDialog.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/files/FileNames.h"
#include "core/text/StringUtil.h"
#include "environment/tasks/TaskText.h"
#include "platform/dialog/ControlMessages.h"
#include "platform/system/Beep.h"
#include "resources/Cp1252.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Lists the task files of a directory by title and lets the user pick one. TaskFilesIn walks the
// directory and has TitleOf read each file's first line; the entries then go to the dialog, whose
// SetupWindow fills the list box. The result leaves through CanClose, which writes the picked
// file's name into the caller's string, so that string must outlive the dialog.
constexpr int kHelpButton = 132;
constexpr std::size_t kUnreadableTitle = 100;

const DialogTemplate& TaskListTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate d = CentredDialog("101", 186, 117);
    d.controls = {
        {kTaskList, ControlKind::ListBox, LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 5, 8, 120, 112,
         {}, false},
        {IDOK, ControlKind::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, 131, 7, 50, 14, {}, false},
        {IDCANCEL, ControlKind::Button, BS_PUSHBUTTON | WS_TABSTOP, 131, 26, 50, 14, {}, false},
        {kHelpButton, ControlKind::Button, BS_PUSHBUTTON | WS_TABSTOP, 131, 99, 50, 14, {}, false}};
    return d;
  }();
  return t;
}

// Reads at most 255 bytes, as TaskTitleLine keeps no more than 253 characters. A line with a
// header but no title, such as "#40,10", falls back to shownName.
std::string TitleOf(const std::string& fileName, const std::string& shownName) {
  std::FILE* f = std::fopen(core::OsFileName(fileName).c_str(), "rbe");
  if (f == nullptr) return std::string(kUnreadableTitle, '?');
  char line[kTaskTitleLineMost + 2];
  const std::size_t n = std::fread(line, 1, sizeof line, f);
  std::fclose(f);
  const TaskHeader header = ParseTaskTitleLine(TaskTitleLine(std::string_view(line, n)));
  return header.title.empty() ? shownName : header.title;
}

}  // namespace

std::vector<TaskListEntry> TaskFilesIn(const std::string& directory) {
  std::vector<TaskListEntry> entries;
  std::error_code ec;
  const std::filesystem::path osDirectory(core::OsFileName(directory.empty() ? std::string(".") : directory));
  // Errors land in ec instead of being thrown: a directory that cannot be opened gives an empty
  // list, and a failing step ends the walk with the entries found so far.
  for (std::filesystem::directory_iterator it(osDirectory, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = resources::Utf8ToCp1252(it->path().filename().string());
    // The size test comes first because substr would throw on a shorter name.
    if (name.size() < 4 || core::UpCaseText(name.substr(name.size() - 4)) != ".TXT") continue;
    const std::string fileName = core::JoinPath(directory, name);
    entries.push_back({TitleOf(fileName, name), fileName});
  }
  return entries;
}

TTaskListDialog::TTaskListDialog(Window* parent, std::vector<TaskListEntry> entries, std::string& chosen)
    : TBaseDialog(parent, TaskListTemplate()), entries_(std::move(entries)), chosen_(chosen) {}

const MessageTable& TTaskListDialog::Table() {
  static const MessageTable table =
      MessageTable::Of<TTaskListDialog>(&TBaseDialog::Table(), {{WM_COMMAND, &TTaskListDialog::OnCommand}});
  return table;
}

void TTaskListDialog::SetupWindow() {
  TBaseDialog::SetupWindow();
  TrimSystemMenu(*this);
  SetText(DialogText(89));
  SetDlgItemText(IDOK, DialogText(1));
  SetDlgItemText(IDCANCEL, DialogText(2));
  SetDlgItemText(kHelpButton, DialogText(5));
  // There is no help to show.
  EnableItem(kHelpButton, false);
  if (auto* list = ItemAs<ListBoxControl>(kTaskList)) {
    // LBS_SORT puts the rows in another order than entries_, so a row's position alone would lead
    // to the wrong file.
    for (std::size_t i = 0; i < entries_.size(); ++i) list->AddString(entries_[i].title, i);
  }
}

LResult TTaskListDialog::OnCommand(Message& m) {
  if (CommandId(m) == kTaskList && CommandNotify(m) == LBN_DBLCLK) {
    Ok();
    return 0;
  }
  return Inherited(TBaseDialog::Table(), m);
}

// The base class is asked first. chosen_ is written only when it agrees and a row is selected; in
// every other case the caller's string stays as it was.
bool TTaskListDialog::CanClose() {
  if (!TBaseDialog::CanClose()) return false;
  auto* list = ItemAs<ListBoxControl>(kTaskList);
  const int selected = list != nullptr ? list->CurSel() : -1;
  if (selected < 0) {
    MessageBeep(0);
    return false;
  }
  chosen_ = entries_.at(list->ItemData(selected)).fileName;
  return true;
}

}  // namespace kestrawn::environment
