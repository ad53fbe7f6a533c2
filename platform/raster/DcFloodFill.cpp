// Flood fills in border and surface mode, by scanline with an unbounded work list.
#include <vector>

#include "platform/raster/DeviceContext.h"
#include "platform/raster/detail/DeviceContextSpans.h"

namespace kestrawn::raster {

bool DeviceContext::FloodFill(int x, int y, ColorRef border) {
  return ExtFloodFill(x, y, border, FloodFillType::Border);
}

// The area is found on the pixels as they were before the fill: a visited
// map records every pixel taken, so the brush may paint any colour (even the
// border colour, or a hatch that leaves gaps in the surface colour) without
// the fill running on or stopping short. The work list grows as needed.
bool DeviceContext::ExtFloodFill(int x, int y, ColorRef color, FloodFillType type) {
  if (!Visible(x, y)) return false;
  const std::uint32_t target = DeviceValue(color);
  const bool surfaceMode = type == FloodFillType::Surface;
  auto belongs = [&](std::uint32_t v) { return surfaceMode ? v == target : v != target; };
  if (!belongs(Read(x, y))) return false;

  const Size size = SurfaceSize();
  std::vector<std::uint8_t> visited(std::size_t(size.cx) * size.cy, 0);
  auto taken = [&](int px, int py) { return visited[std::size_t(py) * size.cx + px] != 0; };
  auto open = [&](int px, int py) {
    return Visible(px, py) && !taken(px, py) && belongs(Read(px, py));
  };

  struct Seed {
    int x, y;
  };
  std::vector<Seed> work{{x, y}};
  const Brush brush = brush_;
  while (!work.empty()) {
    const Seed s = work.back();
    work.pop_back();
    if (!open(s.x, s.y)) continue;
    int left = s.x, right = s.x;
    while (open(left - 1, s.y)) --left;
    while (open(right + 1, s.y)) ++right;
    for (int px = left; px <= right; ++px) visited[std::size_t(s.y) * size.cx + px] = 1;
    FillSpanWithBrush(s.y, left, right + 1, brush);
    for (int ny : {s.y - 1, s.y + 1}) {
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        if (o && !inRun) work.push_back({px, ny});
        inRun = o;
      }
    }
  }
  return true;
}

}  // namespace kestrawn::raster
