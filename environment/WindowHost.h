// The interpreter's host in the windowed environment: the text device is the
// command window, the line editor reads the lines, and the boxes, the run
// state, the stop request, the layouts and the placement are the main
// window's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"

namespace kestrawn::environment {

class TMainWindow;

// The windowed program has every service; the choosers, which live above
// the environment, are handed in once they exist (SetChoosers).
class WindowHost : public core::Host,
                   public core::TextDevice,
                   public core::InputDevice,
                   public core::BoxService,
                   public core::InputBoxService,
                   public core::WindowService,
                   public core::ClipboardService,
                   public core::MetricsService,
                   public core::EditorService {
 public:
  explicit WindowHost(TMainWindow& main);

  // Binds the interpreter, once it exists, to the windows: the main window
  // reaches its state, and the workspace's hooks that belong to the
  // windows (menu check marks, the accelerator variant, the line anchor,
  // the reset layout, the caption) are filled in where still empty.
  void Attach(core::Interp& L);

  // The graphics window's mouse events, once the turtle world offers them.
  struct MouseSource {
    std::function<std::optional<core::MouseEvent>()> take;
    std::function<bool()> pending;
    std::function<void()> clear;
  };
  void SetMouseSource(MouseSource source) { mouse_ = std::move(source); }

  // The choosers' service (the chooser primitive and the palette); null
  // until the program hands it in.
  void SetChoosers(core::ChooserService* choosers) { choosers_ = choosers; }

  // The modal wait of the wait primitive.
  void Wait(int milliseconds);
  // The sound devices; without them the program has no sound service.
  void SetSound(core::SoundService* sound) { sound_ = sound; }

  // ---- core::Host ----
  core::TextDevice& Text() override { return *this; }
  void Close(int exitCode) override;
  void Beep() override;
  void SetRunState(core::RunState state) override;
  void ResetBusyCursor() override;
  bool StopRequested() override;
  // The main window's modal wait.
  bool WaitMilliseconds(std::uint32_t milliseconds) override;
  void ShowFatalBox(std::string_view text, std::string_view caption) override;
  std::string ProfileString(std::string_view section, std::string_view key, std::string_view fallback) override;
  core::InputDevice* Input() override { return this; }
  core::BoxService* Boxes() override { return this; }
  core::InputBoxService* InputBoxes() override { return this; }
  core::WindowService* Windows() override { return this; }
  core::ClipboardService* Clipboard() override { return this; }
  core::MetricsService* Metrics() override { return this; }
  core::ChooserService* Choosers() override { return choosers_; }
  core::TaskWindowService* TaskWindows() override;
  core::PrintService* Printer() override;
  core::EditorService* Editor() override { return this; }
  core::SoundService* Sound() override { return sound_; }

  // ---- the command window's text device ----
  void WriteText(std::string_view text) override;
  std::optional<std::string> ReadLine() override;
  std::optional<std::string> EditLine(std::string_view prompt, bool command, bool log) override;
  std::uint8_t TextAttribute() override;
  void SetTextAttribute(std::uint8_t attribute) override;
  void ClearText() override;
  std::uint16_t TextColumns() override;
  std::uint16_t TextRows() override;
  void SetCursor(std::uint16_t column, std::uint16_t row) override;
  std::uint16_t CursorColumn() override;
  std::uint16_t CursorRow() override;

  // ---- keys and the mouse ----
  // The key queue as the interpreter's key primitives see it: mouse actions
  // in the command window belong to the line editor and are passed over.
  bool KeyPressed() override;
  std::optional<std::uint16_t> ReadKey() override;
  void ClearKeys() override;
  void ClearTypeAhead() override;
  std::optional<core::MouseEvent> TakeMouseEvent() override;
  bool MouseEventPending() override;
  void ClearMouseEvents() override;
  bool WaitForKeyOrMouse() override;

  // ---- boxes ----
  void ShowErrorDialog(std::string_view title, std::string_view message, std::string_view detail) override;
  bool AskYesNo(std::string_view text, std::string_view caption) override;

  // ---- the input box and the message box ----
  std::optional<std::string> InputBox(const core::InputBoxRequest& request) override;
  void MessageBox(const core::InputBoxRequest& request) override;

  // ---- the main window ----
  void ShowLayout(core::ScreenLayout layout) override;
  void ShowCommandWindow() override;
  void ShowButtonBar(bool show) override;
  std::int32_t ButtonBarHeight() override;
  void MaximizeMainWindow() override;
  void PlaceMainWindow(const core::WindowGeometry& geometry, std::uint8_t showCommand) override;
  core::WindowGeometry MainWindowGeometry() override;
  std::uint8_t MainWindowShowCommand() override;
  std::optional<core::ScreenPoint> GraphicsToScreen(bool corner, double x, double y) override;
  void SetMousePosition(std::int32_t x, std::int32_t y) override;

  // ---- the clipboard ----
  std::string ClipboardText() override;
  bool SetClipboardText(std::string_view text) override;
  std::optional<std::string> ClipboardData(std::string_view format) override;
  bool SetClipboardData(std::string_view format, std::string_view data) override;
  std::optional<std::vector<core::ClipboardFormat>> ClipboardFormats() override;

  // ---- the editor of edit and editfile ----
  std::optional<std::string> EditText(const core::EditRequest& request) override;

  // ---- metrics ----
  std::int32_t SystemMetric(std::uint16_t index) override;
  core::CharSize FixedFontCharSize() override;

 private:
  // Passes over the mouse entries at the front of the queue.
  void DropMouseEntries();
  bool KeyWaiting();

  TMainWindow& main_;
  core::Interp* L_ = nullptr;
  MouseSource mouse_;
  core::ChooserService* choosers_ = nullptr;
  core::SoundService* sound_ = nullptr;
  // The code word of an extended key whose 0 was handed out.
  std::optional<std::uint16_t> pendingWord_;
};

}  // namespace kestrawn::environment
