// Helpers of the canvas tests: a graphics window that records what the canvas asks of it, and pictures of pixels.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/canvas/WindowSurface.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/DeviceContext.h"

namespace kestrawn::graphics::testing {

// A window whose client area is a plain bitmap, scrolled by a fixed origin.
class FakeWindow final : public WindowSurface {
 public:
  FakeWindow(int width, int height, raster::Point scroll = {})
      : pixels(std::make_shared<raster::ColorBitmap>(*raster::ColorBitmap::Create(width, height, 0x123456))),
        dc(pixels),
        scroll(scroll) {}

  raster::DeviceContext& Dc() override { return dc; }
  raster::Point ScrollOrigin() const override { return scroll; }
  void InvalidateAndUpdate() override {
    ++invalidations;
    if (paint) paint();
  }
  void Changed(const raster::Rect& rect) override { changes.push_back(rect); }
  void CanvasSizeChanged() override { ++sizeChanges; }
  void CanvasReplaced() override { ++replacements; }

  std::shared_ptr<raster::ColorBitmap> pixels;
  raster::DeviceContext dc;
  raster::Point scroll;
  std::function<void()> paint;
  int invalidations = 0;
  int sizeChanges = 0;
  int replacements = 0;
  std::vector<raster::Rect> changes;
};

// Rows of a bitmap part as characters: '.' white, '#' black, the legend's
// character for other colours and '?' for any colour not in it.
inline std::vector<std::string> Picture(const raster::ColorBitmap& b, int left, int top, int width,
                                        int height, const std::map<raster::ColorRef, char>& legend = {}) {
  std::vector<std::string> rows;
  for (int y = top; y < top + height; ++y) {
    std::string row;
    for (int x = left; x < left + width; ++x) {
      const raster::ColorRef c = b.Pixel(x, y);
      auto it = legend.find(c);
      row += it != legend.end() ? it->second : c == raster::kWhite ? '.' : c == raster::kBlack ? '#' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace kestrawn::graphics::testing
