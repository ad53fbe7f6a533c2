// The small dialogs the environment talks to the user with: the yes/no and
// yes/no/cancel questions, the notice with one OK button, the find and
// replace dialogs of the editor, and the stop and error boxes.
//
// They rely on being modal (the other windows are disabled while they
// exist), not on capturing the mouse, so their own buttons take clicks.
#pragma once

#include <string>
#include <string_view>

#include "environment/dialogs/BaseDialog.h"

namespace kestrawn::environment {

// The question boxes: 6 yes, 7 no, 2 closed otherwise (Escape, the close
// box; cancel in the second). [owner] nullptr means the main window, which
// is activated afterwards as the owner is.
int AskYesNo(platform::Window* owner, std::string_view message, std::string_view caption);
int AskYesNoCancel(platform::Window* owner, std::string_view message, std::string_view caption);
// The notice box; answers the dialog's result (1 for OK).
int ShowNotice(platform::Window* owner, std::string_view message, std::string_view caption);

// The stop box (no title), or the error box with or without its detail
// line; answers the dialog's result.
int ShowErrorDialog(platform::Window* owner, std::string_view title, std::string_view message,
                    std::string_view detail);

// What the find and replace dialogs show and hand back: the edits hold at
// most 80 characters.
struct FindData {
  std::string findText;
  bool matchCase = false;
  std::string replaceText;
  bool replaceAll = false;
  bool askEach = false;
};

class TYesNoDialog : public TBaseDialog {
 public:
  // [answer] receives 6 or 7 when a yes or no button ends the dialog.
  TYesNoDialog(platform::Window* parent, const char* templateName, std::string message, std::string caption,
               int& answer);
  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;

 protected:
  platform::LResult OnCommand(platform::Message& m);

 private:
  std::string message_, caption_;
  int& answer_;
};

class TNoticeDialog : public TBaseDialog {
 public:
  TNoticeDialog(platform::Window* parent, std::string message, std::string caption);
  void SetupWindow() override;

 private:
  std::string message_, caption_;
};

class TErrorDialog : public TBaseDialog {
 public:
  TErrorDialog(platform::Window* parent, std::string title, std::string message, std::string detail);
  void SetupWindow() override;

 private:
  std::string title_, message_, detail_;
};

// The find edits: the delete command with no selection deletes the
// character after the caret, as the Delete key does.
class TDeleteEdit : public platform::EditControl {
 public:
  using EditControl::EditControl;
  platform::LResult DefaultHandler(platform::Message& m) override;
};

class TFindDialog : public TBaseDialog {
 public:
  // [replace]: the replace template (32529) instead of find (32528). The
  // record is shown at set-up and written back only when OK closes it.
  TFindDialog(platform::Window* parent, bool replace, FindData& data);
  bool IsReplaceDialog() const { return replace_; }
  void SetupWindow() override;
  bool CanClose() override;

 protected:
  platform::Control* MakeControl(const platform::ControlTemplate& t, const platform::Rect& rect) override;

 private:
  bool replace_;
  FindData& data_;
};

}  // namespace kestrawn::environment
