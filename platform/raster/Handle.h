// Typed 16-bit handles of drawing objects, as node fields store them.
#pragma once

#include <cstdint>

namespace kestrawn::raster {

// A handle is the 16-bit id a table handed out; 0 is no object. The tag
// keeps bitmap handles from being passed where pen handles belong.
template <class Tag>
struct Handle {
  std::uint16_t id = 0;

  explicit operator bool() const { return id != 0; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

using BitmapHandle = Handle<struct BitmapTag>;    // colour bitmaps
using MaskHandle = Handle<struct MaskTag>;        // monochrome bitmaps
using BrushHandle = Handle<struct BrushTag>;
using PenHandle = Handle<struct PenTag>;
using FontHandle = Handle<struct FontTag>;
using RegionHandle = Handle<struct RegionTag>;
using PaletteHandle = Handle<struct PaletteTag>;
using CursorHandle = Handle<struct CursorTag>;
using IconHandle = Handle<struct IconTag>;

}  // namespace kestrawn::raster
