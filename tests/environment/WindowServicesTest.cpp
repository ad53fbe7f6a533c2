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
#include "tests/environment/WindowScript.h"
#include "tests/window/QtTestApp.h"

namespace kestrawn::environment {
namespace {

using namespace platform;
using environment::testing::ScriptedHost;
using environment::testing::TypeText;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

class WindowServicesTest : public platform::testing::QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    SetScreenSize(1024, 768);
    fonts_ = std::make_unique<raster::FontLibrary>();
    TMainWindow::Parts parts;
    parts.fonts = fonts_.get();
    parts.placement = Rect{0, 0, 1024, 768};
    parts.makeGraphics = MakeGraphWindow;
    main = std::make_unique<TMainWindow>("Kestrawn", BlockLoadMenu("EMPTY_MENU"), std::move(parts));
    ASSERT_TRUE(main->Create());
    PumpPendingMessages();
    graphics = dynamic_cast<TGraphWindow*>(&main->Graphics());
    ASSERT_NE(graphics, nullptr);
    host = std::make_unique<ScriptedHost>(*main);
    L = std::make_unique<core::Interp>(*host, core::HeapConfig::FromEnvironment());
    windowed = InstallWindowedTurtleWorld(*L, *main, gdi, hooks);
    ASSERT_NE(windowed, nullptr);
    world = &windowed->World();
    host->Attach(*L);
    SetMessageBoxTestHook([](const MessageBoxRequest&) { return IDNO; });
  }
  void TearDown() override {
    SetMessageBoxTestHook({});
    windowed.reset();
    L.reset();
    host.reset();
    main.reset();
    SetScreenSize(0, 0);
    QueueTest::TearDown();
  }

  // Types each line at a prompt of its own, then bye, and runs the session;
  // [check] runs at the prompt after line i with its index.
  void Session(std::vector<std::string> lines, std::function<void(std::size_t)> check = {}) {
    for (std::size_t i = 0; i <= lines.size(); ++i) {
      host->steps.push_back([this, i, lines, check] {
        if (i > 0 && check) check(i - 1);
        TypeText(*main, i < lines.size() ? lines[i] + "\r" : std::string("bye\r"));
      });
    }
    ASSERT_EQ(core::RunLogo(*L, core::StartupOptions{}, hooks), 0);
    EXPECT_TRUE(host->steps.empty());
  }

  // The command window's rows, trailing blanks dropped.
  bool Shows(std::string_view text) const {
    const TextGrid& g = main->TextWindow().Grid();
    for (int r = 0; r < g.Rows(); ++r) {
      std::string s;
      for (int c = 0; c < g.Columns(); ++c) s += g.CharAt(c, r);
      if (s.substr(0, s.find_last_not_of(' ') + 1) == text) return true;
    }
    return false;
  }

  std::unique_ptr<raster::FontLibrary> fonts_;
  std::unique_ptr<TMainWindow> main;
  TGraphWindow* graphics = nullptr;
  std::unique_ptr<ScriptedHost> host;
  std::unique_ptr<core::Interp> L;
  raster::GdiObjects gdi;
  core::StartupHooks hooks;
  std::unique_ptr<WindowedTurtleWorld> windowed;
  graphics::TurtleWorld* world = nullptr;
};

TEST_F(WindowServicesTest, TheLayoutPrimitivesLayTheMainWindowOut) {
  std::vector<ScreenLayout> seen;
  Session({"gs", "ts", "ss", "showspeedbar hidespeedbar resetpalette print \"done"},
          [&](std::size_t) { seen.push_back(main->Layout()); });
  EXPECT_EQ(seen, (std::vector<ScreenLayout>{ScreenLayout::Graphic, ScreenLayout::Text, ScreenLayout::Split,
                                             ScreenLayout::Split}));
  EXPECT_TRUE(Shows("done"));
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
