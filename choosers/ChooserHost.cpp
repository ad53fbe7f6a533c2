// The choosers of the windowed program and their entries.
#include "choosers/ChooserHost.h"

#include "core/Interp.h"
#include "environment/MainWindow.h"

namespace kestrawn::choosers {

namespace {

// The command line's flags: running always enabled, mouse picking
// allowed, and the rest as the line editor's command mode.
ChooserFlags LineFlags(bool commandMode) { return {commandMode, commandMode, true, commandMode, false}; }

}  // namespace

ChooserHost::ChooserHost(core::Interp& L, environment::TMainWindow& main) : main_(main), dispatch_(L, &main) {
  InstallStandardChoosers(dispatch_);
  main_.SetChooserEntry([this](environment::ChooserKey key, std::string_view word, bool commandMode) {
    environment::ChooserAnswer answer;
    switch (key) {
      case environment::ChooserKey::WordAtCaret:
        answer.proceed = dispatch_.RunChooserForWord(&main_, word, LineFlags(commandMode), answer.text);
        break;
      case environment::ChooserKey::LineWord: {
        // Enter on a lone word asks only for that word's own inputs: a word
        // with nothing to ask (home, or a procedure without inputs) runs as
        // it was typed instead of opening the command list, which F9 gives.
        ChooserFlags flags = LineFlags(commandMode);
        flags.allowCommandList = false;
        answer.proceed = dispatch_.RunChooserForWord(&main_, word, flags, answer.text);
        break;
      }
      case environment::ChooserKey::ByName:
        answer.proceed = dispatch_.ChooserPopupMenu(&main_, answer.text, false);
        break;
    }
    return answer;
  });
  main_.SetEditorChooserEntry([this](platform::Window& editor, std::string_view word, bool byName) {
    return byName ? EditorChooserMenu(editor) : EditorChooser(editor, word);
  });
}

std::optional<std::string> ChooserHost::EditorChooser(platform::Window& editor, std::string_view word) {
  std::string text;
  if (!dispatch_.RunChooserForWord(&editor, word, ChooserFlags{true, false, false, true, true}, text))
    return std::nullopt;
  return text;
}

std::optional<std::string> ChooserHost::EditorChooserMenu(platform::Window& editor) {
  std::string text;
  if (!dispatch_.ChooserPopupMenu(&editor, text, true)) return std::nullopt;
  return text;
}

core::Node ChooserHost::ChooserPrimitive(core::Interp&, core::Node name) { return dispatch_.ChooserPrimitive(name); }

void ChooserHost::SetChooserButtons(core::Interp& L, std::uint8_t index, core::Node descriptions) {
  if (palette_) palette_->SetChooserButtons(L, index, descriptions);
}

core::Node ChooserHost::ChooserButtons(core::Interp& L, std::uint8_t index) {
  return palette_ ? palette_->ChooserButtons(L, index) : L.emptyList;
}

void ChooserHost::ShowChooserPalette(bool show) {
  if (palette_) palette_->ShowChooserPalette(show);
}

void ChooserHost::SetChooserPaletteGeometry(const core::WindowGeometry& geometry) {
  if (palette_) palette_->SetChooserPaletteGeometry(geometry);
}

void ChooserHost::RebuildChooserPalette() {
  if (palette_) palette_->RebuildChooserPalette();
}

core::WindowGeometry ChooserHost::ChooserPaletteGeometry() {
  return palette_ ? palette_->ChooserPaletteGeometry() : core::WindowGeometry{};
}

bool ChooserHost::ChooserPaletteShown() { return palette_ && palette_->ChooserPaletteShown(); }

}  // namespace kestrawn::choosers
