// The turtle engine: geometry, motion with wrap and window, and turtle images.
#include "graphics/turtles/TurtleEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/values/Numbers.h"
#include "graphics/World.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

namespace {

// The wrap area of a turtle: the bounds its position stays within while its
// wrap bit is on.
struct WrapArea {
  long double xLow, xHigh, yLow, yHigh;
  long double XSpan() const { return xHigh - xLow; }
  long double YSpan() const { return yHigh - yLow; }
};

// During motion a window's area reaches one unit beyond its right edge and
// one below its bottom edge; when refitting it reaches two below.
WrapArea WrapAreaOf(core::Interp& L, const TurtleRecord* t, bool refitting) {
  if (t->windowKind == kNoWindow) {
    const TurtleEngineState& e = EngineOf(L);
    return {e.worldXMin, e.worldXMax, e.worldYMin, e.worldYMax};
  }
  const TurtleWindowRect& w = t->windowRect;
  return {static_cast<long double>(w.x1), static_cast<long double>(w.x2) + 1,
          static_cast<long double>(w.y2) - (refitting ? 2 : 1), static_cast<long double>(w.y1)};
}

// Stores a six-byte real; a value beyond their range is a floating-point
// fault.
void StoreReal6(core::Interp& L, Real6& field, long double v) {
  if (!ToReal6(v, field)) core::FloatingPointFault(L);
}

// Where a wrapped target comes to lie on one axis: moved by whole spans
// until it lies within [low, high], as the pieces of a wrapped move move it.
long double WrapCoordinate(long double v, long double low, long double high) {
  const long double span = high - low;
  if (span <= 0) return v > high || v < low ? low : v;
  if (v > high) {
    const long double r = std::fmod(v - high, span);
    return r == 0 ? high : high + r - span;
  }
  if (v < low) {
    const long double r = std::fmod(low - v, span);
    return r == 0 ? low : low - r + span;
  }
  return v;
}

// An estimate of the pieces a wrapped move from (cx, cy) to (tx, ty) makes.
long double WrapPieceEstimate(const WrapArea& a, long double cx, long double cy, long double tx,
                              long double ty) {
  auto crossings = [](long double from, long double to, long double span) -> long double {
    const long double d = std::fabs(to - from);
    if (d == 0) return 0;
    if (span <= 0) return std::numeric_limits<long double>::infinity();
    return d / span;
  };
  return crossings(cx, tx, a.XSpan()) + crossings(cy, ty, a.YSpan()) + 1;
}

// Liang-Barsky: cuts the segment to the box; false when nothing of it lies
// inside.
bool ClipSegment(long double& x1, long double& y1, long double& x2, long double& y2, long double left,
                 long double top, long double right, long double bottom) {
  long double t0 = 0, t1 = 1;
  const long double dx = x2 - x1, dy = y2 - y1;
  auto edge = [&](long double p, long double q) {
    if (p == 0) return q >= 0;
    const long double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r;
    }
    return true;
  };
  if (!edge(-dx, x1 - left) || !edge(dx, right - x1) || !edge(-dy, y1 - top) || !edge(dy, bottom - y1))
    return false;
  const long double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

// Pixels within this distance of zero reach the raster as they are; the
// raster walks only the visible part of a line.
constexpr long double kDirectPixelLimit = 8388608;  // 2^23

// Draws the stroke between two turtle points with the turtle's pen.
void StrokeBetween(core::Interp& L, const TurtleRecord* t, long double xa, long double ya, long double xb,
                   long double yb) {
  const GraphGeometry& g = World(L).geometry;
  long double px1 = PixelColumn(L, xa), py1 = PixelRow(L, ya);
  long double px2 = PixelColumn(L, xb), py2 = PixelRow(L, yb);
  TurtleStroke s;
  s.color = StrokeColor(L, t);
  s.width = t->penWidth;
  s.pattern = t->patterns & 0x0F;
  s.xorMix = t->penState == kPenReverse;
  s.endPixel = s.width == 1 || (px1 == px2 && py1 == py2);
  if (t->windowKind == kWindowRegion) s.region = raster::RegionHandle{t->windowRegion};
  auto far = [](long double v) { return std::fabs(v) > kDirectPixelLimit; };
  if (far(px1) || far(py1) || far(px2) || far(py2)) {
    // Far away ends are cut off in real coordinates first, with a margin
    // wider than any pen so that the visible part is drawn as it would be.
    const long double m = static_cast<long double>(s.width) + 2;
    if (!ClipSegment(px1, py1, px2, py2, g.left - m, g.top - m, g.right + m, g.bottom + m)) return;
    px1 = RoundHalfEven(px1);
    py1 = RoundHalfEven(py1);
    px2 = RoundHalfEven(px2);
    py2 = RoundHalfEven(py2);
  }
  s.x1 = static_cast<int>(px1);
  s.y1 = static_cast<int>(py1);
  s.x2 = static_cast<int>(px2);
  s.y2 = static_cast<int>(py2);
  DrawTurtleLine(L, s);
}

// Builds the clip region of a turtle's window (kWindowRect to
// kWindowRegion). [turtle] is a rooted variable of the caller: making the
// region may collect.
void BuildWindowRegion(core::Interp& L, core::Node& turtle) {
  TurtleWorld& W = World(L);
  TurtleWindowRect w = TurtleAt(L, turtle)->windowRect;
  const GraphGeometry& g = W.geometry;
  raster::RegionHandle h =
      W.guarded.GuardedCreateRectRgn(w.x1 + g.originX, g.originY - w.y1, w.x2 + g.originX + 1, g.originY - w.y2 + 1);
  TurtleRecord* t = TurtleAt(L, turtle);
  t->windowRegion = h.id;
  t->windowKind = h ? kWindowRegion : kWindowRect;
}

// The stroke pieces of a wrapped move: see MoveAndDraw. [turtle] is a rooted
// variable of the caller: drawing may collect.
void WrappedMove(core::Interp& L, core::Node& turtle, long double tx, long double ty) {
  TurtleRecord* t = TurtleAt(L, turtle);
  const WrapArea a = WrapAreaOf(L, t, false);
  long double cx = Get(t->x), cy = Get(t->y);
  if (a.XSpan() <= 0) tx = WrapCoordinate(tx, a.xLow, a.xHigh);
  if (a.YSpan() <= 0) ty = WrapCoordinate(ty, a.yLow, a.yHigh);
  if (WrapPieceEstimate(a, cx, cy, tx, ty) > kMaxWrapPieces) {
    if (t->penState != kPenUp) {
      core::SetError(L, core::kErrFloatingPoint);
      return;
    }
    StoreReal6(L, t->x, WrapCoordinate(tx, a.xLow, a.xHigh));
    StoreReal6(L, t->y, WrapCoordinate(ty, a.yLow, a.yHigh));
    return;
  }
  for (;;) {
    t = TurtleAt(L, turtle);
    cx = Get(t->x);
    cy = Get(t->y);
    const long double dx = tx - cx, dy = ty - cy;
    int sx = tx > a.xHigh ? 2 : tx < a.xLow ? 1 : 0;
    int sy = ty > a.yHigh ? 2 : ty < a.yLow ? 1 : 0;
    long double ex = tx, ey = ty;
    const bool last = sx == 0 && sy == 0;
    // A point already outside the area on an axis it does not move along
    // has no crossing on that axis: the piece ends where it starts.
    auto crossY = [&] {
      ey = sy == 1 ? a.yLow : a.yHigh;
      ex = dy != 0 ? cx + (ey - cy) * dx / dy : cx;
      if (dy == 0) ey = cy;
    };
    auto crossX = [&] {
      ex = sx == 1 ? a.xLow : a.xHigh;
      ey = dx != 0 ? cy + (ex - cx) * dy / dx : cy;
      if (dx == 0) ex = cx;
    };
    if (!last) {
      if (sx == 0) {
        crossY();
      } else if (sy == 0) {
        crossX();
      } else {
        crossY();
        if (ex > a.xHigh || ex < a.xLow) {
          crossX();
          sy = 0;
        } else {
          sx = 0;
        }
      }
    }
    if (t->penState != kPenUp) {
      StrokeBetween(L, t, cx, cy, ex, ey);
      t = TurtleAt(L, turtle);
    }
    if (sx != 0) {
      const long double shift = sx == 1 ? a.XSpan() : -a.XSpan();
      ex += shift;
      tx += shift;
    }
    if (sy != 0) {
      const long double shift = sy == 1 ? a.YSpan() : -a.YSpan();
      ey += shift;
      ty += shift;
    }
    StoreReal6(L, t->x, ex);
    StoreReal6(L, t->y, ey);
    if (last) return;
    if (L.host.StopRequested()) core::SetError(L, core::kErrStopped);
    if (L.errors.code != 0) return;
  }
}

}  // namespace

raster::Point TurtlePixel(core::Interp& L, const TurtleRecord* t) {
  auto held = [](long double v) { return static_cast<int>(std::clamp<long double>(v, -1e9L, 1e9L)); };
  return raster::Point{held(PixelColumn(L, Get(t->x))), held(PixelRow(L, Get(t->y)))};
}

std::optional<raster::Region> TurtleWindowClip(core::Interp& L, const TurtleRecord* t) {
  if (t->windowKind == kNoWindow) return std::nullopt;
  const GraphGeometry& g = World(L).geometry;
  const TurtleWindowRect& w = t->windowRect;
  return raster::Region::FromRect(w.x1 + g.originX, g.originY - w.y1, w.x2 + g.originX + 1, g.originY - w.y2 + 1);
}

long double PixelColumn(core::Interp& L, long double x) {
  return World(L).geometry.originX + RoundHalfEven(x);
}

long double PixelRow(core::Interp& L, long double y) { return World(L).geometry.originY - RoundHalfEven(y); }

void SetGraphWindowGeometry(core::Interp& L) {
  TurtleWorld& W = World(L);
  GraphGeometry& g = W.geometry;
  g.left = 0;
  g.top = 0;
  g.right = W.canvas.Width() - 1;
  g.bottom = W.canvas.Height() - 1;
  g.originX = (g.left + g.right) / 2;
  g.originY = (g.top + g.bottom) / 2;
}

void WorldTransform(core::Interp& L) {
  TurtleWorld& W = World(L);
  const GraphGeometry& g = W.geometry;
  TurtleEngineState& e = EngineOf(L);
  e.worldXMin = g.left - g.originX;
  e.worldXMax = g.right - g.originX;
  e.worldYMin = g.originY - g.bottom;
  e.worldYMax = g.originY - g.top;
  e.worldXSpan = e.worldXMax - e.worldXMin;
  e.worldYSpan = e.worldYMax - e.worldYMin;
  for (core::Node n = L.turtleList; n != core::kNil; n = TurtleAt(L, n)->next) {
    TurtleRecord* t = TurtleAt(L, n);
    if (t->windowKind != kWindowRegion) continue;
    W.gdi.Delete(raster::RegionHandle{t->windowRegion});
    t->windowRegion = 0;
    t->windowKind = kWindowRect;
  }
}

void MarkGeometryChanged(core::Interp& L) { EngineOf(L).geometryChanged = true; }

void ApplyGeometryChange(core::Interp& L) {
  TurtleEngineState& e = EngineOf(L);
  if (!e.geometryChanged) return;
  e.geometryChanged = false;
  SetGraphWindowGeometry(L);
  WorldTransform(L);
  core::Node n = L.turtleList;
  core::Rooted roots(L, n);
  for (; n != core::kNil; n = TurtleAt(L, n)->next) RefitTurtle(L, n);
  RedrawAll(L);
}

std::uint32_t ColorValueOf(std::uint8_t index, const std::uint8_t rgb[3]) {
  if (index == kRgbColorIndex) return raster::Rgb(rgb[0], rgb[1], rgb[2]);
  return 0x01000000u + index;
}

raster::ColorRef StrokeColor(core::Interp& L, const TurtleRecord* t) {
  if (t->penState == kPenErase) {
    const std::uint32_t bg = World(L).canvas.GetBackground();
    if ((bg & 0x0F000000) == 0x01000000) return raster::StandardColor(static_cast<int>(bg & 15));
    return raster::RgbPart(bg);
  }
  if (t->penColorIndex == kRgbColorIndex) return raster::Rgb(t->penRgb[0], t->penRgb[1], t->penRgb[2]);
  return raster::StandardColor(t->penColorIndex);
}

void DrawTurtleLine(core::Interp& L, const TurtleStroke& stroke) {
  TurtleEngineState& e = EngineOf(L);
  if (e.lines != nullptr) {
    e.lines->DrawStroke(L, stroke);
    return;
  }
  TurtleWorld& W = World(L);
  Canvas& c = W.canvas;
  c.SelectPenColor(stroke.color);
  c.SelectPenWidth(stroke.width);
  c.SelectPenStyle(stroke.pattern);
  if (stroke.xorMix) c.SetXorMix();
  else c.SetCopyMix();
  if (stroke.region) {
    std::shared_ptr<raster::Region> region = W.gdi.Get(stroke.region);
    c.DrawLineClipped(stroke.x1, stroke.y1, stroke.x2, stroke.y2, stroke.endPixel, region.get());
  } else {
    c.DrawLine(stroke.x1, stroke.y1, stroke.x2, stroke.y2, stroke.endPixel);
  }
}

void MoveAndDraw(core::Interp& L, core::Node turtle, long double newX, long double newY) {
  core::Rooted roots(L, turtle);
  TurtleRecord* t = TurtleAt(L, turtle);
  if (t->windowKind == kWindowRect) {
    BuildWindowRegion(L, turtle);
    t = TurtleAt(L, turtle);
  } else if (t->windowKind == kNoWindow) {
    t->windowRegion = 0;
  }
  if ((t->turtleFlags & kFlagWrap) == 0) {
    if (t->penState != kPenUp) {
      StrokeBetween(L, t, Get(t->x), Get(t->y), newX, newY);
      t = TurtleAt(L, turtle);
    }
    StoreReal6(L, t->x, newX);
    StoreReal6(L, t->y, newY);
    return;
  }
  WrappedMove(L, turtle, newX, newY);
}

void RefitTurtle(core::Interp& L, core::Node turtle) {
  TurtleRecord* t = TurtleAt(L, turtle);
  if ((t->turtleFlags & kFlagWrap) == 0) return;
  // Walking the wrap loop from the start point without drawing ends where
  // reducing each axis by whole spans ends, so the reduction is done at once.
  const WrapArea a = WrapAreaOf(L, t, true);
  StoreReal6(L, t->x, WrapCoordinate(Get(t->x), a.xLow, a.xHigh));
  StoreReal6(L, t->y, WrapCoordinate(Get(t->y), a.yLow, a.yHigh));
}

long double ReduceHeading(long double heading) {
  long double h = std::fmod(heading, 360.0L);
  if (h < 0) h += 360;
  if (!RoundToReal6(h) || h >= 360) h = 0;
  return h;
}

long double NormalizeHeading(TurtleRecord* t) {
  const long double h = ReduceHeading(Get(t->heading));
  ToReal6(h, t->heading);
  return h;
}

void DrawTurtleImage(core::Interp& L, core::Node turtle) {
  TurtleRecord* t = TurtleAt(L, turtle);
  const int n = PhaseCount(L, t->shape);
  if (n == 0) {
    t->phase = 0;
    return;
  }
  if (t->phaseMode != 0) {
    if (t->phase == 0) t->phase = static_cast<std::uint8_t>(n);
    else if (t->phase > n) t->phase = static_cast<std::uint8_t>((t->phase - 1) % n + 1);
  } else if (n == 1) {
    t->phase = 1;
  } else {
    const long double h = NormalizeHeading(t);
    long p = std::lrint(h / 360 * n + 0.00001L) + 1;
    if (p > n) p -= n;
    t->phase = static_cast<std::uint8_t>(p);
  }
  const ImageView image = ReadImage(L, PhaseImage(L, t->shape, t->phase));
  const GraphGeometry& g = World(L).geometry;
  // In 64 bits and clamped into the record's 16-bit fields: an image far off
  // the canvas stays off it.
  auto clamp16 = [](long double v) {
    return static_cast<std::int16_t>(std::clamp<long double>(v, -32768, 32767));
  };
  const long double left = g.originX + RoundHalfEven(Get(t->x)) - image.hotX;
  const long double top = g.originY - RoundHalfEven(Get(t->y)) - image.hotY;
  PixelRect r{static_cast<int>(clamp16(left)), static_cast<int>(clamp16(top)),
              static_cast<int>(clamp16(left + image.width - 1)), static_cast<int>(clamp16(top + image.height - 1))};
  if (t->windowKind != kNoWindow) {
    const TurtleWindowRect& w = t->windowRect;
    r.left = std::max(r.left, w.x1 + g.originX);
    r.top = std::max(r.top, g.originY - w.y1);
    r.right = std::min(r.right, w.x2 + g.originX);
    r.bottom = std::min(r.bottom, g.originY - w.y2);
  }
  t->bounds = {clamp16(r.left), clamp16(r.top), clamp16(r.right), clamp16(r.bottom)};
  World(L).batch.index.BoundsChanged(L, turtle);
  if (t->visible != 0) AddDirtyRect(L, r);
}

void EraseTurtleImage(core::Interp& L, core::Node turtle) {
  const TurtleRecord* t = TurtleAt(L, turtle);
  if (t->visible == 0 || PhaseCount(L, t->shape) == 0) return;
  AddDirtyRect(L, PixelRect{t->bounds.left, t->bounds.top, t->bounds.right, t->bounds.bottom});
}

}  // namespace kestrawn::graphics
