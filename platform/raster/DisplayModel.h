// The fixed display the raster core stands for: true colour at 96 pixels an inch.
#pragma once

namespace kestrawn::raster {

// The program sees one display: 32-bit true colour in one plane, no hardware
// palette (the RC_PALETTE capability is off), 96 logical pixels an inch in
// both directions, 32 x 32 cursors and icons. Everything that would ask the
// device for these asks here, so that drawing is the same on every machine.
inline constexpr bool kPaletteDisplay = false;
inline constexpr int kBitsPerPixel = 32;
inline constexpr int kPlanes = 1;
// 2^min(planes x bits per pixel, 8): the size a device palette would have.
inline constexpr int kDevicePaletteSize = 256;
inline constexpr int kLogPixelsX = 96;
inline constexpr int kLogPixelsY = 96;
inline constexpr int kCursorWidth = 32;
inline constexpr int kCursorHeight = 32;
inline constexpr int kIconWidth = 32;
inline constexpr int kIconHeight = 32;

// Points to pixels of character height: points x 96 div 72, truncating
// toward zero as the integer division of the original does.
constexpr int PointsToPixels(int points) { return points * kLogPixelsY / 72; }

}  // namespace kestrawn::raster
