// A dialog built from a template: its controls by number, the dialog's
// keys (Tab, Enter for the default button, Escape for cancel), the focus
// among its controls, and the item services (texts, numbers, checks).
//
// The controls are made when the dialog is set up (SetupWindow), from the
// template, through MakeControl, which a dialog overrides to give one of
// its controls a type of its own. A dialog's SetupWindow calls this one
// first and then sets the texts by number; the first control that takes
// the Tab key gets the focus after that unless the set-up gave it to one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dialog/Control.h"
#include "platform/dialog/DialogTemplate.h"
#include "platform/window/Dialog.h"

namespace kestrawn::platform {

// A dialog of [cx] x [cy] dialog units in the 8-point dialog font, with a
// caption and a system menu, centred over its owner; its controls are the
// caller's to add.
inline DialogTemplate CentredDialog(std::string name, int cx, int cy) {
  DialogTemplate d;
  d.name = std::move(name);
  d.cx = cx;
  d.cy = cy;
  d.fontPoints = 8;
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | DS_CENTER;
  return d;
}

class TemplateDialog : public Dialog {
 public:
  TemplateDialog(Window* parent, DialogTemplate dialogTemplate);

  const DialogTemplate& Template() const { return template_; }
  const DialogUnits& Units() const { return units_; }

  // The control of that id, once the dialog is set up; nullptr otherwise.
  Control* Item(int id) const;
  template <class T>
  T* ItemAs(int id) const {
    return dynamic_cast<T*>(Item(id));
  }

  bool SetDlgItemText(int id, std::string_view cp1252);
  // The text, cut to [most] characters.
  std::string GetDlgItemText(int id, std::size_t most = std::string::npos) const;
  void SetDlgItemInt(int id, long value, bool isSigned = true);
  // The text as a decimal number (blanks around it allowed); nullopt when
  // it is not one or does not fit 16 bits (signed or unsigned).
  std::optional<long> GetDlgItemInt(int id, bool isSigned = true) const;
  void CheckDlgButton(int id, int state);
  int IsDlgButtonChecked(int id) const;
  void EnableItem(int id, bool enable);
  void ShowItem(int id, bool show);
  void MoveItem(int id, const Rect& rect);

  // The default push button (DM_SETDEFID, DM_GETDEFID).
  int DefaultId() const { return defaultId_; }
  void SetDefaultId(int id);

  Control* FocusItem() const;
  // Gives the control the focus as the dialog does: an edit gets all its
  // text selected.
  void SetFocusItem(int id);
  void NextTabItem(bool backwards);

  // What the test hook of ExecDialog sets and reads.
  bool SetItemText(int id, std::string_view cp1252) override;
  std::optional<std::string> GetItemText(int id) const override;

  void SetupWindow() override;
  LResult DefaultHandler(Message& m) override;

 protected:
  // The control for one template entry, at [rect] (pixels in the client
  // area); a dialog answers its own types for some ids and this for the
  // rest.
  virtual Control* MakeControl(const ControlTemplate& t, const Rect& rect);

 private:
  void DialogKey(std::uint16_t key, bool shift);
  void ChooseInitialFocus();
  void EraseDialog(const Rect& rect);

  DialogTemplate template_;
  DialogUnits units_;
  int defaultId_ = IDOK;
  WindowId focus_ = 0;
  bool built_ = false;
};

}  // namespace kestrawn::platform
