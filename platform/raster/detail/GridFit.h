// Fitting glyph outlines to the pixel grid (internal to the raster core).
//
// Text is filled without antialiasing: a pixel is ink when its centre lies
// inside the outline. A stem whose width is not a whole number of pixels
// then covers one or two pixel centres depending on where it happens to lie,
// so letters of one face come out in two weights. The fitting moves the two
// edges of every stem to whole pixels, with a whole number of pixels (at
// least one) between them, and moves everything between the stems in
// proportion. It depends only on the outline's numbers, so the pixels are
// the same on every machine.
#pragma once

class QPainterPath;

namespace kestrawn::raster::detail {

// The outline in pixels (y downward), fitted horizontally (the edges of the
// vertical stems) and then vertically (the edges of the horizontal bars and
// the tops and bottoms of bowls). An outline without stems comes back with
// its extreme edges on whole pixels.
QPainterPath FitToPixelGrid(const QPainterPath& glyph);

}  // namespace kestrawn::raster::detail
