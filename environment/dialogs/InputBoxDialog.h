// The input box of readlistdialog and the message box of messagebox: one
// dialog type over the templates "INPUT" and "BOX", laid out again to the
// size the program asks for, down to a bare edit line.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/host/InputBoxService.h"
#include "environment/dialogs/BaseDialog.h"

namespace kestrawn::environment {

class TInputBoxDialog : public TBaseDialog {
 public:
  // With [buffer] the "INPUT" template: the buffer holds the initial text
  // and receives the typed one; [readsAsList] says whether a typed text
  // reads as a list (the box stays open with a beep until it does). Without
  // a buffer the "BOX" template.
  TInputBoxDialog(platform::Window* parent, const core::InputBoxRequest& request, std::string* buffer,
                  std::function<bool(const std::string&)> readsAsList = {});

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;

  static constexpr int kInputLimit = 256;
  static constexpr int kEditLimit = 254;

 protected:
  platform::LResult OnCtlColor(platform::Message& m);
  platform::LResult OnSysCommand(platform::Message& m);

 private:
  void Layout();

  core::InputBoxRequest request_;
  std::string* buffer_;
  std::function<bool(const std::string&)> readsAsList_;
  bool noCaption_;
  raster::ColorRef dialogBack_, dialogText_, editBack_, editText_;
  raster::Brush dialogBrush_, editBrush_;
};

// Runs the input box over the main window: the typed text after OK,
// nullopt when it was closed otherwise.
std::optional<std::string> RunInputBox(const core::InputBoxRequest& request,
                                       std::function<bool(const std::string&)> readsAsList);
void RunMessageBox(const core::InputBoxRequest& request);

}  // namespace kestrawn::environment
