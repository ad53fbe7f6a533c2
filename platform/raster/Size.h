// A width and a height in device pixels.
#pragma once

namespace kestrawn::raster {

struct Size {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace kestrawn::raster
