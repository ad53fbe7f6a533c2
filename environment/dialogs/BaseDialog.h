// The base of every dialog of the system's own: a light grey dialog with
// grey buttons and statics, the program palette realised when it is
// focused, and the other windows of the program disabled from its
// construction to its destruction. Also the two system-menu routines that
// windows and dialogs share, and the disabling of the other windows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/dialog/TemplateDialog.h"
#include "platform/raster/Brush.h"

namespace kestrawn::environment {

// The texts of the dialogs, by number from the message block.
std::string DialogText(std::uint16_t number);
// Each control of [d] named in [texts] (control id, text number) takes
// its text.
void SetItemTexts(platform::TemplateDialog& d, std::initializer_list<std::pair<int, std::uint16_t>> texts);

// Disables the main window (unless it is [except] or already disabled) and
// every visible, enabled pop-up it owns (except [except]), and answers
// exactly the windows it disabled; ReenableWindows enables those again.
platform::WindowCollection DisableOtherWindows(platform::WindowId except);
void ReenableWindows(platform::WindowCollection& windows);

// Rebuilds a window's full system menu with the program's own texts, or
// reduces it to Move and Close.
void LocalizeSystemMenu(platform::Window& w);
void TrimSystemMenu(platform::Window& w);

inline constexpr raster::ColorRef kDialogGrey = 0xC0C0C0;

class TBaseDialog : public platform::TemplateDialog {
 public:
  // [parent] is the owner (the main window for nullptr is the caller's
  // choice, not this type's). The other windows are disabled at once.
  TBaseDialog(platform::Window* parent, platform::DialogTemplate dialogTemplate);
  ~TBaseDialog() override;

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }

  const platform::WindowCollection& DisabledWindows() const { return disabled_; }

 protected:
  platform::LResult OnCtlColor(platform::Message& m);
  platform::LResult OnQueryNewPalette(platform::Message& m);

  raster::Brush greyBrush_ = raster::Brush::Solid(kDialogGrey);

 private:
  platform::WindowCollection disabled_;
};

}  // namespace kestrawn::environment
