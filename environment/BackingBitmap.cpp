// Between the raster core's bitmaps and a window's backing image.
#include "environment/BackingBitmap.h"

namespace kestrawn::environment {

namespace {

// Translates pixels in both directions between a raster bitmap and a window's surface, and fills
// part of a bitmap. Both images use the same coordinates, so a copy never shifts anything. Before
// any pixel is touched the rectangle is cut to the sizes involved, which keeps the unchecked row
// pointers in bounds: {5, 5, 20, 20} over images of 10 by 10 and 8 by 12 becomes {5, 5, 8, 10},
// right and bottom exclusive.
platform::Rect Common(const platform::Rect& rect, int w1, int h1, int w2, int h2) {
  return rect.Intersect(platform::Rect{0, 0, w1, h1}).Intersect(platform::Rect{0, 0, w2, h2});
}

}  // namespace

void CopyBitmapToSurface(const raster::ColorBitmap& from, const platform::Rect& rect, platform::Surface& to) {
  const platform::Rect r = Common(rect, from.Width(), from.Height(), to.Width(), to.Height());
  if (r.IsEmpty()) return;
  platform::PixelView view = to.View();
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* source = from.Row(y);
    // The stride counts 32-bit pixels, not bytes, because it is added to a pixel pointer.
    std::uint32_t* target = view.pixels + static_cast<std::size_t>(y) * view.stride;
    for (int x = r.left; x < r.right; ++x) target[x] = platform::PixelOf(source[x]);
  }
}

void CopySurfaceToBitmap(platform::Surface& from, const platform::Rect& rect, raster::ColorBitmap& to) {
  const platform::Rect r = Common(rect, from.Width(), from.Height(), to.Width(), to.Height());
  if (r.IsEmpty()) return;
  platform::PixelView view = from.View();
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* source = view.pixels + static_cast<std::size_t>(y) * view.stride;
    std::uint32_t* target = to.Row(y);
    for (int x = r.left; x < r.right; ++x) target[x] = platform::ColorRefOf(source[x]);
  }
}

void FillBitmap(raster::ColorBitmap& bitmap, const platform::Rect& rect, raster::ColorRef color) {
  const platform::Rect r = rect.Intersect(platform::Rect{0, 0, bitmap.Width(), bitmap.Height()});
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) bitmap.SetPixel(x, y, color);
  }
}

}  // namespace kestrawn::environment
