// Brushes: how areas are filled (solid, hatched or not at all).
#pragma once

#include <cstdint>

#include "platform/raster/Color.h"

namespace kestrawn::raster {

enum class BrushStyle : int { Solid = 0, Null = 1, Hatched = 2 };

// The platform's hatch style numbers.
enum class HatchStyle : int {
  Horizontal = 0,  // ----
  Vertical = 1,    // ||||
  FDiagonal = 2,   // \\\\ (downward from left to right)
  BDiagonal = 3,   // //// (upward from left to right)
  Cross = 4,       // ++++
  DiagCross = 5,   // xxxx
};

// A brush is a value; a device context keeps its own copy of the selected
// one. A hatched brush paints its hatch lines in [color]; the pixels between
// them take the device context's background colour when its background mode
// is opaque and are left alone when it is transparent.
struct Brush {
  BrushStyle style = BrushStyle::Solid;
  ColorRef color = kWhite;
  HatchStyle hatch = HatchStyle::Horizontal;

  static Brush Solid(ColorRef color) { return {BrushStyle::Solid, color, HatchStyle::Horizontal}; }
  static Brush Hatched(HatchStyle hatch, ColorRef color) {
    return {BrushStyle::Hatched, color, hatch};
  }
  static Brush Null() { return {BrushStyle::Null, kBlack, HatchStyle::Horizontal}; }

  bool IsNull() const { return style == BrushStyle::Null; }

  friend bool operator==(const Brush&, const Brush&) = default;
};

// Row [row] (0..7) of the 8 x 8 pattern of a hatch style; bit 7 is column 0.
// The pattern repeats from the surface's origin (0, 0): a pixel (x, y) is on
// a hatch line when bit 7 - (x & 7) of HatchRow(style, y & 7) is set.
//   horizontal:    the line is row 3          (rows 00 00 00 FF 00 00 00 00)
//   vertical:      the line is column 4       (every row 08)
//   f-diagonal:    (x, y) with x = y          (80 40 20 10 08 04 02 01)
//   b-diagonal:    (x, y) with x = 7 - y      (01 02 04 08 10 20 40 80)
//   cross:         horizontal and vertical together
//   diagonal cross: both diagonals            (81 42 24 18 18 24 42 81)
std::uint8_t HatchRow(HatchStyle style, int row);

// True when pixel (x, y) of the surface lies on a hatch line of [style].
inline bool HatchBit(HatchStyle style, int x, int y) {
  return (HatchRow(style, y & 7) >> (7 - (x & 7))) & 1;
}

}  // namespace kestrawn::raster
