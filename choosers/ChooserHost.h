// The choosers as the windowed program has them: the dispatch with every
// built-in chooser, the host's chooser service (the chooser primitive, and
// the palette's half forwarded to the palette), and the main window's
// entries for the command line's F9, Enter and Alt+F9 and for the editor's
// chooser keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "choosers/ChooserDispatch.h"
#include "core/host/ChooserService.h"

namespace kestrawn::choosers {

class ChooserHost : public core::ChooserService {
 public:
  // Makes the dispatch, installs the built-in choosers and sets the main
  // window's chooser entries. The main window's entries call this object:
  // it must live as long as the main window can take keys (its destructor
  // touches neither the window nor the interpreter, which may be gone).
  ChooserHost(core::Interp& L, environment::TMainWindow& main);

  ChooserDispatch& Dispatch() { return dispatch_; }

  // The chooser palette, once it exists; without one there is no palette
  // (as core::ChooserService says for a host without choosers).
  void SetPalette(core::ChooserPaletteService* palette) { palette_ = palette; }

  // The editor's keys: the chooser of the word before the caret (command
  // lists allowed, no carriage return, running disabled, OK enabled, no
  // mouse picking) and the popup menu without the mouse pickers. The
  // chooser's text, or nullopt when it was cancelled.
  std::optional<std::string> EditorChooser(platform::Window& editor, std::string_view word);
  std::optional<std::string> EditorChooserMenu(platform::Window& editor);

  // ---- core::ChooserService ----
  core::Node ChooserPrimitive(core::Interp& L, core::Node name) override;
  void SetChooserButtons(core::Interp& L, std::uint8_t index, core::Node descriptions) override;
  core::Node ChooserButtons(core::Interp& L, std::uint8_t index) override;
  void ShowChooserPalette(bool show) override;
  void SetChooserPaletteGeometry(const core::WindowGeometry& geometry) override;
  void RebuildChooserPalette() override;
  core::WindowGeometry ChooserPaletteGeometry() override;
  bool ChooserPaletteShown() override;

 private:
  environment::TMainWindow& main_;
  ChooserDispatch dispatch_;
  core::ChooserPaletteService* palette_ = nullptr;
};

}  // namespace kestrawn::choosers
