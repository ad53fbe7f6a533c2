// Text output: the font's outlines filled without antialiasing, turned by the escapement, mixed into the bitmap.
#include <cmath>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "platform/raster/DeviceContext.h"
#include "platform/raster/detail/DeviceContextSpans.h"

namespace kestrawn::raster {

namespace {

// Grey levels of the scratch mask: the cell behind the text and the ink.
constexpr int kCellLevel = 128;
constexpr int kInkLevel = 255;

}  // namespace

// A null font fails before anything changes, while a missing bitmap or empty text still answers
// true, after the current position has been updated.
bool DeviceContext::TextOut(int x, int y, std::string_view text) {
  if (font_.IsNull()) return false;
  const bool updateCp = (textAlign_ & kTaUpdateCp) != 0;
  const Point ref = updateCp ? cp_ : Point{x, y};
  const TextMetrics& m = font_.Metrics();
  const int width = font_.TextExtent(text).cx;
  // kTaCenter (6) contains the bit of kTaRight (2), and kTaBaseline (24) that of kTaBottom (8), so
  // the masked flags must be compared as whole values; testing single bits would take centred text
  // for right-aligned.
  const unsigned horizontal = textAlign_ & kTaCenter;
  const unsigned vertical = textAlign_ & kTaBaseline;

  // Text space: the origin on the baseline at the left of the first
  // character, y downward. The reference point sits on it per the alignment.
  const int originX = horizontal == kTaRight ? -width : horizontal == kTaCenter ? -(width / 2) : 0;
  const int originY = vertical == kTaBaseline ? 0 : vertical == kTaBottom ? -m.descent : m.ascent;
  const double degrees = font_.Log().escapement / 10.0;
  QTransform toDevice;
  // QTransform calls apply in reverse order: the text is first shifted by its alignment, then
  // turned about the reference point, then moved onto it. The angle is negated because a positive
  // rotate turns clockwise with y downward.
  toDevice.translate(ClampCoordinate(ref.x), ClampCoordinate(ref.y));
  if (font_.Log().escapement % 3600 != 0) toDevice.rotate(-degrees);
  toDevice.translate(originX, originY);

  if (updateCp && horizontal != kTaCenter) {
    const double radians = degrees * M_PI / 180.0;
    const int dir = horizontal == kTaRight ? -1 : 1;
    // With a width of 50 and an escapement of 900, cos is 0 and sin 1, so left-aligned text moves
    // the position 50 pixels up and right-aligned text 50 down.
    cp_.x += dir * static_cast<int>(std::lround(width * std::cos(radians)));
    cp_.y -= dir * static_cast<int>(std::lround(width * std::sin(radians)));
  }
  if (!HasSurface() || text.empty()) return true;

  const bool opaque = bkMode_ == BkMode::Opaque;
  const QRectF cell(0, -m.ascent, width, m.height);
  const QPainterPath ink = font_.TextOutline(text);
  QRectF extent = toDevice.mapRect(ink.boundingRect());
  if (opaque) extent = extent.united(toDevice.mapRect(cell));
  // The rounding goes outward, since a turned box has fractional edges.
  const Rect bounds{static_cast<int>(std::floor(extent.left())) - 1,
                    static_cast<int>(std::floor(extent.top())) - 1,
                    static_cast<int>(std::ceil(extent.right())) + 1,
                    static_cast<int>(std::ceil(extent.bottom())) + 1};
  const Rect area = GetClipBox().Intersected(bounds);
  if (area.IsEmpty()) return true;

  QImage mask(area.Width(), area.Height(), QImage::Format_Grayscale8);
  mask.fill(0);
  {
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setTransform(toDevice * QTransform::fromTranslate(-area.left, -area.top));
    painter.setPen(Qt::NoPen);
    // The cell goes first so that the ink overwrites it.
    if (opaque) painter.fillRect(cell, QColor(kCellLevel, kCellLevel, kCellLevel));
    painter.fillPath(ink, QColor(kInkLevel, kInkLevel, kInkLevel));
  }

  const std::uint32_t inkValue = DeviceValue(textColor_);
  const std::uint32_t cellValue = DeviceValue(bkColor_);
  for (int py = area.top; py < area.bottom; ++py) {
    const uchar* row = mask.constScanLine(py - area.top);
    ForVisibleSpans(py, area.left, area.right, [&](int a, int b) {
      for (int px = a; px < b; ++px) {
        const uchar level = row[px - area.left];
        // Without antialiasing the mask holds 0, 128 or 255 and nothing between, so exact
        // comparison suffices; 0 leaves the bitmap alone.
        if (level == kInkLevel)
          Write(px, py, inkValue);
        else if (level == kCellLevel)
          Write(px, py, cellValue);
      }
    });
  }
  return true;
}

}  // namespace kestrawn::raster
