// What the hooks of the file, font and image-file choosers share: the run
// and insert buttons that stand in for the common dialog's OK, the grey of
// the system's dialogs, and the other windows disabled around the dialog.
#pragma once

#include <optional>

#include "environment/dialogs/BaseDialog.h"
#include "platform/dialog/TemplateDialog.h"
#include "platform/raster/Brush.h"

namespace kestrawn::choosers {

// One dialog's run: the answer its buttons recorded, and its grey brush.
struct ChooserHookState {
  // 107 for the run button and the dialog's own confirmation, 1 for the
  // insert button.
  int result = 107;
  raster::Brush grey = raster::Brush::Solid(environment::kDialogGrey);
};

// Labels the answering buttons: run (107) and insert (113) as enabled by
// [runEnabled] and [okEnabled] (insert the default when running is off);
// with neither, 107 alone labelled OK. Cancel (2) and help (132) get their
// texts; help stays disabled, since the program has no help to show.
void SetUpAnswerButtons(bool runEnabled, bool okEnabled, platform::TemplateDialog& d);

// The grey colours (buttons, statics, the dialog) and the two answering
// buttons, which confirm through the dialog's own OK command and record
// themselves; the dialog's own OK (Enter, a double click in the file list)
// records 107. Answers nullopt for every other message.
std::optional<platform::LResult> CommonHookMessage(ChooserHookState& state, platform::TemplateDialog& d,
                                                   platform::Message& m);

// The grey answer to WM_CTLCOLOR alone (nullopt for the other kinds).
std::optional<platform::LResult> GreyControlColour(ChooserHookState& state, platform::Message& m);

void TrimSystemMenuOf(platform::Window& w);

// The program's other windows disabled for the dialog's run, as the
// system's own dialogs do, and enabled again however the run ends.
class OtherWindowsDisabled {
 public:
  explicit OtherWindowsDisabled(platform::Window* parent)
      : windows_(environment::DisableOtherWindows(parent != nullptr ? parent->Id() : 0)) {}
  ~OtherWindowsDisabled() { environment::ReenableWindows(windows_); }
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

 private:
  platform::WindowCollection windows_;
};

}  // namespace kestrawn::choosers
