// The windowed program assembled for a test on Qt's offscreen platform: the
// real main window with its graphics window on a 1024 by 768 screen, a
// scripted host, the interpreter and the windowed turtle world. Tests derive
// from it; [HostT] lets a test keep what the interpreter prints.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Interp.h"
#include "core/data/DataDispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/eval/Run.h"
#include "core/files/FilePrimitives.h"
#include "core/io/OutputSink.h"
#include "core/io/TextIo.h"
#include "core/reader/Reader.h"
#include "core/workspace/Workspace.h"
#include "graphics/turtles/TurtleWorld.h"
#include "core/startup/TopLevel.h"
#include "environment/GraphicsWindow.h"
#include "environment/MainWindow.h"
#include "graphics/World.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/GdiObjects.h"
#include "platform/system/Menu.h"
#include "platform/window/MessageBox.h"
#include "tests/environment/WindowScript.h"
#include "tests/window/QtTestApp.h"

namespace kestrawn::environment::testing {

// The host, keeping what the interpreter prints.
class PrintingHost : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  void WriteText(std::string_view text) override {
    written += text;
    ScriptedHost::WriteText(text);
  }
  std::string written;
};

template <class HostT = ScriptedHost>
class OffscreenProgram : public platform::testing::QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    platform::SetScreenSize(1024, 768);
    fonts_ = std::make_unique<raster::FontLibrary>();
    TMainWindow::Parts parts;
    parts.fonts = fonts_.get();
    parts.placement = platform::Rect{0, 0, 1024, 768};
    parts.makeGraphics = MakeGraphWindow;
    main = std::make_unique<TMainWindow>("Kestrawn", platform::BlockLoadMenu("EMPTY_MENU"),
                                         std::move(parts));
    ASSERT_TRUE(main->Create());
    platform::PumpPendingMessages();
    graphics = dynamic_cast<TGraphWindow*>(&main->Graphics());
    ASSERT_NE(graphics, nullptr);
    host = std::make_unique<HostT>(*main);
    L = std::make_unique<core::Interp>(*host, core::HeapConfig::FromEnvironment());
    windowed = InstallWindowedTurtleWorld(*L, *main, gdi, hooks);
    ASSERT_NE(windowed, nullptr);
    world = &windowed->World();
    host->Attach(*L);
  }
  void TearDown() override {
    platform::SetMessageBoxTestHook({});
    windowed.reset();
    L.reset();
    host.reset();
    main.reset();
    platform::SetScreenSize(0, 0);
    QueueTest::TearDown();
  }

  // Enters the primitives as the start-up does, with [directory] as the
  // start-up directory, and builds the turtle world; what exists then stays
  // rooted for the whole test.
  void EnterPrimitives(const std::string& directory = "") {
    core::LoadEnglishNames(*L);
    core::RegisterTextIo(*L);
    core::RegisterWorkspace(*L);
    core::RegisterDataUnit(*L);
    core::InitFiles(*L, directory);
    graphics::InitTurtleWorld(*L);
  }

  // Runs a line as the top level does (then, with [pumpAfterRun], lets the
  // messages it posted through); answers the error code it left.
  std::uint16_t Run(std::string_view line) {
    core::ClearErrorState(*L);
    core::Node list = core::ParseTextToList(*L, line);
    core::Rooted roots(*L, list);
    core::RunInstructionList(*L, core::kRunTopLevel, list);
    core::FlushOutput(*L);
    if (pumpAfterRun) platform::PumpPendingMessages();
    return L->errors.code;
  }
  bool pumpAfterRun = false;

  // Runs the top level until bye, as the program does.
  int RunLoop() { return core::RunLogo(*L, core::StartupOptions{}, hooks); }

  // Types each line at a prompt of its own, then bye, and runs the session;
  // [check] runs at the prompt after line i with its index.
  void Session(std::vector<std::string> lines, std::function<void(std::size_t)> check = {}) {
    for (std::size_t i = 0; i <= lines.size(); ++i) {
      host->steps.push_back([this, i, lines, check] {
        if (i > 0 && check) check(i - 1);
        TypeText(*main, i < lines.size() ? lines[i] + "\r" : std::string("bye\r"));
      });
    }
    ASSERT_EQ(RunLoop(), 0);
    EXPECT_TRUE(host->steps.empty());
  }

  // Whether a row of the command window reads [text], trailing blanks dropped.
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
  std::unique_ptr<HostT> host;
  std::unique_ptr<core::Interp> L;
  raster::GdiObjects gdi;
  core::StartupHooks hooks;
  std::unique_ptr<WindowedTurtleWorld> windowed;
  graphics::TurtleWorld* world = nullptr;
};

}  // namespace kestrawn::environment::testing
