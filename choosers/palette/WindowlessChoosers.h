// The chooser service of a program without windows (the console): the
// palette's buttons are kept, so setbuttons, buttons and project files work
// as in the windowed program, but nothing is shown.
#pragma once

#include "choosers/palette/ButtonPalette.h"
#include "core/host/ChooserService.h"

namespace kestrawn::choosers {

// Showing, hiding and placing the palette change nothing, buttonssize
// answers an empty hidden place, and there is no input chooser to run.
class WindowlessChoosers final : public core::ChooserService {
 public:
  explicit WindowlessChoosers(ButtonPalette& palette) : palette_(palette) {}

  void SetChooserButtons(core::Interp& L, std::uint8_t index, core::Node descriptions) override {
    palette_.SetButtons(L, index, descriptions);
  }
  core::Node ChooserButtons(core::Interp& L, std::uint8_t index) override { return palette_.Buttons(L, index); }
  void ShowChooserPalette(bool) override {}
  void SetChooserPaletteGeometry(const core::WindowGeometry&) override {}
  void RebuildChooserPalette() override {}
  core::WindowGeometry ChooserPaletteGeometry() override { return {}; }
  bool ChooserPaletteShown() override { return false; }
  core::Node ChooserPrimitive(core::Interp&, core::Node) override { return core::kNil; }

 private:
  ButtonPalette& palette_;
};

}  // namespace kestrawn::choosers
