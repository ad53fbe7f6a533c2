// An editor window on Qt's offscreen platform, filled as its owner fills
// it, with the errors it reports kept, and pixel reading by text cell.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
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
