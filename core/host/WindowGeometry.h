// A window's place, size and caption, as the placement primitives give and take it.
#pragma once

#include <cstdint>
#include <string>

namespace kestrawn::core {

// In screen pixels.
struct WindowGeometry {
  std::int16_t x = 0, y = 0, width = 0, height = 0;
  std::string caption;
  bool captionGiven = false;  // set: apply `caption` (empty: no caption bar)
};

}  // namespace kestrawn::core
