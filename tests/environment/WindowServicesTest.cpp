// What the windowed host gives the interpreter's primitives, on Qt's
// offscreen platform with the real main window and graphics window: the
// layouts and the bar, the clipboard's formats, the fixed font's cell, the
// screen points of the graphics window and the mouse pointer.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <string_view>

#include "core/Interp.h"
#include "core/startup/TopLevel.h"
#include "environment/GraphicsWindow.h"
#include "environment/MainWindow.h"
#include "graphics/World.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/GdiObjects.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Menu.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "tests/environment/OffscreenProgram.h"
#include "tests/environment/WindowScript.h"
#include "tests/window/QtTestApp.h"

namespace kestrawn::environment {
namespace {

using namespace platform;
using environment::testing::ScriptedHost;
using environment::testing::TypeText;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

class WindowServicesTest : public testing::OffscreenProgram<> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    platform::SetMessageBoxTestHook([](const MessageBoxRequest&) { return IDNO; });
  }
};

TEST_F(WindowServicesTest, TheLayoutPrimitivesLayTheMainWindowOut) {
  std::vector<ScreenLayout> seen;
  Session({"gs", "ts", "ss", "showspeedbar hidespeedbar resetpalette print \"done"},
          [&](std::size_t) { seen.push_back(main->Layout()); });
  EXPECT_EQ(seen, (std::vector<ScreenLayout>{ScreenLayout::Graphic, ScreenLayout::Text, ScreenLayout::Split,
                                             ScreenLayout::Split}));
  EXPECT_TRUE(Shows("done"));
}

// The bar's height is what the layout and systemmetrics see.
TEST_F(WindowServicesTest, TheSpeedbarPrimitivesHideAndShowTheButtonBar) {
  std::vector<std::int32_t> heights;
  Session({"hidespeedbar print systemmetrics \"cyspeedbar", "showspeedbar print systemmetrics \"cyspeedbar"},
          [&](std::size_t) { heights.push_back(main->ButtonBarHeight()); });
  EXPECT_EQ(heights, (std::vector<std::int32_t>{0, 40}));
  EXPECT_TRUE(Shows("0"));
  EXPECT_TRUE(Shows("40"));
}

TEST_F(WindowServicesTest, TheClipboardPrimitiveListsTheFormatsOnTheClipboard) {
  Session({"show clipboard", "show clipboard", "show clipboard"}, [&](std::size_t i) {
    if (i == 0) ASSERT_TRUE(platform::SetClipboardText("a text"));
    if (i == 1) ASSERT_TRUE(SetClipboardData(RegisterClipboardFormat("LOGOPROJECT"), {1, 2, 3}));
  });
  EXPECT_TRUE(Shows("[1]"));
  EXPECT_TRUE(Shows("[LOGOPROJECT]"));
}

TEST_F(WindowServicesTest, TheFontMetricsAreTheCellOfTheFixedFont) {
  // The command window draws with the same font: its cell is the size of
  // every character there.
  const int width = main->TextWindow().CharWidth();
  const int height = fonts_->Stock(raster::StockFont::SystemFixed).Metrics().height;
  ASSERT_GT(width, 1);
  ASSERT_GT(height, 1);
  Session({"show list systemmetrics \"cxfont systemmetrics \"cyfont"});
  EXPECT_TRUE(Shows("[" + std::to_string(width) + " " + std::to_string(height) + "]"));
}

TEST_F(WindowServicesTest, ScreenPointsOfTheGraphicsWindowAndTheMousePointer) {
  Session({"show .windowspos []", "show .windowspos [10 20]", ".setmousepos [300 200]"});
  const Point corner = graphics->ClientToScreen({0, 0});
  const Point point = graphics->ClientToScreen({world->geometry.originX + 10, world->geometry.originY - 20});
  EXPECT_TRUE(Shows("[" + std::to_string(corner.x) + " " + std::to_string(corner.y) + "]"));
  EXPECT_TRUE(Shows("[" + std::to_string(point.x) + " " + std::to_string(point.y) + "]"));
  EXPECT_EQ(GetCursorPos(), (Point{300, 200}));
}

}  // namespace
}  // namespace kestrawn::environment
