// The distance picker's ruler: its placement, its reading and its drawing.
#include "environment/Ruler.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/raster/LogFont.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::environment {

namespace {

constexpr long double kDegree = 0.01745329252L;
constexpr long double kHalfLength = 200;
constexpr int kRulerDepth = 30;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(long double v) { return static_cast<int>(std::lround(v)); }

// Turtle coordinates grow upwards and pixels downwards, hence the subtraction for y.
raster::Point Pixel(long double x, long double y, int originX, int originY) {
  return {originX + Round(x), originY - Round(y)};
}

// The sign tells on which side of the line from a to b the point lies, and 0 means on the line.
// The factors are widened before multiplying so that large coordinates do not overflow an int.
long long Cross(raster::Point a, raster::Point b, raster::Point p) {
  return static_cast<long long>(b.x - a.x) * (p.y - a.y) - static_cast<long long>(b.y - a.y) * (p.x - a.x);
}

}  // namespace

// Adding 5 and then dropping the remainder rounds halves up: 44 gives 40, 45 gives 50, and 355
// wraps to 0. A negative remainder is lifted by 360 first.
int RulerLabelAngle(int angle) {
  int a = (angle + 5) % 360;
  if (a < 0) a += 360;
  return a - a % 10;
}

RulerPlacement RulerAtTurtle(long double x, long double y, long double heading, int sign, int originX,
                             int originY) {
  const long double h = sign <= 0 ? heading + 180 : heading;
  const long double s = std::sin(h * kDegree), c = std::cos(h * kDegree);
  RulerPlacement r;
  // Heading 0 points up, so the sine goes with x and the cosine with y. The start then lies 200
  // units above the turtle and the end 200 below.
  r.start = Pixel(x + kHalfLength * s, y + kHalfLength * c, originX, originY);
  r.end = Pixel(x - kHalfLength * s, y - kHalfLength * c, originX, originY);
  // This is a vector, not a position, so only its y sign is turned for the screen. Heading 0 gives
  // (30, 0), to the turtle's right.
  r.width = {Round(kRulerDepth * std::sin((h + 90) * kDegree)), -Round(kRulerDepth * std::cos((h + 90) * kDegree))};
  // Headings run clockwise from up, text angles anticlockwise from the right: heading 0 gives 90,
  // and heading 180 gives -90, lifted to 270.
  int angle = (90 - Round(h)) % 360;
  if (angle < 0) angle += 360;
  r.angle = RulerLabelAngle(angle);
  return r;
}

std::optional<int> RulerReading(const RulerPlacement& r, raster::Point p) {
  // The corners must follow the outline in turn, or the side test below would fail.
  const raster::Point corners[4] = {r.start, r.end, {r.end.x + r.width.x, r.end.y + r.width.y},
                                    {r.start.x + r.width.x, r.start.y + r.width.y}};
  bool negative = false, positive = false;
  for (int i = 0; i < 4; ++i) {
    const long long c = Cross(corners[i], corners[(i + 1) % 4], p);
    negative = negative || c < 0;
    positive = positive || c > 0;
  }
  // A point inside lies on the same side of all four edges. Zeros count for neither sign, which is
  // why a point on an edge is accepted.
  if (negative && positive) return std::nullopt;
  const long double dx = r.width.x, dy = r.width.y;
  const long double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) return std::nullopt;
  // The cross product over the width's length is the distance along the ruler, however far across
  // it the point lies. With start (300, 100) and width (30, 0), the point (310, 150) gives 1500 /
  // 30 = 50 and reads 150.
  const long double d = std::fabs(dx * (p.y - r.start.y) - dy * (p.x - r.start.x)) / length;
  return 200 - Round(d);
}

void DrawRuler(raster::DeviceContext& dc, const RulerPlacement& r, raster::Point origin,
               const raster::FontLibrary& fonts) {
  // Rounding comes before the origin is taken off, so scrolling cannot shift points against one
  // another.
  auto at = [&](long double fx, long double fy) { return raster::Point{Round(fx) - origin.x, Round(fy) - origin.y}; };
  const long double sx = r.start.x, sy = r.start.y, lx = r.end.x - sx, ly = r.end.y - sy;
  const long double wx = r.width.x, wy = r.width.y;

  const std::vector<raster::Point> body = {at(sx, sy), at(sx + lx, sy + ly), at(sx + lx + wx, sy + ly + wy),
                                           at(sx + wx, sy + wy)};
  const raster::Pen oldPen = dc.SelectPen(raster::Pen::Solid(raster::StandardColor(7), 2));
  const raster::Brush oldBrush = dc.SelectBrush(raster::Brush::Solid(raster::StandardColor(15)));
  dc.Polygon(body);

  for (int i = 1; i < 80; ++i) {
    // Here [a] runs from the start's side and is the reading with its sign turned; i = 40 is the
    // turtle's own place.
    const int a = -200 + 5 * i;
    // The fractions are of the 30-pixel width: about 12, 6 and 3 pixels.
    const long double f = a % 20 == 0 ? 0.4L : a % 10 == 0 ? 0.2L : 0.1L;
    dc.SelectPen(raster::Pen::Solid(raster::StandardColor(a == 0 ? 12 : 8)));
    const long double px = sx + lx * i / 80, py = sy + ly * i / 80;
    const raster::Point from = at(px, py), to = at(px + f * wx, py + f * wy);
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
  }

  raster::LogFont request;
  request.height = -9;
  request.weight = raster::kWeightNormal;
  // Font angles are in tenths of a degree.
  request.escapement = request.orientation = r.angle * 10;
  request.pitchAndFamily = raster::kVariablePitch | raster::kFamilySwiss;
  request.faceName = "DejaVu Sans";
  // Without the font the labels are left out, while the body and ticks still appear.
  if (std::optional<raster::Font> font = fonts.CreateFont(request)) {
    const raster::Font oldFont = dc.SelectFont(*font);
    // Text now starts at the current position, so MoveTo places each label and the coordinates
    // given to TextOut do not count.
    const unsigned oldAlign = dc.SetTextAlign(raster::kTaUpdateCp);
    const raster::BkMode oldMode = dc.SetBkMode(raster::BkMode::Transparent);
    const raster::ColorRef oldColour = dc.SetTextColor(raster::kBlack);
    for (int a = -180; a <= 180; a += 20) {
      // The 205 puts a label 5 units past its tick: for a = -180 it starts 25 units from the
      // start, while the tick is at 20.
      const long double f = (a + 205) / 400.0L;
      const raster::Point p = at(sx + lx * f + wx / 2, sy + ly * f + wy / 2);
      dc.MoveTo(p.x, p.y);
      dc.TextOut(0, 0, std::to_string(-a));
    }
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

}  // namespace kestrawn::environment
