// The polygon primitives: reading a step list once, walking it per turtle, and drawing the figure.
#include "graphics/turtles/PolygonPrimitives.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "graphics/World.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/turtles/PenPrimitives.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

constexpr std::uint16_t kErrBadStepList = 0x0C02;
constexpr std::uint16_t kErrNoRoomForVertices = 0x0605;
constexpr long double kRadiansPerDegree = 3.14159265358979323846264338327950288L / 180;

bool AtEnd(const core::Interp& L, Node rest) { return rest == kNil || core::IsEmptyList(L, rest); }

// A distance or an angle: number text as a stored real (an integer exactly,
// a real rounded).
bool ReadStepNumber(core::Interp& L, Node v, long double& out) {
  core::NumberRecord r;
  if (!core::IsNumberText(L, v) || !core::ParseNumber(L, v, r)) return false;
  long double x = r.AsReal();
  if (!RoundToReal6(x)) core::FloatingPointFault(L);
  out = x;
  return true;
}

// A repeat count: number text whose value, truncated toward zero, lies in
// 0..10000.
bool ReadRepeatCount(core::Interp& L, Node v, long& out) {
  core::NumberRecord r;
  if (!core::IsNumberText(L, v) || !core::ParseNumber(L, v, r)) return false;
  const long double x = std::trunc(r.AsReal());
  if (!(x >= 0 && x <= kPolygonRepeatLimit)) return false;
  out = static_cast<long>(x);
  return true;
}

// Writes vertices into a buffer of fixed room; a point beyond it is
// dropped, so no walk can write past what the count allowed.
class VertexWriter {
 public:
  explicit VertexWriter(std::size_t room) { points_.reserve(room); room_ = room; }
  void Put(long double x, long double y) {
    if (points_.size() < room_) points_.push_back(TurtlePoint{x, y});
  }
  std::size_t Count() const { return points_.size(); }
  std::vector<TurtlePoint> Take() { return std::move(points_); }

 private:
  std::vector<TurtlePoint> points_;
  std::size_t room_ = 0;
};

// ---- clipping far figures ----

struct RealPoint {
  long double x, y;
};

struct Box {
  long double left, top, right, bottom;
};

// One edge of Sutherland-Hodgman: keeps the part of the polygon on the
// inner side of [inside].
template <class Inside, class Cross>
std::vector<RealPoint> ClipEdge(const std::vector<RealPoint>& in, Inside&& inside, Cross&& cross) {
  std::vector<RealPoint> out;
  if (in.empty()) return out;
  out.reserve(in.size() + 4);
  RealPoint prev = in.back();
  bool prevIn = inside(prev);
  for (const RealPoint& p : in) {
    const bool pIn = inside(p);
    if (pIn != prevIn) out.push_back(cross(prev, p));
    if (pIn) out.push_back(p);
    prev = p;
    prevIn = pIn;
  }
  return out;
}

// The filled polygon cut to [b]: what lies outside the box is outside the
// canvas and its pen too, so the visible pixels stay the same.
std::vector<RealPoint> ClipPolygon(std::vector<RealPoint> pts, const Box& b) {
  auto atX = [](long double x) {
    return [x](const RealPoint& p, const RealPoint& q) {
      return RealPoint{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)};
    };
  };
  auto atY = [](long double y) {
    return [y](const RealPoint& p, const RealPoint& q) {
      return RealPoint{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y};
    };
  };
  pts = ClipEdge(pts, [&](const RealPoint& p) { return p.x >= b.left; }, atX(b.left));
  pts = ClipEdge(pts, [&](const RealPoint& p) { return p.x <= b.right; }, atX(b.right));
  pts = ClipEdge(pts, [&](const RealPoint& p) { return p.y >= b.top; }, atY(b.top));
  pts = ClipEdge(pts, [&](const RealPoint& p) { return p.y <= b.bottom; }, atY(b.bottom));
  return pts;
}

// Liang-Barsky on one segment; false when nothing of it is inside.
bool ClipSegment(RealPoint& a, RealPoint& c, const Box& b) {
  long double t0 = 0, t1 = 1;
  const long double dx = c.x - a.x, dy = c.y - a.y;
  auto edge = [&](long double p, long double q) {
    if (p == 0) return q >= 0;
    const long double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!edge(-dx, a.x - b.left) || !edge(dx, b.right - a.x) || !edge(-dy, a.y - b.top) || !edge(dy, b.bottom - a.y))
    return false;
  const RealPoint from = a;
  a = RealPoint{from.x + t0 * dx, from.y + t0 * dy};
  c = RealPoint{from.x + t1 * dx, from.y + t1 * dy};
  return true;
}

raster::Point ToPixel(const RealPoint& p) {
  return raster::Point{static_cast<int>(RoundHalfEven(p.x)), static_cast<int>(RoundHalfEven(p.y))};
}

// Pixels this close to the canvas reach the raster as they are.
constexpr long double kDirectLimit = 1 << 22;

// The pieces to draw: one polygon or polyline when every vertex is near
// the canvas; otherwise the figure cut to the canvas with a margin wider
// than the pen, as a polygon, or as the polylines of the outline's visible
// runs.
std::vector<std::vector<raster::Point>> Pieces(const std::vector<RealPoint>& pts, bool outlineOnly,
                                               const Box& box) {
  std::vector<std::vector<raster::Point>> pieces;
  const bool near = std::all_of(pts.begin(), pts.end(), [](const RealPoint& p) {
    return std::fabs(p.x) < kDirectLimit && std::fabs(p.y) < kDirectLimit;
  });
  if (near) {
    std::vector<raster::Point>& one = pieces.emplace_back();
    one.reserve(pts.size());
    for (const RealPoint& p : pts) one.push_back(ToPixel(p));
    return pieces;
  }
  if (!outlineOnly) {
    std::vector<RealPoint> cut = ClipPolygon(pts, box);
    if (cut.size() >= 2) {
      std::vector<raster::Point>& one = pieces.emplace_back();
      for (const RealPoint& p : cut) one.push_back(ToPixel(p));
    }
    return pieces;
  }
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    RealPoint a = pts[i], c = pts[i + 1];
    if (!ClipSegment(a, c, box)) continue;
    const raster::Point pa = ToPixel(a), pc = ToPixel(c);
    if (pieces.empty() || pieces.back().back() != pa) pieces.push_back({pa});
    pieces.back().push_back(pc);
  }
  return pieces;
}

}  // namespace

std::optional<StepProgram> ReadStepProgram(core::Interp& L, Node steps) {
  if (!core::IsList(L, steps)) return std::nullopt;
  StepProgram program;
  // Reading allocates nothing, so the nodes held here cannot move.
  struct Open {
    Node rest;          // the outer list after the repeat's pair
    std::size_t item;   // the repeat
    long savedCount;    // the vertices counted before it
  };
  std::vector<Open> open;
  Node rest = steps;
  long count = 0;
  for (;;) {
    if (AtEnd(L, rest)) {
      if (open.empty()) break;
      const Open o = open.back();
      open.pop_back();
      StepProgram::Item& r = program.items[o.item];
      r.vertices = count;
      r.end = program.items.size();
      count = o.savedCount + r.count * count;
      if (count >= kPolygonVertexLimit) return std::nullopt;
      rest = o.rest;
      continue;
    }
    Node first = core::ListFirst(L, rest);
    Node after = core::ListRest(L, rest);
    if (!core::IsNumberText(L, first) || AtEnd(L, after)) return std::nullopt;
    Node second = core::ListFirst(L, after);
    StepProgram::Item item;
    if (second == kNil || core::IsList(L, second)) {
      item.repeat = true;
      if (!ReadRepeatCount(L, first, item.count)) return std::nullopt;
      open.push_back(Open{core::ListRest(L, after), program.items.size(), count});
      program.items.push_back(item);
      count = 0;
      rest = second;
      continue;
    }
    if (!ReadStepNumber(L, first, item.distance) || !ReadStepNumber(L, second, item.angle)) return std::nullopt;
    program.items.push_back(item);
    if (++count >= kPolygonVertexLimit) return std::nullopt;
    rest = core::ListRest(L, after);
  }
  if (count > 0) ++count;
  if (count >= kPolygonVertexLimit) return std::nullopt;
  program.vertexCount = count;
  return program;
}

std::vector<TurtlePoint> WalkStepProgram(const StepProgram& program, long double x, long double y,
                                         long double heading, bool* overflow) {
  VertexWriter out(static_cast<std::size_t>(program.vertexCount));
  struct Pass {
    std::size_t begin, end;
    long remaining;
  };
  std::vector<Pass> passes;
  std::size_t i = 0;
  std::size_t end = program.items.size();
  long double h = heading;
  while (true) {
    if (i >= end) {
      if (passes.empty()) break;
      Pass& p = passes.back();
      if (--p.remaining > 0) {
        i = p.begin;
        continue;
      }
      i = p.end;
      passes.pop_back();
      end = passes.empty() ? program.items.size() : passes.back().end;
      continue;
    }
    const StepProgram::Item& item = program.items[i];
    if (item.repeat) {
      // A body without vertices is skipped at once, however often it would
      // be walked.
      if (item.count >= 1 && item.vertices > 0) {
        passes.push_back(Pass{i + 1, item.end, item.count});
        end = item.end;
        ++i;
      } else {
        i = item.end;
      }
      continue;
    }
    if (out.Count() == 0) out.Put(x, y);
    long double r = h * kRadiansPerDegree;
    RoundToReal6(r);
    x += item.distance * std::sin(r);
    y += item.distance * std::cos(r);
    h += item.angle;
    if (!RoundToReal6(x) || !RoundToReal6(y) || !RoundToReal6(h)) {
      if (overflow) *overflow = true;
      return {};
    }
    out.Put(x, y);
    ++i;
  }
  return out.Take();
}

void PolygonPrimitive(core::Interp& L, Node steps, bool outlineOnly) {
  core::Rooted roots(L, steps);
  std::optional<StepProgram> program = ReadStepProgram(L, steps);
  if (!program) {
    core::SetError(L, kErrBadStepList, steps);
    return;
  }
  Node p = FirstActiveTurtle(L);
  if (program->vertexCount < 2 || p == kNil) return;
  roots.Add(p);
  TurtleWorld& W = World(L);
  Canvas& canvas = W.canvas;
  const bool canvasOnly = L.workspace.options.polygon;
  try {
    for (; p != kNil; p = TurtleAt(L, p)->nextActive) {
      const TurtleRecord* t = TurtleAt(L, p);
      bool overflow = false;
      std::vector<TurtlePoint> walked = WalkStepProgram(*program, Get(t->x), Get(t->y), Get(t->heading), &overflow);
      if (overflow) {
        core::SetError(L, core::kErrFloatingPoint);
        break;
      }
      if (outlineOnly && !walked.empty()) walked.push_back(walked.front());
      std::vector<RealPoint> pixels;
      pixels.reserve(walked.size());
      for (const TurtlePoint& v : walked)
        pixels.push_back(RealPoint{PixelColumn(L, v.x), PixelRow(L, v.y)});
      const long double margin = static_cast<long double>(t->penWidth) + 2;
      const Box box{W.geometry.left - margin, W.geometry.top - margin, W.geometry.right + margin,
                    W.geometry.bottom + margin};
      const raster::ColorRef fill = TurtleDrawColor(t->fillColorIndex, t->fillRgb);
      const int fillPattern = t->patterns >> 4;
      const std::optional<raster::Region> clip = TurtleWindowClip(L, t);
      // The outline takes the pen colour whatever the pen state: a pen that
      // is up or erasing still outlines.
      // Read before the pen is made: making it may collect and move the
      // record.
      const raster::ColorRef pen = TurtleDrawColor(t->penColorIndex, t->penRgb);
      const int width = t->penWidth, penPattern = t->patterns & 0x0F;
      const bool xorMix = t->penState == kPenReverse;
      canvas.SelectPenColor(pen);
      canvas.SelectPenWidth(width);
      canvas.SelectPenStyle(penPattern);
      if (xorMix) canvas.SetXorMix();
      else canvas.SetCopyMix();
      for (const std::vector<raster::Point>& piece : Pieces(pixels, outlineOnly, box))
        canvas.DrawPolygon(piece, fill, fillPattern, outlineOnly, canvasOnly, clip ? &*clip : nullptr);
    }
  } catch (const std::bad_alloc&) {
    core::SetError(L, kErrNoRoomForVertices);
    return;
  }
  if (!canvasOnly) RedrawAll(L);
  else if (AnyTurtleVisible(L)) RedrawAllTiled(L);
  else canvas.PaintFromCanvas();
}

}  // namespace kestrawn::graphics
