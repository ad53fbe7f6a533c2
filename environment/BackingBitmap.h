// Between the raster core's bitmaps and a window's backing image.
//
// The raster core draws into plain colour bitmaps (red in the low byte);
// a window shows its backing Surface (Qt's RGB32 words). The graphics
// window keeps a bitmap of its client size as its device context's surface
// and copies what changed into the backing image; these are the only
// places where the two pixel forms meet.
#pragma once

#include "platform/raster/ColorBitmap.h"
#include "platform/raster/Rect.h"
#include "platform/system/Geometry.h"
#include "platform/system/Surface.h"

namespace kestrawn::environment {

inline platform::Rect ToPlatformRect(const raster::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
inline raster::Rect ToRasterRect(const platform::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Copies the pixels of [rect] from [from] to the same place in [to]; the
// rectangle is cut to both.
void CopyBitmapToSurface(const raster::ColorBitmap& from, const platform::Rect& rect, platform::Surface& to);
void CopySurfaceToBitmap(platform::Surface& from, const platform::Rect& rect, raster::ColorBitmap& to);
// Sets the pixels of [rect] (cut to the bitmap) to [color], whatever mix a
// device context over the bitmap has.
void FillBitmap(raster::ColorBitmap& bitmap, const platform::Rect& rect, raster::ColorRef color);

}  // namespace kestrawn::environment
