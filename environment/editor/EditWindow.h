// The editor windows of edit and editfile, and the entry points through
// which the rest of the environment reaches them.
//
// EditTextModally opens a window on a text and waits, letting every message
// through, until the user closes it; then it hands back the text when the
// user changed it. The other windows stay usable meanwhile, so the main
// window's edit commands reach the editor through ActiveEditorCommand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "environment/editor/EditorWindow.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::environment {

class TMainWindow;

// The window of edit and editfile: the plain editor with a menu bar of its
// commands. Closing it keeps its text for the one who opened it.
class TEditWindow : public TEditorWindow {
 public:
  struct Outcome {
    bool closed = false;
    std::optional<std::string> text;  // the text when it was changed
  };

  TEditWindow(platform::Window* owner, std::string title, platform::Rect rect, EditorOptions options,
              std::shared_ptr<Outcome> outcome);
  ~TEditWindow() override;
  void SetupWindow() override;
  bool CanClose() override;

 private:
  std::unique_ptr<platform::Menu> menu_;
  std::shared_ptr<Outcome> outcome_;
};

// Opens an edit window owned by [main] on [text] and waits until the user
// closes it (or the program ends). Answers the text as the user left it, or
// nullopt when it was not changed.
std::optional<std::string> EditTextModally(TMainWindow& main, std::string title, std::string_view text,
                                           EditorOptions options);

// The editors' error box for error [number] (46, 47) over [editor], with
// [L]'s message and detail, leaving the error state of a program that may
// be running as it is.
void ShowEditorErrorBox(core::Interp& L, TEditorWindow& editor, int number);

// Runs an editor command (cmEditCut .. cmEditFindNext, cmEditHighlight,
// cmEditIndent) in the active editor; false when there is no active editor.
bool ActiveEditorCommand(std::uint16_t command);
// Whether that command can act in the active editor now (for menu states);
// false without an active editor.
bool ActiveEditorCommandEnabled(std::uint16_t command);

}  // namespace kestrawn::environment
