// Pens: style, width and colour of lines and outlines.
#pragma once

#include <cstdint>
#include <span>

#include "platform/raster/Color.h"

namespace kestrawn::raster {

// The platform's pen style numbers, so that stored style numbers map straight.
enum class PenStyle : int {
  Solid = 0,
  Dash = 1,
  Dot = 2,
  DashDot = 3,
  DashDotDot = 4,
  Null = 5,
  InsideFrame = 6,
};

// A pen is a value; a device context keeps its own copy of the selected one.
// Width 0 and 1 both draw one-pixel (cosmetic) lines. Styles other than
// solid, null and inside-frame exist only at width 1: a wider styled pen
// draws solid. Wide pens draw lines with round ends, and closed figures
// (rectangles, ellipses) keep the whole outline inside their box whatever
// the style, as the inside-frame style promises.
struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;
  ColorRef color = kBlack;

  static Pen Solid(ColorRef color, int width = 1) { return {PenStyle::Solid, width, color}; }
  static Pen InsideFrame(ColorRef color, int width = 1) {
    return {PenStyle::InsideFrame, width, color};
  }
  static Pen Null() { return {PenStyle::Null, 1, kBlack}; }

  bool IsNull() const { return style == PenStyle::Null; }
  // Pixels across: 1 for cosmetic pens.
  int EffectiveWidth() const { return width < 1 ? 1 : width; }
  // The style that is actually drawn, after the width rule above.
  PenStyle EffectiveStyle() const {
    if (style == PenStyle::Null) return style;
    if (EffectiveWidth() > 1) return PenStyle::Solid;
    return style == PenStyle::InsideFrame ? PenStyle::Solid : style;
  }

  friend bool operator==(const Pen&, const Pen&) = default;
};

// The on and off runs, in pixels along the line's major axis, of the
// one-pixel styled pens: dash 18 on 6 off; dot 3 on 3 off; dash-dot 9 on,
// 6 off, 3 on, 6 off; dash-dot-dot 9 on, then 3 off, 3 on, 3 off, 3 on,
// 3 off. The runs start with an "on" run; solid styles answer an empty span.
std::span<const std::uint8_t> PenDashRuns(PenStyle style);

}  // namespace kestrawn::raster
