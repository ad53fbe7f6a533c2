// The platform's system metrics and the cell of its fixed-pitch font.
#pragma once

#include <cstdint>

namespace kestrawn::core {

// The size of a character cell in pixels.
struct CharSize {
  std::int32_t width = 1, height = 1;
};

// Without metrics (Host::Metrics() null, a host without a screen) every
// metric is 0 and a character is one cell of the text device: 1 x 1.
class MetricsService {
 public:
  virtual ~MetricsService() = default;

  // A system metric by its index (0 the screen width, 1 its height, 4 the
  // caption height, 15 the menu height, 32 and 33 the frame's width and
  // height); 0 for an index that has none.
  virtual std::int32_t SystemMetric(std::uint16_t index) = 0;

  // The size of the character "X" in the system's fixed-pitch font.
  virtual CharSize FixedFontCharSize() = 0;
};

}  // namespace kestrawn::core
