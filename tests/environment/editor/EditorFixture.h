// An editor window on Qt's offscreen platform, filled as its owner fills
// it, with the errors it reports kept, and pixel reading by text cell.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <initializer_list>
#include <memory>
#include <utility>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "environment/editor/EditorWindow.h"
#include "platform/raster/FontLibrary.h"
#include "platform/system/MessageQueue.h"
#include "platform/system/SystemMetrics.h"
#include "tests/window/QtTestApp.h"

namespace kestrawn::environment::testing {

class EditorFixture : public platform::testing::QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    platform::SetScreenSize(1024, 768);
    fonts_ = std::make_unique<raster::FontLibrary>();
  }
  void TearDown() override {
    editor.reset();
    platform::PumpPendingMessages();
    platform::SetScreenSize(0, 0);
    QueueTest::TearDown();
  }

  EditorOptions Options() {
    EditorOptions o;
    o.fonts = fonts_.get();
    o.isPrimitive = [](std::string_view w) { return w == "forward" || w == "fd" || w == "rt" || w == "repeat"; };
    o.reportError = [this](TEditorWindow&, int n) { errors.push_back(n); };
    return o;
  }

  // An editor of [rect] (screen coordinates) holding [text], created, shown
  // with the focus and painted.
  TEditorWindow& Open(std::string_view text, EditorOptions options, platform::Rect rect = {100, 100, 500, 400}) {
    editor = std::make_unique<TEditorWindow>(nullptr, "edit", rect, 0, std::move(options));
    EXPECT_TRUE(editor->Create());
    Fill(text);
    editor->SetFocus();
    editor->Send(platform::WM_SETFOCUS);
    platform::PumpPendingMessages();
    return *editor;
  }
  TEditorWindow& Open(std::string_view text) { return Open(text, Options()); }

  void Fill(std::string_view text) {
    editor->ClearText();
    editor->AppendText(text);
    editor->EnsureFinalLineBreak();
    editor->ResetCaret();
    editor->ClearModified();
    platform::PumpPendingMessages();
  }

  std::string Text() { return editor->WholeText(); }

  // Keys and characters as the window receives them.
  void Key(std::uint16_t virtualKey, bool shift = false, bool ctrl = false) {
    platform::LParam l = 1;
    if (shift) l |= platform::kKeyShiftDown;
    if (ctrl) l |= platform::kKeyCtrlDown;
    editor->Send(platform::WM_KEYDOWN, virtualKey, l);
  }
  void Keys(std::initializer_list<std::uint16_t> keys) {
    for (std::uint16_t k : keys) Key(k);
  }
  void Type(std::string_view text) {
    for (char c : text) editor->Send(platform::WM_CHAR, static_cast<std::uint8_t>(c), 1);
  }
  // The caret to a row and column (by store position).
  void PutCaret(int row, int col) {
    const int pos = editor->LineStartPos(row) + 1 + col;
    editor->SelectRange(pos, pos);
  }
  std::pair<int, int> Caret() const { return {editor->CaretRow(), editor->CaretCol()}; }

  // Mouse messages at the top-left corner of a text cell, nudged inside it.
  platform::LParam CellPoint(int row, int col) {
    const platform::Point p = editor->PointOf(row, col);
    return platform::PointLParam(p.x + 1, p.y + 1);
  }
  void Press(int row, int col, platform::WParam keys = 0) {
    editor->Send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON | keys, CellPoint(row, col));
  }
  void DoubleClick(int row, int col) {
    Press(row, col);
    Release(row, col);
    editor->Send(platform::WM_LBUTTONDBLCLK, platform::MK_LBUTTON, CellPoint(row, col));
  }
  void MoveTo(int row, int col, platform::WParam keys = 0) {
    editor->Send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON | keys, CellPoint(row, col));
  }
  void Release(int row, int col) { editor->Send(platform::WM_LBUTTONUP, 0, CellPoint(row, col)); }
  std::string Selected() {
    if (!editor->HasSelection()) return {};
    const EditorSelection& s = editor->Selection();
    const int from = editor->LineStartPos(s.startRow) + s.startCol;
    const int to = editor->LineStartPos(s.endRow) + s.endCol;
    return editor->CopyRange(from, to);
  }

  // The colours of the pixels of a text cell on the screen.
  std::set<platform::ColorRef> CellColors(int row, int column) {
    std::set<platform::ColorRef> colors;
    const platform::Point p = editor->PointOf(row, column);
    for (int y = p.y; y < p.y + editor->LineHeight(); ++y) {
      for (int x = p.x; x < p.x + editor->CharWidth(); ++x) colors.insert(editor->Backing().Pixel(x, y));
    }
    return colors;
  }
  bool CellHas(int row, int column, platform::ColorRef color) { return CellColors(row, column).contains(color); }

  std::unique_ptr<TEditorWindow> editor;
  std::vector<int> errors;

 private:
  std::unique_ptr<raster::FontLibrary> fonts_;
};

}  // namespace kestrawn::environment::testing
