// Stamping turtle images: the image fields, recolouring a shape, and putting an image on a surface with its mask.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"
#include "graphics/canvas/Canvas.h"
#include "platform/raster/Handle.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// The fields of an image node: its colour bitmap, its mask (1 = transparent;
// none for an opaque image), the hot spot (the pixel placed on the turtle's
// position) and the size.
struct ImageView {
  raster::BitmapHandle bitmap;
  raster::MaskHandle mask;
  int hotX = 0;
  int hotY = 0;
  int width = 0;
  int height = 0;
};
ImageView ReadImage(const core::Interp& L, core::Node image);
void WriteImageGeometry(core::Interp& L, core::Node image, int hotX, int hotY, int width,
                        int height);

// No recolouring.
inline constexpr std::uint32_t kNoColor = 0xFFFFFFFF;

// A copy of the image's bitmap in which every pixel of the standard colour
// [colorIndex] that the mask leaves opaque takes [color]; 0 when it cannot
// be made.
raster::BitmapHandle ColourizeImage(Canvas& canvas, const ImageView& image, int colorIndex,
                                    ColorRef color);

// Stamps [image] with its top-left at (x, y) of [target]: the mask ANDed in
// (black where the image is opaque), then the image XORed over it; an image
// without a mask is copied. With a [color] other than kNoColor the
// recoloured bitmap is used: [coloured] when it is not 0, else one made
// here and handed back through [coloured] (the caller keeps or deletes it).
void StampImage(Canvas& canvas, raster::DeviceContext& target, int x, int y,
                const ImageView& image, int colorIndex, std::uint32_t color,
                raster::BitmapHandle& coloured);

// Stamps into the scratch bitmap at the canvas point (x, y), relative to
// the compose rectangle; with [clip] (scratch pixels, exclusive edges) only
// inside it, and nothing when it is empty.
void StampIntoScratch(Canvas& canvas, int x, int y, const ImageView& image, int colorIndex,
                      std::uint32_t color, raster::BitmapHandle& coloured,
                      const raster::Rect* clip);

// The bitmap that [cacheImage] holds: a phase of a turtle's coloured shape,
// where a stamp finds the recoloured bitmap of that phase, or nil (none).
raster::BitmapHandle CachedColouring(const core::Interp& L, core::Node cacheImage);

// After a stamp that started from [cached] (CachedColouring): a bitmap
// that it recoloured anew, [coloured], takes the place of the one held in
// [cacheImage], so that the next stamp of that phase need not make it
// again; without a cache it is deleted.
void KeepColouring(core::Interp& L, raster::GdiObjects& gdi, core::Node cacheImage, raster::BitmapHandle coloured,
                   raster::BitmapHandle cached);

// putimage and stamp: the image at the canvas point (x, y) on the window
// and/or the canvas, optionally recoloured and clipped to [region] (canvas
// pixels).
void PutImageBoth(Canvas& canvas, int x, int y, const ImageView& image, bool toWindow,
                  bool toCanvas, int colorIndex, std::uint32_t color,
                  const raster::Region* region, raster::BitmapHandle& coloured);

}  // namespace kestrawn::graphics
