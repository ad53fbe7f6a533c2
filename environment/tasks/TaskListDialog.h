// The task list: the task files of a directory by their titles, one of
// which the user picks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "environment/dialogs/BaseDialog.h"

namespace kestrawn::environment {

inline constexpr int kTaskList = 102;

// One task file: the title its line 1 gives (its file name when it gives
// none, question marks when it cannot be read) and its full name.
struct TaskListEntry {
  std::string title;
  std::string fileName;
};

// The ".txt" files of [directory] (any case of the extension), in no
// particular order.
std::vector<TaskListEntry> TaskFilesIn(const std::string& directory);

class TTaskListDialog : public TBaseDialog {
 public:
  // OK puts the chosen file's full name into [chosen].
  TTaskListDialog(platform::Window* parent, std::vector<TaskListEntry> entries, std::string& chosen);

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  // Without a selection: a beep, and the dialog stays open.
  bool CanClose() override;

 protected:
  platform::LResult OnCommand(platform::Message& m);

 private:
  // The list keeps each entry's index as its item data, so the chosen file
  // is the one listed whatever its title reads.
  std::vector<TaskListEntry> entries_;
  std::string& chosen_;
};

}  // namespace kestrawn::environment
