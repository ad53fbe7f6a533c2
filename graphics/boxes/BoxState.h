// What the turtle world keeps for its boxes: the character metrics every
// box is measured in, the two slider thumb glyphs, and the state of a slider
// gesture from a press to its release.
#pragma once

#include <memory>

#include "platform/raster/Color.h"
#include "platform/raster/ColorBitmap.h"

namespace kestrawn::graphics {

// The metrics of box text: the fixed font's widest character and its line
// height, and the height of a box's title bar (the caption height less
// one). The caption colours are the system's, which the windowed program
// sets; the defaults are the program's own.
struct BoxMetrics {
  int charWidth = 8;
  int charHeight = 15;
  int titleHeight = 19;
  raster::ColorRef captionColor = raster::Rgb(0, 0, 128);
  raster::ColorRef captionTextColor = raster::Rgb(255, 255, 255);
};

struct BoxState {
  BoxMetrics metrics;
  // The raised thumbs of horizontal and vertical sliders; made once.
  std::shared_ptr<raster::ColorBitmap> horizontalThumb;
  std::shared_ptr<raster::ColorBitmap> verticalThumb;
  // The slider gesture: the part pressed (1 thumb, 2 decrease, 3 increase,
  // 4 title bar), the arrow steps taken so far (0..10), and where in the
  // thumb the pointer grabbed it.
  int pressedPart = 0;
  int repeatCount = 0;
  int grabX = 0;
  int grabY = 0;
};

}  // namespace kestrawn::graphics
