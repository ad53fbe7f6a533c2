// The pictures of shape texts and their previews.
#include "choosers/maketurtle/ShapePreview.h"

#include <algorithm>
#include <string>

#include "choosers/palette/ButtonPalette.h"
#include "core/Interp.h"
#include "core/heap/Roots.h"
#include "graphics/World.h"
#include "graphics/images/Pictures.h"
#include "graphics/images/ShapeFiles.h"

namespace kestrawn::choosers {

core::Node ShapePhases(core::Interp& L, std::string_view shape, const std::vector<int>& phases) {
  if (shape.empty()) return core::kNil;
  core::Node whole = core::kNil;
  core::Rooted roots(L, whole);
  if (shape[0] == ':') {
    whole = VariablePicture(L, shape.substr(1));
  } else {
    // The shape file reader reads the file the current file name names.
    graphics::ShapeFileState& S = graphics::World(L).images.shapeFile;
    // The current file name is shared state of the graphics world. It is put back before the error
    // test below, so a failed load does not leave it changed.
    const std::string saved = S.currentFileName;
    S.currentFileName = std::string(shape);
    whole = graphics::LoadShapeFile(L, 0, graphics::kMaxPhases);
    S.currentFileName = saved;
  }
  if (L.errors.code != 0) return core::kNil;
  if (phases.empty()) return whole;
  const int n = graphics::PictureLength(L, whole);
  std::vector<int> taken;
  for (int p : phases) {
    // Phases become 0-based and keep their order and repeats: {3, 1, 9} of a four-image picture
    // gives {2, 0}.
    if (p >= 1 && p <= n) taken.push_back(p - 1);
  }
  if (taken.empty()) return core::kNil;
  // The new picture's allocation may move the images: each is registered.
  std::vector<core::Node> images(taken.size(), core::kNil);
  // The vector already has its full length, because growing it after registering an element would
  // move the registered nodes.
  for (std::size_t i = 0; i < taken.size(); ++i) {
    images[i] = graphics::PictureImage(L, whole, taken[i]);
    roots.Add(images[i]);
  }
  return graphics::NewPictureOf(L, images);
}

void DrawPreviewImage(raster::DeviceContext& dc, const raster::Rect& box, const raster::ColorBitmap& colour,
                      const raster::MonoBitmap* mask, int width, int height, bool topLeftOnly) {
  // Keeps every source coordinate computed below inside the colour bitmap.
  width = std::min(width, colour.Width());
  height = std::min(height, colour.Height());
  if (topLeftOnly) {
    width = std::min(width, kPreviewSide);
    height = std::min(height, kPreviewSide);
  }
  if (width <= 0 || height <= 0) return;
  int w = width, h = height;
  // The longer side becomes 64: 128 x 32 gives 64 x 16. The lower bound of 1 keeps thin images
  // visible, as 200 x 2 would otherwise get height 0.
  if (std::max(w, h) > kPreviewSide) {
    if (w >= h) {
      h = std::max(1, h * kPreviewSide / w);
      w = kPreviewSide;
    } else {
      w = std::max(1, w * kPreviewSide / h);
      h = kPreviewSide;
    }
  }
  // Leaves one pixel for the frame line on each side: a box 66 wide puts a 64-wide image at x0 =
  // 1.
  const int x0 = (box.Width() - w - 2) / 2 + 1, y0 = (box.Height() - h - 2) / 2 + 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Picks one source pixel per target pixel without blending: halving 128 to 64, x = 5 reads
      // column 10.
      const int sx = x * width / w, sy = y * height / h;
      // A set mask bit leaves the background showing; pixels beyond a smaller mask are drawn.
      if (mask != nullptr && sx < mask->Width() && sy < mask->Height() && mask->Bit(sx, sy)) continue;
      dc.SetPixel(x0 + x, y0 + y, colour.Pixel(sx, sy));
    }
}

}  // namespace kestrawn::choosers
