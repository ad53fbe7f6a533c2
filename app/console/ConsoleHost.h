// The host of the console program: the command window's text device and its
// keys over standard input and output, without any window.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/Host.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::app {

// Lines and keys come from one input: a key read takes the next character
// (a byte, or the bytes of one UTF-8 character), so a piped script that asks
// for characters finds them in the text that follows the asking line. At the end of the input the first key
// read gets character 26, the end-of-file character, and the next read (a
// line or a key) finds that nothing can come, which ends the session.
//
// Ctrl+C while a line runs asks it to stop like the stop key; a Ctrl+C
// while nothing runs, or a second one before the running line saw the
// first, ends the process as the terminal's interrupt always does.
//
// The console has no windows, no clipboard, no screen metrics and none of
// the program's dialogs; its boxes are lines of text, and it cannot ask
// questions (every one is answered no).
class ConsoleHost final : public core::Host,
                          public core::TextDevice,
                          public core::InputDevice,
                          public core::BoxService {
 public:
  // [in] is a file descriptor (standard input: 0).
  ConsoleHost(int in, std::FILE* out);

  // The interpreter whose error state a stop that ends a wait sets.
  void Attach(core::Interp& L) { L_ = &L; }

  // The chooser service: the palette's buttons without a window.
  void SetChoosers(core::ChooserService* choosers) { choosers_ = choosers; }

  // The sound devices; without them the console has no sound service.
  void SetSound(core::SoundService* sound) { sound_ = sound; }

  // The next line the command line reads, before the input's: a project's
  // startup procedure. It is not echoed.
  void QueueLine(std::string line) { queued_ = std::move(line); }

  // Installs the Ctrl+C handler of the process; one console host at a time.
  static void CatchInterrupts();

  // ---- core::Host ----
  core::TextDevice& Text() override { return *this; }
  void Close(int exitCode) override { throw core::ProgramEnd{exitCode}; }
  // A terminal's beep would land in the transcript: the console is silent.
  void Beep() override {}
  void SetRunState(core::RunState state) override;
  void ResetBusyCursor() override {}
  bool StopRequested() override;
  // Sleeps; a Ctrl+C ends the wait as a stop.
  bool WaitMilliseconds(std::uint32_t milliseconds) override;
  void ShowFatalBox(std::string_view text, std::string_view caption) override;
  std::string ProfileString(std::string_view section, std::string_view key, std::string_view fallback) override;
  core::InputDevice* Input() override { return this; }
  core::BoxService* Boxes() override { return this; }
  core::InputBoxService* InputBoxes() override { return nullptr; }
  core::WindowService* Windows() override { return nullptr; }
  core::ClipboardService* Clipboard() override { return nullptr; }
  core::MetricsService* Metrics() override { return nullptr; }
  core::ChooserService* Choosers() override { return choosers_; }
  core::TaskWindowService* TaskWindows() override { return nullptr; }
  core::PrintService* Printer() override { return nullptr; }
  core::EditorService* Editor() override { return nullptr; }
  core::SoundService* Sound() override { return sound_; }

  // ---- the text device: standard output has no grid, no colours and no
  // cursor of its own ----
  void WriteText(std::string_view text) override;
  std::optional<std::string> ReadLine() override;
  std::optional<std::string> EditLine(std::string_view prompt, bool command, bool log) override;
  std::uint8_t TextAttribute() override { return attribute_; }
  void SetTextAttribute(std::uint8_t attribute) override { attribute_ = attribute; }
  void ClearText() override {}
  std::uint16_t TextColumns() override { return 80; }
  std::uint16_t TextRows() override { return 25; }
  void SetCursor(std::uint16_t, std::uint16_t) override {}
  std::uint16_t CursorColumn() override { return 1; }
  std::uint16_t CursorRow() override { return 1; }

  // ---- keys: the bytes of the input; there is no mouse ----
  bool KeyPressed() override;
  std::optional<std::uint16_t> ReadKey() override;
  // What follows on the input is the rest of the session, not keys typed
  // ahead: nothing is dropped.
  void ClearKeys() override {}
  void ClearTypeAhead() override {}
  std::optional<core::MouseEvent> TakeMouseEvent() override { return std::nullopt; }
  bool MouseEventPending() override { return false; }
  void ClearMouseEvents() override {}
  bool WaitForKeyOrMouse() override;

  // ---- boxes, as lines of text ----
  void ShowErrorDialog(std::string_view title, std::string_view message, std::string_view detail) override;
  bool AskYesNo(std::string_view, std::string_view) override { return false; }

 private:
  core::ChooserService* choosers_ = nullptr;
  enum class Fill { Byte, End, Empty, Interrupted };
  // Makes a byte of the input available in the buffer: waiting for one with
  // [wait], else only taking what is there already.
  Fill FillBuffer(bool wait);
  // A Ctrl+C that ended a wait stops the run: error 25.
  void StopWait();
  // The next character of the buffer as a key.
  std::uint8_t TakeCharacter();

  int in_;
  std::FILE* out_;
  bool interactive_;
  core::Interp* L_ = nullptr;
  core::SoundService* sound_ = nullptr;
  std::uint8_t attribute_ = 0xF0;
  std::vector<char> buffer_;
  std::optional<std::string> queued_;
  std::size_t position_ = 0;
  bool ended_ = false;
  bool endMarkGiven_ = false;
};

}  // namespace kestrawn::app
