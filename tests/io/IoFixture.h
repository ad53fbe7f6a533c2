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

// A text host that also has a key queue, mouse events, a clipboard and
// text boxes, all scripted by the test.
class IoHost : public TextHost {
 public:
  bool KeyPressed() override { return !keys.empty(); }
  std::optional<std::uint16_t> ReadKey() override {
    if (keys.empty()) return std::nullopt;
    std::uint16_t k = keys.front();
    keys.pop_front();
    return k;
  }
  void ClearKeys() override { keys.clear(); }
  std::optional<MouseEvent> TakeMouseEvent() override {
    if (mouse.empty()) return std::nullopt;
    MouseEvent e = mouse.front();
    mouse.pop_front();
    return e;
  }
  bool MouseEventPending() override { return !mouse.empty(); }
  void ClearMouseEvents() override { mouse.clear(); }
  bool WaitForKeyOrMouse() override { return !keys.empty() || !mouse.empty(); }
  std::string ClipboardText() override { return clipboard; }
  void SetClipboardText(std::string_view text) override { clipboard = std::string(text); }
  bool IsTextBox(std::string_view name) override {
    return boxes.find("|" + std::string(name) + "|") != std::string::npos;
  }
  bool MakeTextBox(std::string_view name) override { return IsTextBox(name); }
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
  std::optional<std::string> InputBox(const InputBoxRequest& r) override {
    boxRequests.push_back(r);
    return typed;
  }
  void MessageBox(const InputBoxRequest& r) override { boxRequests.push_back(r); }

  std::uint8_t attribute = 0xF0;
  std::uint16_t cursorColumn = 1;
  std::uint16_t cursorRow = 1;
  std::optional<std::string> typed;
  std::vector<InputBoxRequest> boxRequests;
  std::deque<std::uint16_t> keys;
  std::deque<MouseEvent> mouse;
  std::string clipboard;
  // Names of the turtles that are boxes, each between bars: "|b|".
  std::string boxes;
  std::deque<std::string> prompts;
};

class IoTest : public ::testing::Test {
 protected:
  IoTest() : L(host, core::HeapConfig::FromEnvironment()) {}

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
  core::Interp L;
};

// A compact picture of a read list: words as their text, with a backslash
// before blanks, brackets and backslashes and control characters as <n>;
// lists in brackets; a layout byte n as {n} before its element.
std::string Describe(const core::Interp& L, core::Node v);

}  // namespace kestrawn::test
