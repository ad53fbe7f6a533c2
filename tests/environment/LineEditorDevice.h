// A line-editor device for tests: the screen is a real character grid, the
// keys come from a list, and the main window's entries are recorded.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "environment/LineEditor.h"
#include "environment/TextGrid.h"

namespace kestrawn::environment::testing {

// Reads drain a key queue the test fills beforehand, output lands on the grid, and side effects
// are counted or stored for comparison. An empty queue answers nullopt, which lets a test stop the
// editor in mid-line and inspect the grid.
class FakeLineDevice : public LineEditorDevice {
 public:
  FakeLineDevice(int columns, int rows) : grid(columns, rows) {}

  std::optional<std::uint16_t> ReadKey() override {
    if (keys.empty()) return std::nullopt;
    std::uint16_t w = keys.front();
    keys.pop_front();
    return w;
  }
  void Write(std::string_view text) override { grid.Write(text); }
  void GotoXY(int column, int row) override { grid.GotoXY(column, row); }
  int WhereX() const override { return grid.WhereX(); }
  int WhereY() const override { return grid.WhereY(); }
  int Columns() const override { return grid.Columns(); }
  int Rows() const override { return grid.Rows(); }
  void Highlight(bool on) override { grid.SetHighlighting(on); }
  std::string ClipboardText() override { return clipboard; }
  void SetClipboardText(std::string_view text) override { clipboard = std::string(text); }
  void Beep() override { ++beeps; }
  // The call is recorded before it is answered, so refused calls show up in chooserCalls too. With
  // no chooser set, LineWord is accepted without text and other keys are refused.
  ChooserAnswer RunChooser(ChooserKey key, std::string_view word, bool) override {
    chooserCalls.emplace_back(key, std::string(word));
    if (chooser) return chooser(key, word);
    return {key == ChooserKey::LineWord, {}};
  }
  void ShowHelpForWord(std::string_view word) override { help.emplace_back(word); }
  void CloseMainWindow() override { ++closes; }
  void LineEntered(std::string_view line, bool log) override {
    entered.emplace_back(line);
    if (log) logged.emplace_back(line);
  }

  // Input helpers.
  void Type(std::string_view text) {
    // The cast to an unsigned byte queues \xA0 as 160; a signed char would widen to 0xFFA0.
    for (char c : text) keys.push_back(static_cast<std::uint8_t>(c));
  }
  void Enter() { keys.push_back(13); }
  void Code(std::uint8_t code) { keys.push_back(code); }
  // The leading 0 marks the next value as a key code, not a character. Shift adds 256 to the code.
  void Key(std::uint16_t code, bool shift = false) {
    keys.push_back(0);
    keys.push_back(static_cast<std::uint16_t>(code + (shift ? 256 : 0)));
  }
  // Four values in a fixed order; row and column count from 1, unlike the argument of Row().
  void Mouse(std::uint16_t code, int row, int column) {
    keys.push_back(0);
    keys.push_back(code);
    keys.push_back(static_cast<std::uint16_t>(row));
    keys.push_back(static_cast<std::uint16_t>(column));
  }

  // The text of a grid row, trailing blanks dropped.
  std::string Row(int row) const {
    std::string s;
    for (int c = 0; c < grid.Columns(); ++c) s += grid.CharAt(c, row);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }

  TextGrid grid;
  std::deque<std::uint16_t> keys;
  std::string clipboard;
  int beeps = 0;
  int closes = 0;
  std::vector<std::string> entered;
  std::vector<std::string> logged;
  std::vector<std::string> help;
  std::vector<std::pair<ChooserKey, std::string>> chooserCalls;
  std::function<ChooserAnswer(ChooserKey, std::string_view)> chooser;
};

}  // namespace kestrawn::environment::testing
