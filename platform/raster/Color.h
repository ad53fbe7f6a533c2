// Colour references as the drawing calls take them: RGB, palette RGB and palette index.
#pragma once

#include <cstdint>

namespace kestrawn::raster {

// A colour reference laid out as the platform's COLORREF: red in the low byte,
// then green and blue; the top byte says how the value is meant. 0x00 is a
// plain RGB value, 0x02 an RGB value to be matched in the selected palette
// (PALETTERGB) and 0x01 an index into the selected palette (PALETTEINDEX) in
// the low 16 bits. Colour bitmaps store their pixels as plain RGB values of
// this layout, so a pixel read back compares equal to the RGB that drew it.
using ColorRef = std::uint32_t;

// What GetPixel answers for a point outside the surface or the clip region.
inline constexpr ColorRef kInvalidColor = 0xFFFFFFFF;

inline constexpr ColorRef kBlack = 0x000000;
inline constexpr ColorRef kWhite = 0xFFFFFF;

constexpr ColorRef Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return ColorRef(red) | (ColorRef(green) << 8) | (ColorRef(blue) << 16);
}
constexpr ColorRef PaletteRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return 0x02000000 | Rgb(red, green, blue);
}
constexpr ColorRef PaletteIndex(std::uint16_t index) { return 0x01000000 | index; }

constexpr std::uint8_t RedOf(ColorRef c) { return c & 0xFF; }
constexpr std::uint8_t GreenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(ColorRef c) { return (c >> 16) & 0xFF; }
constexpr ColorRef RgbPart(ColorRef c) { return c & 0xFFFFFF; }

constexpr bool IsPaletteIndex(ColorRef c) { return (c & 0xFF000000) == 0x01000000; }
constexpr std::uint16_t PaletteIndexOf(ColorRef c) { return c & 0xFFFF; }

// Squared distance of two colours in RGB space; nearest-colour searches use it.
constexpr int ColorDistance(ColorRef a, ColorRef b) {
  const int dr = int(RedOf(a)) - int(RedOf(b));
  const int dg = int(GreenOf(a)) - int(GreenOf(b));
  const int db = int(BlueOf(a)) - int(BlueOf(b));
  return dr * dr + dg * dg + db * db;
}

// The monochrome value of a colour: 1 (white) when it lies nearer to white
// than to black, an exact tie counting as white. Pens, brushes and text
// colours drawn on monochrome surfaces go through this rule.
constexpr std::uint32_t MonoValueOf(ColorRef rgb) {
  return ColorDistance(rgb, kWhite) <= ColorDistance(rgb, kBlack) ? 1 : 0;
}

}  // namespace kestrawn::raster
