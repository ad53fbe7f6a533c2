// A host for tests: records what the interpreter writes and feeds it lines.
#pragma once

#include <cstdio>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Host.h"

namespace kestrawn::test {

// A text device and boxes that record; every other service is missing, and
// a test host that needs one adds it (and its accessor).
class TextHost : public core::Host, public core::TextDevice, public core::BoxService {
 public:
  TextHost() = default;
  explicit TextHost(std::deque<std::string> lines) : input(std::move(lines)) {}

  // ---- core::Host ----
  core::TextDevice& Text() override { return *this; }
  // Throws, so control never returns to the caller; whoever runs the interpreter has to catch
  // ProgramEnd to get the exit code.
  void Close(int exitCode) override { throw core::ProgramEnd{exitCode}; }
  void Beep() override {}
  void SetRunState(core::RunState) override {}
  void ResetBusyCursor() override {}
  bool StopRequested() override { return false; }
  // Time does not pass: the waits are recorded.
  bool WaitMilliseconds(std::uint32_t milliseconds) override {
    // True means the wait ran its full length; a derived host returns false, with the error set,
    // to play a stop.
    waits.push_back(milliseconds);
    return true;
  }
  void ShowFatalBox(std::string_view text, std::string_view caption) override {
    // Death tests match this on standard error.
    std::fprintf(stderr, "FATAL BOX: %.*s\n", static_cast<int>(text.size()), text.data());
  }
  std::string ProfileString(std::string_view section, std::string_view key,
                            std::string_view fallback) override {
    // Every key yields its fallback, so no settings on the machine can change a test's result.
    return std::string(fallback);
  }
  // A null accessor means the service is missing. A derived host overrides the accessor along with
  // the service, as RecordingHost does with Sound.
  core::InputDevice* Input() override { return nullptr; }
  core::BoxService* Boxes() override { return this; }
  core::InputBoxService* InputBoxes() override { return nullptr; }
  core::WindowService* Windows() override { return nullptr; }
  core::ClipboardService* Clipboard() override { return nullptr; }
  core::MetricsService* Metrics() override { return nullptr; }
  core::ChooserService* Choosers() override { return nullptr; }
  core::TaskWindowService* TaskWindows() override { return nullptr; }
  core::PrintService* Printer() override { return nullptr; }
  core::EditorService* Editor() override { return nullptr; }
  core::SoundService* Sound() override { return nullptr; }

  // ---- core::TextDevice ----
  void WriteText(std::string_view text) override {
    // Carriage returns are dropped, so expected texts need only "\n".
    for (char c : text)
      if (c != '\r') output += c;
  }
  std::optional<std::string> ReadLine() override {
    // An empty queue is the end of input, which differs from an empty line: that one comes back as
    // an empty string.
    if (input.empty()) return std::nullopt;
    std::string line = input.front();
    input.pop_front();
    return line;
  }
  std::optional<std::string> EditLine(std::string_view prompt, bool, bool) override {
    // The prompt lands in the output, so tests comparing whole output must expect it or override
    // this method.
    WriteText(prompt);
    return ReadLine();
  }
  std::uint8_t TextAttribute() override { return 0xF0; }
  // The setters do nothing, so the attribute, size and cursor read the same however much text was
  // written.
  void SetTextAttribute(std::uint8_t) override {}
  void ClearText() override {}
  std::uint16_t TextColumns() override { return 80; }
  std::uint16_t TextRows() override { return 25; }
  void SetCursor(std::uint16_t, std::uint16_t) override {}
  std::uint16_t CursorColumn() override { return 1; }
  std::uint16_t CursorRow() override { return 1; }

  // ---- core::BoxService ----
  void ShowErrorDialog(std::string_view title, std::string_view message, std::string_view detail) override {
    // One line for each dialog, its parts split by "|". Take does not clear these, so they add up
    // over the host's life.
    dialogs += std::string(title) + "|" + std::string(message) + "|" + std::string(detail) + "\n";
  }
  bool AskYesNo(std::string_view, std::string_view) override { return false; }

  // Output since the last call.
  std::string Take() {
    std::string s;
    // Swapping with an empty string hands over the text and clears the record in one step.
    s.swap(output);
    return s;
  }

  std::string output;
  std::string dialogs;
  // Lines are taken from the front; a test may refill the queue between runs.
  std::deque<std::string> input;
  std::vector<std::uint32_t> waits;
};

}  // namespace kestrawn::test
