// Fitting glyph outlines to the pixel grid.
//
// One axis at a time, on the x coordinates (the vertical fitting runs on the
// outline with x and y exchanged):
// 1. Edges: straight segments that run along the other axis, and on-curve
//    points where the outline turns with its tangent along the other axis
//    (the extremes of bowls). Each edge has ink on one side: a leading edge
//    has it towards larger x, a trailing edge towards smaller x.
// 2. Stems: each leading edge pairs with the nearest trailing edge after it
//    that lies beside it, with ink all the way between and no farther than
//    a stem can be wide.
// 3. Targets: a stem keeps its centre as nearly as it can and gets its width
//    rounded to whole pixels, at least one; an edge of no stem goes to the
//    nearest whole pixel.
// 4. Every point of the outline (control points too) moves by the piecewise
//    linear map through those targets, so the outline keeps its order along
//    the axis and what lies between two stems is spread between them.
#include "platform/raster/detail/GridFit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <QPainterPath>
#include <QPointF>

namespace kestrawn::raster::detail {

namespace {

// Limits, in pixels: a segment counts as running along the other axis when
// it leans less than this much per pixel; an edge must be this long; stems
// are at most this wide; edges beside each other overlap within this slack.
constexpr double kLean = 0.08;
constexpr double kMinEdgeLength = 0.4;
constexpr double kMaxStemWidth = 2.6;
constexpr double kBesideSlack = 1.0;
constexpr double kProbe = 0.08;
// A fitted stem reaches this far past the pixels it covers on each side:
// still no other pixel centre, but the curves that join it are not pressed
// thinner than a pixel on their way.
constexpr double kStemOverhang = 0.2;

struct Edge {
  double x = 0;
  double y0 = 0, y1 = 0;  // the extent along the other axis
  bool leading = false;   // ink towards larger x
};

struct Anchor {
  double from = 0;
  double to = 0;
};

QPainterPath Transposed(const QPainterPath& path) {
  QPainterPath out = path;
  for (int i = 0; i < out.elementCount(); ++i) {
    const QPainterPath::Element e = out.elementAt(i);
    out.setElementPositionAt(i, e.y, e.x);
  }
  return out;
}

bool AlongY(QPointF d) { return std::abs(d.x()) <= kLean * std::abs(d.y()) && std::abs(d.y()) > 1e-9; }

// Which side of the vertical line at x, near y, holds ink; nullopt when
// both or neither do.
std::optional<bool> LeadingAt(const QPainterPath& path, double x, double y) {
  const bool right = path.contains(QPointF(x + kProbe, y));
  const bool left = path.contains(QPointF(x - kProbe, y));
  if (right == left) return std::nullopt;
  return right;
}

std::vector<Edge> FindEdges(const QPainterPath& path) {
  std::vector<Edge> edges;
  auto add = [&](double x, double y0, double y1) {
    if (y0 > y1) std::swap(y0, y1);
    if (auto leading = LeadingAt(path, x, (y0 + y1) / 2)) edges.push_back({x, y0, y1, *leading});
  };
  const int n = path.elementCount();
  // The on-curve points of each contour, with the points that leave and
  // reach them (control points of curves, or the other end of a line).
  struct Vertex {
    QPointF at, before, after;
  };
  std::vector<Vertex> contour;
  auto closeContour = [&] {
    // A closed contour ends where it began: the two are one vertex.
    if (contour.size() > 2 && contour.back().at == contour.front().at) {
      contour.front().before = contour.back().before;
      contour.pop_back();
    }
    const std::size_t m = contour.size();
    for (std::size_t i = 0; m >= 2 && i < m; ++i) {
      const Vertex& v = contour[i];
      const Vertex& next = contour[(i + 1) % m];
      // A straight edge: the line to the next point runs along y.
      if (next.before == v.at && AlongY(next.at - v.at) && std::abs(next.at.y() - v.at.y()) >= kMinEdgeLength) {
        add((v.at.x() + next.at.x()) / 2, v.at.y(), next.at.y());
      }
      // A round edge: the outline arrives and leaves along y.
      if (AlongY(v.at - v.before) && AlongY(v.after - v.at)) add(v.at.x(), v.at.y(), v.at.y());
    }
    contour.clear();
  };
  for (int i = 0; i < n; ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    const QPointF p(e.x, e.y);
    if (e.isMoveTo()) {
      closeContour();
      contour.push_back({p, p, p});
    } else if (e.isLineTo()) {
      if (contour.empty()) continue;
      contour.back().after = p;
      contour.push_back({p, contour.back().at, p});
    } else if (e.isCurveTo() && i + 2 < n) {
      if (contour.empty()) continue;
      const QPointF c1(e.x, e.y);
      const QPointF c2(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
      const QPointF end(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
      contour.back().after = c1;
      contour.push_back({end, c2, end});
      i += 2;
    }
  }
  closeContour();
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.x < b.x; });
  return edges;
}

double RoundHalfUp(double v) { return std::floor(v + 0.5); }

std::vector<Anchor> Targets(const QPainterPath& path, const std::vector<Edge>& edges) {
  std::vector<bool> used(edges.size(), false);
  std::vector<Anchor> anchors;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    const Edge& lead = edges[i];
    if (!lead.leading || used[i]) continue;
    std::size_t best = edges.size();
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      const Edge& trail = edges[j];
      if (trail.leading || used[j]) continue;
      const double width = trail.x - lead.x;
      if (width <= kProbe) continue;
      if (width > kMaxStemWidth) break;
      const double top = std::max(lead.y0, trail.y0) - kBesideSlack;
      const double bottom = std::min(lead.y1, trail.y1) + kBesideSlack;
      if (top > bottom) continue;
      const double y = std::clamp((lead.y0 + lead.y1) / 2, std::max(lead.y0, trail.y0) - kBesideSlack,
                                  std::min(lead.y1, trail.y1) + kBesideSlack);
      if (!path.contains(QPointF((lead.x + trail.x) / 2, y))) continue;
      best = j;
      break;
    }
    if (best == edges.size()) continue;
    used[i] = used[best] = true;
    const Edge& trail = edges[best];
    const double width = std::max(1.0, RoundHalfUp(trail.x - lead.x));
    const double left = RoundHalfUp((lead.x + trail.x) / 2 - width / 2);
    anchors.push_back({lead.x, left - kStemOverhang});
    anchors.push_back({trail.x, left + width + kStemOverhang});
  }
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (!used[i]) anchors.push_back({edges[i].x, RoundHalfUp(edges[i].x)});
  }
  std::sort(anchors.begin(), anchors.end(), [](const Anchor& a, const Anchor& b) { return a.from < b.from; });
  // Keep the map increasing: an anchor that would run backwards, or that
  // repeats a position, gives way to the one before it.
  std::vector<Anchor> kept;
  for (const Anchor& a : anchors) {
    if (!kept.empty() && (a.from - kept.back().from < 1e-6 || a.to < kept.back().to)) continue;
    kept.push_back(a);
  }
  return kept;
}

double Map(const std::vector<Anchor>& anchors, double x) {
  if (anchors.empty()) return x;
  if (x <= anchors.front().from) return x + (anchors.front().to - anchors.front().from);
  if (x >= anchors.back().from) return x + (anchors.back().to - anchors.back().from);
  auto hi = std::upper_bound(anchors.begin(), anchors.end(), x,
                             [](double v, const Anchor& a) { return v < a.from; });
  auto lo = hi - 1;
  const double t = (x - lo->from) / (hi->from - lo->from);
  return lo->to + t * (hi->to - lo->to);
}

QPainterPath FitX(const QPainterPath& path) {
  const std::vector<Anchor> anchors = Targets(path, FindEdges(path));
  QPainterPath out = path;
  for (int i = 0; i < out.elementCount(); ++i) {
    const QPainterPath::Element e = out.elementAt(i);
    out.setElementPositionAt(i, Map(anchors, e.x), e.y);
  }
  return out;
}

}  // namespace

QPainterPath FitToPixelGrid(const QPainterPath& glyph) {
  if (glyph.isEmpty()) return glyph;
  const QPainterPath across = FitX(glyph);
  return Transposed(FitX(Transposed(across)));
}

}  // namespace kestrawn::raster::detail
