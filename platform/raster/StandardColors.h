// The program's 16 standard colours.
#pragma once

#include <array>

#include "platform/raster/Color.h"

namespace kestrawn::raster {

// Indexed 0 to 15 as the Logo colour numbers are. The dark colours use 191,
// not 128, and light grey is 192; the program palette starts with these.
inline constexpr std::array<ColorRef, 16> kStandardColors = {
    Rgb(0, 0, 0),       Rgb(0, 0, 191),     Rgb(0, 191, 0),     Rgb(0, 191, 191),
    Rgb(191, 0, 0),     Rgb(191, 0, 191),   Rgb(191, 191, 0),   Rgb(192, 192, 192),
    Rgb(128, 128, 128), Rgb(0, 0, 255),     Rgb(0, 255, 0),     Rgb(0, 255, 255),
    Rgb(255, 0, 0),     Rgb(255, 0, 255),   Rgb(255, 255, 0),   Rgb(255, 255, 255),
};

// Entry n mod 16 of the table.
constexpr ColorRef StandardColor(int n) { return kStandardColors[unsigned(n) % 16]; }

}  // namespace kestrawn::raster
