// Small dialogs of the environment: the entered-lines dialog over the
// log, the one-line text dialog that the button editor builds on, and
// About.
#pragma once

#include <string>

#include "environment/dialogs/BaseDialog.h"
#include "environment/dialogs/LineLog.h"

namespace kestrawn::environment {

// The log in a read-only edit: lines copied to the clipboard (and to the
// command line), deleted, or kept. OK writes a changed text back into the
// log.
class TBufDialog : public TBaseDialog {
 public:
  TBufDialog(platform::Window* parent, LineLog& log);
  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;

 protected:
  platform::LResult OnCommand(platform::Message& m);

 private:
  bool CopySelection();
  LineLog& log_;
};

void RunBufDialog(platform::Window* parent, LineLog& log);

// A prompt, an edit line and OK and Cancel. OK copies at most [maxLength]
// characters of the edit into the caller's text.
class TEditLineDialog : public TBaseDialog {
 public:
  TEditLineDialog(platform::Window* parent, platform::DialogTemplate dialogTemplate, std::string caption,
                  std::string prompt, std::string& buffer, int maxLength);
  void SetupWindow() override;
  bool CanClose() override;

 private:
  std::string caption_, prompt_;
  std::string& buffer_;
  int maxLength_;
};

class TAboutDialog : public TBaseDialog {
 public:
  explicit TAboutDialog(platform::Window* parent);
  void SetupWindow() override;
};

void ShowAboutDialog(platform::Window* parent);

}  // namespace kestrawn::environment
