// The graphics window with the turtle world behind it, in the real main
// window on Qt's offscreen platform: a line typed into the command window
// draws on the window's surface, a repaint from the canvas shows the same
// pixels, and the menu's clear empties it.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "core/Interp.h"
#include "core/reader/Reader.h"
#include "core/startup/TopLevel.h"
#include "core/workspace/Definitions.h"
#include "environment/BackingBitmap.h"
#include "environment/GraphicsWindow.h"
#include "environment/MainWindow.h"
#include "graphics/World.h"
#include "platform/raster/Cursor.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/GdiObjects.h"
#include "platform/raster/StandardColors.h"
#include "platform/system/Menu.h"
#include "platform/window/Dialog.h"
#include "platform/window/MessageBox.h"
#include "tests/environment/OffscreenProgram.h"
#include "tests/environment/WindowScript.h"
#include "tests/window/QtTestApp.h"

namespace kestrawn::environment {
namespace {

using namespace platform;
using environment::testing::ScriptedHost;
using environment::testing::TypeText;

[[maybe_unused]] const bool qtApp = platform::testing::UseQtApp<QApplication>;

constexpr ColorRef kBlack = Rgb(0, 0, 0);
constexpr ColorRef kWhite = Rgb(255, 255, 255);

class GraphicsWindowTest : public testing::OffscreenProgram<> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    // Nothing in these workspaces needs saving at the close.
    SetMessageBoxTestHook([](const MessageBoxRequest&) { return IDNO; });
  }

  // The turtle origin in window pixels (the view is not scrolled).
  Point Origin() const { return {world->geometry.originX, world->geometry.originY}; }
  ColorRef Shown(int x, int y) { return graphics->Backing().Pixel(x, y); }

  // The column above the origin as the window shows it: a line of [length]
  // up from the origin, both ends painted (a thin turtle line paints its
  // last pixel too), and paper beyond and beside it.
  void ExpectVerticalLine(int length, const char* when) {
    SCOPED_TRACE(when);
    const Point o = Origin();
    ASSERT_TRUE(graphics->ClientRect().Contains(Point{o.x + 1, o.y - length - 1}) &&
                graphics->ClientRect().Contains(Point{o.x - 1, o.y}));
    for (int k = 0; k <= length; ++k) {
      ASSERT_EQ(Shown(o.x, o.y - k), kBlack) << "row " << o.y - k;
      ASSERT_EQ(Shown(o.x - 1, o.y - k), kWhite) << "row " << o.y - k;
      ASSERT_EQ(Shown(o.x + 1, o.y - k), kWhite) << "row " << o.y - k;
    }
    EXPECT_EQ(Shown(o.x, o.y - length - 1), kWhite);
    EXPECT_EQ(Shown(o.x, o.y + 1), kWhite);
  }
};

TEST_F(GraphicsWindowTest, ATypedLineDrawsOnTheWindowAndARepaintShowsTheSame) {
  host->steps.push_back([&] {
    const Point o = Origin();
    for (int k = 0; k <= 101; ++k) ASSERT_EQ(Shown(o.x, o.y - k), kWhite) << "row " << o.y - k;
    TypeText(*main, "fd 100\r");
  });
  host->steps.push_back([&] {
    ExpectVerticalLine(100, "as drawn");
    // The device context's bitmap and the shown image agree.
    raster::ColorBitmap shown = *graphics->DcBitmap();
    CopySurfaceToBitmap(graphics->Backing(), graphics->ClientRect(), shown);
    EXPECT_TRUE(shown == *graphics->DcBitmap());
    // Painted again from the canvas, the window shows the same pixels.
    graphics->Backing().Fill(graphics->ClientRect(), Rgb(255, 0, 0));
    graphics->Invalidate();
    graphics->Update();
    ExpectVerticalLine(100, "after a repaint");
    TypeText(*main, "bye\r");
  });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(host->steps.empty());
}

TEST_F(GraphicsWindowTest, TheClearCommandEmptiesTheWindow) {
  host->steps.push_back([&] { TypeText(*main, "fd 50\r"); });
  host->steps.push_back([&] {
    ExpectVerticalLine(50, "drawn");
    main->Send(WM_COMMAND, cmClearGraphics);
    PumpPendingMessages();
    const Point o = Origin();
    for (int k = 0; k <= 51; ++k) ASSERT_EQ(Shown(o.x, o.y - k), kWhite) << "row " << o.y - k;
    TypeText(*main, "bye\r");
  });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(host->steps.empty());
}

TEST_F(GraphicsWindowTest, AWindowThatOutlivesItsWorldPaintsWhite) {
  host->steps.push_back([&] { TypeText(*main, "fd 50\r"); });
  host->steps.push_back([&] {
    ExpectVerticalLine(50, "drawn");
    // The world goes first, as at the program's end; the window stays.
    windowed.reset();
    world = nullptr;
    EXPECT_EQ(graphics->Interpreter(), nullptr);
    PumpPendingMessages();
    EXPECT_EQ(graphics->Backing().Pixel(10, 10), kWhite);
    TypeText(*main, "bye\r");
  });
  EXPECT_EQ(RunLoop(), 0);
}

}  // namespace
}  // namespace kestrawn::environment

namespace kestrawn::environment {
namespace {

// A fill, and a polygon drawn on the canvas only (the option "polygon"),
// reach the window through the repaint the primitives ask for.
TEST_F(GraphicsWindowTest, FillsAndCanvasPolygonsReachTheWindow) {
  host->steps.push_back([&] { TypeText(*main, "ht setfc 4 fill\r"); });
  host->steps.push_back([&] {
    const Point o = Origin();
    const ColorRef red = Shown(o.x, o.y);
    EXPECT_NE(red, kWhite);
    EXPECT_EQ(Shown(1, 1), red);
    EXPECT_EQ(Shown(o.x + 100, o.y + 50), red);
    TypeText(*main, "cs setlogo [polygon 1] setpc 1 setfc 2 polygon [4 [20 90]]\r");
  });
  host->steps.push_back([&] {
    const Point o = Origin();
    EXPECT_NE(Shown(o.x + 10, o.y - 10), kWhite) << "inside the square";
    EXPECT_NE(Shown(o.x, o.y - 10), Shown(o.x + 10, o.y - 10)) << "its outline in the pen colour";
    EXPECT_NE(Shown(o.x, o.y - 10), kWhite);
    EXPECT_EQ(Shown(o.x - 5, o.y - 10), kWhite);
    EXPECT_EQ(Shown(o.x + 25, o.y - 10), kWhite);
    TypeText(*main, "bye\r");
  });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(host->steps.empty());
}

// setts sets the command window's rows in the split layout, and getts
// answers the rows that fit its height (the split layout's frame may add a
// part of a row).
TEST_F(GraphicsWindowTest, SettAndGettsAreTheCommandWindowsRows) {
  int five = 0;
  host->steps.push_back([&] { TypeText(*main, "ss setts 5\r"); });
  host->steps.push_back([&] {
    ASSERT_TRUE(world->textRows);
    five = world->textRows(*L);
    EXPECT_NEAR(five, 5, 1);
    TypeText(*main, "setts 12\r");
  });
  host->steps.push_back([&] {
    EXPECT_NEAR(world->textRows(*L), 12, 1);
    EXPECT_GT(world->textRows(*L), five);
    TypeText(*main, "bye\r");
  });
  EXPECT_EQ(RunLoop(), 0);
  EXPECT_TRUE(host->steps.empty());
}

// mousestate reads the pointer over the graphics window now, in canvas
// pixels, and the buttons held.
TEST_F(GraphicsWindowTest, TheMouseNowIsThePointerOverTheWindow) {
  ASSERT_TRUE(world->mouseNow);
  const Point o = Origin();
  SetCursorPos(graphics->ClientToScreen(Point{o.x + 10, o.y - 20}));
  int buttons = -1, keys = -1, x = 0, y = 0;
  ASSERT_TRUE(world->mouseNow(*L, buttons, keys, x, y));
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(keys, 0);
  EXPECT_EQ(x, o.x + 10);
  EXPECT_EQ(y, o.y - 20);
}

// setbackground's third mode paints the main window where the graphics
// window leaves it uncovered, and [] takes that background away again.
TEST_F(GraphicsWindowTest, TheMainWindowsOwnBackgroundShowsAroundASmallCanvas) {
  // The typing cannot make parentheses: two procedures give the mode.
  for (auto [name, text] : {std::pair{"red", "[] [(setbackground 4 2)]"}, std::pair{"none", "[] [(setbackground [] 2)]"}}) {
    core::Node definition = core::ParseTextToList(*L, text);
    core::Rooted roots(*L, definition);
    core::Node record = core::Define(*L, name, definition);
    ASSERT_NE(record, core::kNil);
    // Nothing to save at the close.
    core::At<core::WordRecord>(*L, record)->change = 0;
  }
  // The close question (the settings changed) is answered No.
  auto before = SetDialogTestHook([](Dialog& d) { d.PressButton(IDNO); });
  Session({"setgs [100 80] ss", "red", "none"}, [&](std::size_t i) {
    main->Update();
    // The main window's corner lies outside the centred graphics window.
    const ColorRef corner = main->Backing().Pixel(1, main->ClientRect().bottom - 2);
    if (i == 0) EXPECT_FALSE(main->MainBackground().has_value());
    if (i == 1) {
      ASSERT_TRUE(main->MainBackground().has_value());
      EXPECT_EQ(corner, raster::kStandardColors[4]);
    }
    if (i == 2) {
      EXPECT_FALSE(main->MainBackground().has_value());
      EXPECT_NE(corner, raster::kStandardColors[4]);
    }
  });
  SetDialogTestHook(before);
}

// The two options of setgs lay the graphics window out: scroll bars over a
// canvas larger than the window only when allowed, and the window centred
// in its area or at its corner.
TEST_F(GraphicsWindowTest, TheGraphicsSizeOptionsLayTheWindowOut) {
  auto before = SetDialogTestHook([](Dialog& d) { d.PressButton(IDNO); });
  int cornerLeft = 0;
  Session({"setgs [1500 2000 1 1]", "setgs [1500 2000 1 0]", "setgs [200 200 0 0]", "setgs [200 200 1 0]"},
          [&](std::size_t i) {
            const int verticalRange = graphics->GetScrollRange(ScrollBar::Vertical).second;
            if (i == 0) EXPECT_GT(verticalRange, 0) << "scroll bars allowed";
            if (i == 1) EXPECT_EQ(verticalRange, 0) << "scroll bars not allowed";
            if (i == 2) cornerLeft = graphics->WindowRect().left;
            if (i == 3) EXPECT_GT(graphics->WindowRect().left, cornerLeft + 100) << "centred";
          });
  SetDialogTestHook(before);
}

// The default canvas fills the graphics area under the button bar, and the
// default size takes the bar's height back while the bar is hidden.
TEST_F(GraphicsWindowTest, TheDefaultGraphicsSizeLeavesRoomForTheButtonBar) {
  const int underMenu = GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYMENU) - GetSystemMetrics(SM_CYCAPTION);
  ASSERT_EQ(main->ButtonBarHeight(), 40);
  EXPECT_EQ(world->canvas.Height(), underMenu - 40) << "at start-up";
  auto before = SetDialogTestHook([](Dialog& d) { d.PressButton(IDNO); });
  Session({"hidespeedbar setgs []", "showspeedbar setgs []"}, [&](std::size_t i) {
    EXPECT_EQ(world->canvas.Height(), i == 0 ? underMenu : underMenu - 40);
    EXPECT_EQ(world->canvas.Width(), GetSystemMetrics(SM_CXSCREEN));
  });
  SetDialogTestHook(before);
}

// draw starts afresh under the program's own icon, whatever icon a project
// gave the main window.
TEST_F(GraphicsWindowTest, DrawGivesTheMainWindowTheProgramsIconBack) {
  std::optional<raster::IconImage> icon =
      raster::IconImage::FromPlanes(*raster::MonoBitmap::Create(32, 32), *raster::ColorBitmap::Create(32, 32, kWhite));
  ASSERT_TRUE(icon.has_value());
  main->SetIcon(icon);
  Session({"draw"}, [&](std::size_t) { EXPECT_FALSE(main->Icon().has_value()); });
}

}  // namespace
}  // namespace kestrawn::environment
