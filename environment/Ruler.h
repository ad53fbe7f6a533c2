// The ruler the distance picker lays over the graphics window: along the
// turtle's heading, centred on it, 400 units long from +200 at its start to
// -200 at its end, so that a click on it reads a distance. Drawn on the
// window only, never on the canvas.
//
// The geometry and the reading are plain functions of the placement, so
// they can be checked without a window; the graphics window keeps a
// placement while the ruler shows and draws it at every paint.
#pragma once

#include <optional>

#include "platform/raster/DeviceContext.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/Point.h"

namespace kestrawn::environment {

// In canvas pixels: the two ends of the long edge, the vector across the
// ruler (towards the turtle's right), and the labels' angle in degrees (a
// multiple of 10).
struct RulerPlacement {
  raster::Point start;
  raster::Point end;
  raster::Point width;
  int angle = 0;
};

// The ruler of a turtle at (x, y) heading [heading], with its pixel
// origin at (originX, originY); a [sign] of 0 or less turns it round, so
// that its positive readings lie behind the turtle.
RulerPlacement RulerAtTurtle(long double x, long double y, long double heading, int sign, int originX,
                             int originY);
// An angle brought to the nearest multiple of 10 (halves up) in 0..350.
int RulerLabelAngle(int angle);
// The reading at the canvas point: nothing off the ruler (its edges belong
// to it), else 200 less the distance from the start, rounded.
std::optional<int> RulerReading(const RulerPlacement& r, raster::Point p);

// Draws the ruler on [dc] with the canvas point [origin] at the device's
// (0, 0): the white body in a grey frame, 79 ticks (long every 20 units,
// middle every 10, the turtle's in red) and 19 labels in a 9-pixel sans
// face written along the ruler.
void DrawRuler(raster::DeviceContext& dc, const RulerPlacement& r, raster::Point origin,
               const raster::FontLibrary& fonts);

}  // namespace kestrawn::environment
