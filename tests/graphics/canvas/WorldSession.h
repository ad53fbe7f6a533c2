// An interpreter with the turtle world on a small canvas, optionally shown through a recording window, and tiny turtle images.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/Interp.h"
#include "core/heap/Allocator.h"
#include "core/io/OutputSink.h"
#include "core/reader/Reader.h"
#include "core/startup/TopLevel.h"
#include "graphics/World.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/raster/GdiObjects.h"
#include "tests/eval/LogoSession.h"
#include "tests/graphics/turtles/TurtleSession.h"
#include "tests/graphics/canvas/CanvasTestSupport.h"
#include "tests/raster/RasterTestSupport.h"
#include "tests/support/CoreSession.h"

namespace kestrawn::graphics::testing {

class WorldSession {
 public:
  // A canvas of [width] x [height]; with [windowed] a window of the same
  // size shows it unscrolled.
  WorldSession(int width, int height, bool windowed)
      : gui_((raster::testing::EnsureGuiApplication(), true)), L(host, core::HeapConfig::FromEnvironment()) {
    if (windowed) window = std::make_unique<FakeWindow>(width, height);
    world = InstallSessionWorld(L, gdi, hooks, width, height, window.get());
    L.savedRootCount = L.roots.Count();
    host.interp = &L;
  }

  std::uint16_t Run(std::string_view line) {
    return test::RunTopLevelLine(L, line);
  }

  // The lines through the top-level loop as the console runs them; the
  // output after the greeting.
  std::string Session(const std::vector<std::string>& lines, const std::string& defaultDir = "") {
    host.input = std::deque<std::string>(lines.begin(), lines.end());
    host.output.clear();
    core::StartupOptions options;
    options.defaultDir = defaultDir;
    core::RunLogo(L, options, hooks);
    return test::WithoutFirstLines(host.Take(), 3);
  }

  // A picture of one image: [rows] give the pixels ('.' white, '#' black,
  // 'r' red, 'b' blue, ' ' transparent, which makes a mask), hot spot as given.
  core::Node Picture1(const std::vector<std::string>& rows, int hotX, int hotY) {
    const int h = int(rows.size());
    const int w = int(rows[0].size());
    raster::ColorBitmap color = *raster::ColorBitmap::Create(w, h);
    raster::MonoBitmap mask = *raster::MonoBitmap::Create(w, h);
    bool masked = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const char c = rows[std::size_t(y)][std::size_t(x)];
        color.SetPixel(x, y, c == '.' ? raster::kWhite : c == 'r' ? kRed : c == 'b' ? kBlue : raster::kBlack);
        if (c == ' ') {
          color.SetPixel(x, y, raster::kBlack);
          mask.SetBit(x, y, true);
          masked = true;
        }
      }
    }
    const raster::BitmapHandle bitmap = gdi.Adopt(color);
    const raster::MaskHandle maskHandle = masked ? gdi.Adopt(mask) : raster::MaskHandle{};
    core::Node image = core::NewImage(L, bitmap.id, maskHandle.id);
    core::Rooted roots(L, image);
    WriteImageGeometry(L, image, hotX, hotY, w, h);
    core::Node picture = core::NewWord(L, core::kPicture + 1, 4);
    core::At<core::WordNode>(L, picture)->length = 4;
    std::memcpy(core::At<core::WordNode>(L, picture)->Data(), &image, 4);
    return picture;
  }

  TurtleRecord* T(std::string_view name) {
    core::Node t = FindTurtle(L, name);
    return t == core::kNil ? nullptr : TurtleAt(L, t);
  }

  // Makes (or redefines) a hidden turtle at (x, y).
  core::Node Make(std::string_view name, long double x, long double y) {
    TurtleDefinition d;
    d.name = std::string(name);
    d.homeX = x;
    d.homeY = y;
    d.visible = false;
    return DefineTurtle(L, d);
  }

  const raster::ColorBitmap& CanvasPixels() { return *world->canvas.Dc().ColorSurface(); }

  static constexpr raster::ColorRef kRed = 0x0000FF;
  static constexpr raster::ColorRef kBlue = 0xFF0000;

 private:
  bool gui_;

 public:
  raster::GdiObjects gdi;
  test::SessionHost host;
  std::unique_ptr<FakeWindow> window;
  core::Interp L;
  core::StartupHooks hooks;
  std::unique_ptr<TurtleWorld> world;
};

}  // namespace kestrawn::graphics::testing
