// The fixed dash runs of the styled pens.
#include "platform/raster/Pen.h"

namespace kestrawn::raster {

// Looks up the dash runs by style alone, without regard to pen width. The arrays are static, so
// the returned span stays valid; unlisted styles, Null included, get an empty one.
std::span<const std::uint8_t> PenDashRuns(PenStyle style) {
  static constexpr std::uint8_t kDash[] = {18, 6};
  static constexpr std::uint8_t kDot[] = {3, 3};
  static constexpr std::uint8_t kDashDot[] = {9, 6, 3, 6};
  static constexpr std::uint8_t kDashDotDot[] = {9, 3, 3, 3, 3, 3};
  switch (style) {
    case PenStyle::Dash: return kDash;
    case PenStyle::Dot: return kDot;
    case PenStyle::DashDot: return kDashDot;
    case PenStyle::DashDotDot: return kDashDotDot;
    default: return {};
  }
}

}  // namespace kestrawn::raster
