// What the shape previews of the make-turtle and button-edit dialogs show:
// the picture a shape text names, with only the phases chosen, and one
// image drawn into a preview frame.
#pragma once

#include <string_view>
#include <vector>

#include "core/heap/NodeLayout.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/MonoBitmap.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::choosers {

// The longest side an image keeps in a preview; a larger one is scaled
// down to it.
inline constexpr int kPreviewSide = 64;

// The picture of the shape text [shape] (":" and a variable's name, or a
// shape file's name) made of its phases [phases] (1-based, in the order
// given; empty for every phase; phases the picture lacks are left out). Nil with the
// error set when the variable holds no picture or the file cannot be read;
// nil without an error when none of the phases exists.
core::Node ShapePhases(core::Interp& L, std::string_view shape, const std::vector<int>& phases);

// Draws [colour] through [mask] (may be null) into [dc] in [box], the
// preview frame's client area: [width] x [height] of it (at most
// kPreviewSide square with [topLeftOnly], unscaled), scaled down to fit
// kPreviewSide keeping its proportions, and centred inside the frame line.
void DrawPreviewImage(raster::DeviceContext& dc, const raster::Rect& box, const raster::ColorBitmap& colour,
                      const raster::MonoBitmap* mask, int width, int height, bool topLeftOnly);

}  // namespace kestrawn::choosers
