// Lines and polylines: one-pixel lines with dash styles, and wide round-ended pens.
#include "platform/raster/DeviceContext.h"
#include "platform/raster/detail/DeviceContextSpans.h"
#include "platform/raster/detail/LineRaster.h"

namespace kestrawn::raster {

// A one-pixel line with the pen's style: "on" pixels in the pen colour, "off"
// pixels in the background colour when the background mode is opaque and
// left alone when it is transparent; both through the raster operation. The
// dash pattern goes on from [styleOffset], which ends advanced by the line's
// length.
void DeviceContext::DrawThinLine(Point from, Point to, int& styleOffset) {
  from = ClampPoint(from);
  to = ClampPoint(to);
  const std::span<const std::uint8_t> runs = PenDashRuns(pen_.EffectiveStyle());
  int period = 0;
  for (std::uint8_t r : runs) period += r;
  const std::uint32_t penValue = DeviceValue(pen_.color);
  const std::uint32_t gapValue = DeviceValue(bkColor_);
  const bool drawGaps = bkMode_ == BkMode::Opaque;
  const int start = styleOffset;
  detail::ForEachLinePixel(from, to, GetClipBox(), [&](int x, int y, int step) {
    if (period == 0) {
      Plot(x, y, penValue);
      return;
    }
    int pos = (start + step) % period;
    bool on = true;
    for (std::uint8_t r : runs) {
      if (pos < r) break;
      pos -= r;
      on = !on;
    }
    if (on)
      Plot(x, y, penValue);
    else if (drawGaps)
      Plot(x, y, gapValue);
  });
  const long long length = std::max(std::llabs(static_cast<long long>(to.x) - from.x),
                                    std::llabs(static_cast<long long>(to.y) - from.y));
  if (period > 0) styleOffset = static_cast<int>((start + length) % period);
}

// Every covered pixel is written once, so an XOR path drawn twice vanishes
// even where its segments overlap.
void DeviceContext::DrawWidePath(std::span<const Point> points, bool closed) {
  std::vector<Point> clamped(points.begin(), points.end());
  for (Point& p : clamped) p = ClampPoint(p);
  const Rect box = GetClipBox();
  const auto rows = detail::WidePathRuns(clamped, closed, pen_.EffectiveWidth(), box);
  const std::uint32_t value = DeviceValue(pen_.color);
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const detail::Run& run : rows[i])
      FillSpanWithValue(box.top + static_cast<int>(i), run.x0, run.x1, value);
}

bool DeviceContext::LineTo(int x, int y) {
  const Point from = cp_;
  cp_ = {x, y};
  if (!HasSurface() || pen_.IsNull()) return true;
  if (pen_.EffectiveWidth() > 1) {
    const Point path[2] = {from, cp_};
    DrawWidePath(path, false);
  } else {
    DrawThinLine(from, cp_, styleOffset_);
  }
  return true;
}

bool DeviceContext::Polyline(std::span<const Point> points) {
  if (points.size() < 2) return false;
  if (!HasSurface() || pen_.IsNull()) return true;
  if (pen_.EffectiveWidth() > 1) {
    DrawWidePath(points, false);
    return true;
  }
  int style = 0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) DrawThinLine(points[i], points[i + 1], style);
  return true;
}

}  // namespace kestrawn::raster
