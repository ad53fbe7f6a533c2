// What the reader, printer and text-primitive tests share: an interpreter
// over a recording host, a compact picture of read lists, and helpers to
// print into the memory sink.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Interp.h"
#include "core/heap/Stacks.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/reader/Reader.h"
#include "tests/support/TextHost.h"

namespace kestrawn::test {

// A text host that also has a key queue, mouse events, a clipboard and the
// input box, all scripted by the test.
class IoHost : public TextHost,
               public core::InputDevice,
               public core::ClipboardService,
               public core::InputBoxService {
 public:
  core::InputDevice* Input() override { return this; }
  core::ClipboardService* Clipboard() override { return this; }
  core::InputBoxService* InputBoxes() override { return this; }

  bool KeyPressed() override { return !keys.empty(); }
  std::optional<std::uint16_t> ReadKey() override {
    if (keys.empty()) return std::nullopt;
    std::uint16_t k = keys.front();
    keys.pop_front();
    return k;
  }
  void ClearKeys() override { keys.clear(); }
  void ClearTypeAhead() override {}
  std::optional<core::MouseEvent> TakeMouseEvent() override {
    if (mouse.empty()) return std::nullopt;
    core::MouseEvent e = mouse.front();
    mouse.pop_front();
    return e;
  }
  bool MouseEventPending() override { return !mouse.empty(); }
  void ClearMouseEvents() override { mouse.clear(); }
  bool WaitForKeyOrMouse() override { return !keys.empty() || !mouse.empty(); }

  std::string ClipboardText() override { return clipboard; }
  bool SetClipboardText(std::string_view text) override {
    clipboard = std::string(text);
    return true;
  }
  std::optional<std::string> ClipboardData(std::string_view) override { return std::nullopt; }
  bool SetClipboardData(std::string_view, std::string_view) override { return false; }
  std::optional<std::vector<core::ClipboardFormat>> ClipboardFormats() override { return std::nullopt; }

  std::optional<std::string> EditLine(std::string_view prompt, bool command, bool log) override {
    prompts.push_back(std::string(prompt));
    return ReadLine();
  }

  void SetTextAttribute(std::uint8_t a) override { attribute = a; }
  std::uint8_t TextAttribute() override { return attribute; }
  void SetCursor(std::uint16_t column, std::uint16_t row) override {
    cursorColumn = column;
    cursorRow = row;
  }
  std::uint16_t CursorColumn() override { return cursorColumn; }
  std::uint16_t CursorRow() override { return cursorRow; }
  std::optional<std::string> InputBox(const core::InputBoxRequest& r) override {
    boxRequests.push_back(r);
    return typed;
  }
  void MessageBox(const core::InputBoxRequest& r) override { boxRequests.push_back(r); }

  std::uint8_t attribute = 0xF0;
  std::uint16_t cursorColumn = 1;
  std::uint16_t cursorRow = 1;
  std::optional<std::string> typed;
  std::vector<core::InputBoxRequest> boxRequests;
  std::deque<std::uint16_t> keys;
  std::deque<core::MouseEvent> mouse;
  std::string clipboard;
  std::deque<std::string> prompts;
};

// A turtle world of nothing but text boxes, named by the test.
class BoxWorld : public core::TurtleWorldHooks {
 public:
  bool AllLevelsUsed(core::Interp&) override { return false; }
  void OpenAskLevel(core::Interp& L) override { core::PopValue(L); }
  void PopTellLevel(core::Interp&) override {}
  void EachBegin(core::Interp&) override {}
  void EachStep(core::Interp&) override {}
  bool NoActiveTurtle(core::Interp&) override { return true; }
  void RefreshBoxesOf(core::Interp&, core::Node) override {}
  bool IsTextBox(core::Interp&, std::string_view name) override {
    return boxes.find("|" + std::string(name) + "|") != std::string::npos;
  }
  bool MakeTextBox(core::Interp& L, std::string_view name) override { return IsTextBox(L, name); }

  // Names of the turtles that are boxes, each between bars: "|b|".
  std::string boxes;
};

class IoTest : public ::testing::Test {
 protected:
  IoTest() : L(host, core::HeapConfig::FromEnvironment()) { L.eval.turtleWorld = &boxWorld; }

  // The list of a line of Logo text.
  core::Node Parse(std::string_view text) { return core::ParseTextToList(L, text); }

  // What the memory sink holds after [print] runs with [mode].
  template <class F>
  std::string InMemory(std::uint8_t mode, F&& print) {
    L.out.mode = mode;
    L.out.memory.clear();
    L.out.separator = core::Separator::None;
    print();
    std::string s = L.out.memory;
    L.out.mode = core::kSinkConsole;
    return s;
  }

  IoHost host;
  BoxWorld boxWorld;
  core::Interp L;
};

// A compact picture of a read list: words as their text, with a backslash
// before blanks, brackets and backslashes and control characters as <n>;
// lists in brackets; a layout byte n as {n} before its element.
std::string Describe(const core::Interp& L, core::Node v);

}  // namespace kestrawn::test
