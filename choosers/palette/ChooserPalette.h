// The chooser palette of the windowed program: the button model, its one
// window over the main window, and the palette's half of the chooser
// service, through which the interpreter's primitives reach them.
#pragma once

#include <functional>
#include <memory>

#include "choosers/palette/ButtonPalette.h"
#include "choosers/palette/ChooserWindow.h"
#include "core/host/ChooserService.h"
#include "platform/raster/Font.h"

namespace kestrawn::core {
struct Interp;
}
namespace kestrawn::environment {
class TMainWindow;
}

namespace kestrawn::choosers {

class ChooserPalette final : public core::ChooserPaletteService {
 public:
  ChooserPalette(core::Interp& L, environment::TMainWindow& main, raster::Font systemFont);
  ~ChooserPalette() override;
  ChooserPalette(const ChooserPalette&) = delete;
  ChooserPalette& operator=(const ChooserPalette&) = delete;

  ButtonPalette& Model() { return model_; }
  // The window, or nullptr while there is none.
  TLogoChooserWindow* Window() const;

  // A new hidden window at the default place, replacing the one there was.
  void CreateChooserWindow();
  // The main window's palette command.
  void Toggle();
  // Shows a shown palette again at the top (after the main window's layout
  // changes).
  void Raise();
  // The window back at its default place, with the buttons it had.
  void Rebuild();
  // A workspace reset: every button empty, a new window.
  void Reset();

  // The button-edit dialog over button [index]; true when it ended with OK.
  void SetButtonEditor(std::function<bool(core::Interp&, int index)> edit) { editor_ = std::move(edit); }

  // ---- core::ChooserPaletteService ----
  void SetChooserButtons(core::Interp& L, std::uint8_t index, core::Node descriptions) override;
  core::Node ChooserButtons(core::Interp& L, std::uint8_t index) override;
  void ShowChooserPalette(bool show) override;
  void SetChooserPaletteGeometry(const core::WindowGeometry& geometry) override;
  void RebuildChooserPalette() override { Rebuild(); }
  core::WindowGeometry ChooserPaletteGeometry() override;
  bool ChooserPaletteShown() override;

 private:
  core::Interp& L_;
  environment::TMainWindow& main_;
  raster::Font font_;
  ButtonPalette model_;
  platform::WindowId window_ = 0;
  std::function<bool(core::Interp&, int)> editor_;
};

// Makes the palette of the windowed program and plugs in the main window's
// palette command and the workspace reset; the chooser service forwards
// the palette's primitives to the answer (ChooserHost::SetPalette), which
// must outlive the interpreter's use of it.
std::unique_ptr<ChooserPalette> InstallChooserPalette(core::Interp& L, environment::TMainWindow& main);

}  // namespace kestrawn::choosers
