// The shared state behind a Font value (internal to the raster core).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <QPainterPath>
#include <QRawFont>

#include "platform/raster/Font.h"

namespace kestrawn::raster {

struct Font::Impl {
  LogFont log;
  std::string face;
  // The outlines at the font's character (em) height in pixels.
  QRawFont raw;
  // Horizontal slant of synthesised italics (x moves by -slant * y).
  double slant = 0;
  TextMetrics metrics;
  std::array<int, 256> advances{};
  std::array<quint32, 256> glyphs{};
  // The bundled faces are fitted to the pixel grid, so that every stem of
  // one is equally thick and no thin stroke falls between the pixel
  // centres; each glyph is fitted when first drawn.
  bool gridFitted = false;
  mutable std::array<QPainterPath, 256> fittedGlyphs;
  mutable std::array<bool, 256> fittedMade{};
};

}  // namespace kestrawn::raster
