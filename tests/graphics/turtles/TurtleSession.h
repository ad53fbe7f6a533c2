// An interpreter with the turtle world installed on a canvas without a
// window, for the turtle tests: Run runs one line and keeps its error,
// Session runs lines through the top-level loop as the console does, and a
// recording line sink catches the strokes the turtles draw.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Interp.h"
#include "core/data/DataDispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/eval/Evaluator.h"
#include "core/files/FilePrimitives.h"
#include "core/heap/Allocator.h"
#include "core/io/OutputSink.h"
#include "core/io/TextIo.h"
#include "core/reader/Reader.h"
#include "core/startup/TopLevel.h"
#include "core/workspace/Definitions.h"
#include "core/workspace/Workspace.h"
#include "graphics/World.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/images/Pictures.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/raster/GdiObjects.h"
#include "tests/eval/LogoSession.h"
#include "tests/support/CoreSession.h"

namespace kestrawn::graphics::testing {

// The one QGuiApplication of a test program (fonts need it), made offscreen
// on first use.
inline void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "graphics_turtles_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

// A picture of [n] images without bitmaps, each [width] x [height] with
// the hot spot (hotX, hotY): a turtle shape whose phases can be counted.
inline core::Node BlankPicture(core::Interp& L, int n, int hotX, int hotY, int width, int height) {
  // The images first: the picture that holds them must not be older.
  std::vector<core::Node> images(static_cast<std::size_t>(n), core::kNil);
  core::Rooted roots(L);
  for (core::Node& image : images) roots.Add(image);
  for (core::Node& image : images) {
    image = core::NewImage(L, 0, 0);
    WriteImageGeometry(L, image, hotX, hotY, width, height);
  }
  return NewPictureOf(L, images);
}

// Installs the core units and a turtle world with a canvas of [width] x
// [height] on [L], drawn through [gdi] and shown in [window] when there is
// one: the interpreter of a session.
inline std::unique_ptr<TurtleWorld> InstallSessionWorld(core::Interp& L, raster::GdiObjects& gdi,
                                                        core::StartupHooks& hooks, int width, int height,
                                                        WindowSurface* window = nullptr) {
  test::InstallCoreUnits(L);
  TurtleWorldConfig config;
  config.gdi = &gdi;
  config.window = window;
  config.canvasWidth = width;
  config.canvasHeight = height;
  std::unique_ptr<TurtleWorld> world = InstallTurtleWorld(L, config, hooks);
  if (world == nullptr) ADD_FAILURE() << "no turtle world";
  InitTurtleWorld(L);
  return world;
}

class RecordingSink : public TurtleLineSink {
 public:
  void DrawStroke(core::Interp&, const TurtleStroke& s) override { strokes.push_back(s); }
  std::vector<TurtleStroke> strokes;
};

class TurtleSession {
 public:
  explicit TurtleSession(int width = 640, int height = 480)
      : gui_((EnsureGuiApplication(), true)), L(host, core::HeapConfig::FromEnvironment()) {
    world = InstallSessionWorld(L, gdi, hooks, width, height);
    L.savedRootCount = L.roots.Count();
    host.interp = &L;
  }

  // One line as the top level runs it; the error it left (0 for none).
  std::uint16_t Run(std::string_view line) {
    return test::RunTopLevelLine(L, line);
  }

  // The lines through the top-level loop; the output after the greeting.
  std::string Session(const std::vector<std::string>& lines) {
    host.input = std::deque<std::string>(lines.begin(), lines.end());
    host.output.clear();
    // The world was built when the session was made.
    core::StartupHooks loop = hooks;
    loop.buildWorld = nullptr;
    core::RunLogo(L, core::StartupOptions{}, loop);
    // The greeting's three lines.
    return test::WithoutFirstLines(host.Take(), 3);
  }

  // Defines a procedure from the text of its definition list, e.g.
  // "[x] [print :x]".
  void Define(std::string_view name, std::string_view definition) {
    core::Node text = core::ParseTextToList(L, definition);
    core::Rooted roots(L, text);
    ASSERT_NE(core::Define(L, name, text), core::kNil) << "defining " << name;
  }

  std::string Output() {
    core::FlushOutput(L);
    return host.Take();
  }

  // Strokes go to [sink] from now on instead of the canvas.
  void Record(RecordingSink& sink) { World(L).engine.lines = &sink; }

  // Makes (or redefines) a turtle at a place, pen down, wrap from the
  // template (on), hidden unless [visible].
  core::Node Make(std::string_view name, long double x = 0, long double y = 0, bool visible = false) {
    TurtleDefinition d;
    d.name = std::string(name);
    d.homeX = x;
    d.homeY = y;
    d.visible = visible;
    return DefineTurtle(L, d);
  }

  TurtleRecord* T(std::string_view name) {
    core::Node t = FindTurtle(L, name);
    return t == core::kNil ? nullptr : TurtleAt(L, t);
  }

  // The names of the active turtles in order, blank-separated.
  std::string ActiveNames() {
    std::string s;
    for (core::Node t = FirstActiveTurtle(L); t != core::kNil; t = TurtleAt(L, t)->nextActive) {
      if (!s.empty()) s += ' ';
      s += TurtleName(TurtleAt(L, t));
    }
    return s;
  }

  // The names of all turtles in drawing order.
  std::string AllNames() {
    std::string s;
    for (core::Node t = L.turtleList; t != core::kNil; t = TurtleAt(L, t)->next) {
      if (!s.empty()) s += ' ';
      s += TurtleName(TurtleAt(L, t));
    }
    return s;
  }

 private:
  bool gui_;

 public:
  raster::GdiObjects gdi;
  test::SessionHost host;
  core::Interp L;
  core::StartupHooks hooks;
  std::unique_ptr<TurtleWorld> world;
};

}  // namespace kestrawn::graphics::testing
