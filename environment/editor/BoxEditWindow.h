// The popup box editor: a small editor laid over a box on the graphics
// window, holding the box's text; closing it reads the text back by the
// box's mode and sets the box's variable. While it is open the program's
// other windows are disabled and messages are pumped until it closes.
#pragma once

#include <memory>
#include <string>

#include "core/heap/NodeLayout.h"
#include "environment/editor/EditorWindow.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::environment {

class TMainWindow;
class TGraphWindow;

// The most characters a box's editor takes: a longer text is not opened,
// so that no value is ever stored cut short.
inline constexpr std::size_t kBoxEditorMaxText = 9999;
// The notice shown instead, and its caption.
inline constexpr std::uint16_t kTextBoxTooLong = 451;
inline constexpr std::uint16_t kTextLoadingCaption = 450;

class TBoxEditWindow : public TEditorWindow {
 public:
  // What the wait loop and the caller read: whether the window is still
  // open, and whether the variable was set.
  struct Session {
    bool running = true;
    bool changed = false;
  };

  TBoxEditWindow(platform::Window* owner, core::Interp& L, std::string name, platform::Rect rect, int mode,
                 int skipLines, std::string text, EditorOptions options, std::shared_ptr<Session> session);
  ~TBoxEditWindow() override;

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override;
  bool CanClose() override;
  void ApplyText() override { Apply(); }
  // The error box, but not while the text is being loaded.
  void ReportEditorError(int errorNumber) override;
  // Reads the text back and sets the variable; false (the editor stays
  // open) when the text does not read as a value.
  bool Apply();
  bool LoadedOK() const { return loadedOK_; }
  // The "BOXEDIT" table: the box editor's keys are its own.
  const platform::AcceleratorTable* KeyTable() const override;

 protected:
  platform::LResult OnChar(platform::Message& m);
  platform::LResult OnSysCommand(platform::Message& m);
  platform::LResult OnCommand(platform::Message& m);
  platform::LResult OnOtherButtonDown(platform::Message& m);
  platform::LResult OnClose(platform::Message& m);

 private:
  core::Interp& L_;
  std::string boxName_;
  std::string text_;
  bool loadedOK_ = false;
  bool loading_ = false;
  bool cancelled_ = false;
  std::shared_ptr<Session> session_;
};

// Opens the editor over [box] (a box whose BoxEditRequest allowed it) and
// waits until it closes; answers whether the box's variable was set.
bool EditBoxObject(TMainWindow& main, TGraphWindow& graphics, core::Interp& L, core::Node box,
                   EditorOptions options);

}  // namespace kestrawn::environment
