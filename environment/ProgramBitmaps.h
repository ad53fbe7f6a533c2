// The program's own pictures, drawn by the program itself: for every
// button of the button bar a normal, a pressed ("_S") and a disabled ("_D")
// picture, and the Logo picture that stands for a project without an icon.
#pragma once

#include <optional>
#include <string_view>

#include "platform/raster/ColorBitmap.h"

namespace kestrawn::environment {

// Every picture is this size; a button shows it without its outer pixel
// on each side.
inline constexpr int kButtonBitmapWidth = 52;
inline constexpr int kButtonBitmapHeight = 39;

// The picture of that resource name ("STOP_ICON", "STOP_ICON_S",
// "STOP_ICON_D", ...), or nothing for a name the bar does not know.
std::optional<raster::ColorBitmap> LoadButtonBitmap(std::string_view name);

// The Logo picture, 32 x 32 pixels.
inline constexpr int kLogoBitmapSide = 32;
raster::ColorBitmap LogoBitmap();

}  // namespace kestrawn::environment
