// A point in device pixels.
#pragma once

namespace kestrawn::raster {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace kestrawn::raster
