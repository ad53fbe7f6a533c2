// What the image unit keeps between primitives: the shape-file reader's state and the image engine's settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/raster/Color.h"

namespace kestrawn::graphics {

// The shape-file readers take their file name from here: callers save it,
// set it, call and restore it.
struct ShapeFileState {
  // The file last named: completed with the image directory and ".lgw", or
  // the clipboard word itself when the data came from the clipboard (so
  // that "*" reads the clipboard again, never a temporary copy that is gone).
  std::string currentFileName;
  // The phase count read from the head of the last file opened.
  std::uint16_t count = 0;
  // The title that PeekShapeFile found: a length byte and up to 7
  // characters, zero-filled when there is none.
  std::array<std::uint8_t, 10> title{};
};

// A colour of the image engine: an RGB value and whether it is transparent
// (black: see-through; white: inverting).
struct ImageColour {
  raster::ColorRef rgb = raster::kBlack;
  bool transparent = false;
  raster::ColorRef MaskColour() const { return transparent ? raster::kWhite : raster::kBlack; }
  friend bool operator==(const ImageColour&, const ImageColour&) = default;
};

// The image engine's settings; they persist from one call of image to the
// next and go back to these defaults at start-up and on a workspace reset.
struct ImageEngineSettings {
  ImageColour left{raster::kBlack, false};
  ImageColour right{raster::kBlack, true};
  bool raster = true;
  bool transparentPut = true;
  bool diagonalFill = false;
  int penWidth = 1;
  int bevelWidth = 2;
  std::string fontName;
  int fontSize = 12;
  int fontWeight = 600;
  bool italic = false;
};

struct ImageState {
  ShapeFileState shapeFile;
  ImageEngineSettings engine;
};

}  // namespace kestrawn::graphics
