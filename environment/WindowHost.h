// The interpreter's host in the windowed environment: the text device is the
// command window, the line editor reads the lines, and the boxes, the run
// state, the stop request and the placement are the main window's.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Host.h"

namespace kestrawn::environment {

class TMainWindow;

class WindowHost : public core::Host {
 public:
  explicit WindowHost(TMainWindow& main);

  // Binds the interpreter, once it exists, to the windows: the main window
  // reaches its state, and the workspace's hooks that belong to the
  // windows (menu check marks, the accelerator variant, the line anchor,
  // the reset layout, the caption) are filled in where still empty.
  void Attach(core::Interp& L);

  // The graphics window's mouse events, once the turtle world offers them.
  struct MouseSource {
    std::function<std::optional<MouseEvent>()> take;
    std::function<bool()> pending;
    std::function<void()> clear;
  };
  void SetMouseSource(MouseSource source) { mouse_ = std::move(source); }

  // The modal wait of the wait primitive.
  void Wait(int milliseconds);

  void WriteText(std::string_view text) override;
  std::optional<std::string> ReadLine() override;
  std::optional<std::string> EditLine(std::string_view prompt, bool command, bool log) override;
  std::uint8_t TextAttribute() override;
  void SetTextAttribute(std::uint8_t attribute) override;
  void Close(int exitCode) override;
  void Beep() override;
  void SetRunState(core::RunState state) override;
  void ResetBusyCursor() override;
  bool StopRequested() override;
  void ShowErrorDialog(std::string_view title, std::string_view message, std::string_view detail) override;
  void ShowCommandWindow() override;
  void ClearTypeAhead() override;
  bool AskYesNo(std::string_view text, std::string_view caption) override;
  std::optional<std::string> InputBox(const InputBoxRequest& request) override;
  void MessageBox(const InputBoxRequest& request) override;
  void ShowFatalBox(std::string_view text, std::string_view caption) override;
  std::string ProfileString(std::string_view section, std::string_view key, std::string_view fallback) override;

  // The key queue as the interpreter's key primitives see it: mouse actions
  // in the command window belong to the line editor and are passed over.
  bool KeyPressed() override;
  std::optional<std::uint16_t> ReadKey() override;
  void ClearKeys() override;
  std::optional<MouseEvent> TakeMouseEvent() override;
  bool MouseEventPending() override;
  void ClearMouseEvents() override;
  bool WaitForKeyOrMouse() override;

  void ClearText() override;
  std::uint16_t TextColumns() override;
  std::uint16_t TextRows() override;
  void SetCursor(std::uint16_t column, std::uint16_t row) override;
  std::uint16_t CursorColumn() override;
  std::uint16_t CursorRow() override;
  std::string ClipboardText() override;
  void SetClipboardText(std::string_view text) override;
  std::optional<std::string> ClipboardData(std::string_view format) override;

  void MaximizeMainWindow() override;
  void PlaceMainWindow(const WindowGeometry& geometry, std::uint8_t showCommand) override;
  WindowGeometry MainWindowGeometry() override;
  std::uint8_t MainWindowShowCommand() override;
  std::int32_t SystemMetric(std::uint16_t index) override;

 private:
  // Passes over the mouse entries at the front of the queue.
  void DropMouseEntries();
  bool KeyWaiting();

  TMainWindow& main_;
  core::Interp* L_ = nullptr;
  MouseSource mouse_;
  // The code word of an extended key whose 0 was handed out.
  std::optional<std::uint16_t> pendingWord_;
};

}  // namespace kestrawn::environment
