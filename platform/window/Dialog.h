// Modal dialogs: the modal run of a dialog window inside the pump, its
// result, and the hook through which tests work the dialog.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/Window.h"

namespace kestrawn::platform {

// A dialog window. Its controls come from the dialog engine built on it;
// here it knows how it ends: EndDialog(result), which ExecDialog answers.
class Dialog : public Window {
 public:
  Dialog(Window* parent, std::string title, Rect rect,
         std::uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME);

  // Ends the modal run with the result (the id of the button that closed it).
  void EndDialog(int result);
  bool Ended() const { return result_.has_value(); }
  int Result() const { return result_.value_or(0); }

  // The OK and Cancel commands: OK ends with 1 when CanClose agrees, Cancel
  // ends with 2. WM_CLOSE (the close button, Alt+F4) and Escape are Cancel.
  virtual void Ok();
  virtual void Cancel();

  // What a test sets and reads by control id; the dialog engine answers for
  // its controls (false / nullopt here: no controls).
  virtual bool SetItemText(int id, std::string_view cp1252);
  virtual std::optional<std::string> GetItemText(int id) const;
  // Presses the button of that id: a WM_COMMAND with BN_CLICKED, queued.
  void PressButton(int id);

  LResult DefaultHandler(Message& m) override;

 protected:
  Qt::WindowType TopLevelKind() const override { return Qt::Dialog; }
  bool HasModalFrame() const override { return true; }
  WindowClass GetWindowClass() const override;

 private:
  std::optional<int> result_;
};

// Creates the dialog, shows it application-modal, pumps messages until it
// ends, destroys it and answers its result. Accelerators do not fire while
// it runs. Runs nest: a handler of the dialog may run another. An exception
// from a handler (or the quit) leaves through here after the dialog is
// destroyed. A dialog that cannot be created answers -1.
int ExecDialog(std::unique_ptr<Dialog> dialog);

// Tests: runs inside ExecDialog once the dialog is set up and shown, before
// the modal loop; it can set controls and press buttons. Answers the
// previous hook.
std::function<void(Dialog&)> SetDialogTestHook(std::function<void(Dialog&)> hook);

}  // namespace kestrawn::platform
