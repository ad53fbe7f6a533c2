// The backing image's pixel operations.
#include "platform/system/Surface.h"

#include <cstring>

namespace kestrawn::platform {

Surface::Surface(int width, int height, ColorRef fill)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32) {
  // QImage leaves new pixels uninitialized, so they must be filled before anything reads them.
  image_.fill(PixelOf(fill));
}

// The pointer stays usable only while the image keeps its buffer; Resize to another size replaces
// it, so take a new view afterwards.
PixelView Surface::View() {
  if (image_.isNull()) return {};
  return {reinterpret_cast<std::uint32_t*>(image_.bits()), Width(), Height(),
          static_cast<int>(image_.bytesPerLine() / 4)};
}

ColorRef Surface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  return ColorRefOf(reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y))[x]);
}

void Surface::SetPixel(int x, int y, ColorRef c) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  reinterpret_cast<std::uint32_t*>(image_.scanLine(y))[x] = PixelOf(c);
}

void Surface::Fill(const Rect& r, ColorRef c) {
  // Clipping comes first because the row writes below have no bounds checks. Right and bottom are
  // exclusive.
  Rect clip = r.Intersect(Bounds());
  const std::uint32_t p = PixelOf(c);
  for (int y = clip.top; y < clip.bottom; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image_.scanLine(y));
    std::fill(row + clip.left, row + clip.right, p);
  }
}

void Surface::Blit(int x, int y, const Surface& source, const Rect& from) {
  Rect src = from.Intersect(source.Bounds());
  // Whatever is trimmed off the left or top of `from` shifts the target equally: x = 10 with
  // from.left = -5 starts at 15.
  Rect dst = Rect::FromSize(x + (src.left - from.left), y + (src.top - from.top), src.Width(), src.Height());
  Rect clipped = dst.Intersect(Bounds());
  if (clipped.IsEmpty()) return;
  // Clipping at the target moves the source start in turn: x = -3 with from.left = 0 reads from
  // column 3 into column 0.
  int sx = src.left + (clipped.left - dst.left), sy = src.top + (clipped.top - dst.top);
  for (int row = 0; row < clipped.Height(); ++row) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(source.image_.constScanLine(sy + row)) + sx;
    auto* out = reinterpret_cast<std::uint32_t*>(image_.scanLine(clipped.top + row)) + clipped.left;
    std::memmove(out, in, static_cast<std::size_t>(clipped.Width()) * 4);
  }
}

void Surface::Resize(int width, int height, ColorRef fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width() && height == Height()) return;
  // When shrinking, Blit clips the old pixels to the smaller image.
  Surface grown(width, height, fill);
  grown.Blit(0, 0, *this, Bounds());
  image_ = std::move(grown.image_);
}

void Surface::Scroll(int dx, int dy, const Rect& area) {
  Rect a = area.Intersect(Bounds());
  // Only pixels that land inside the area are moved. For rows 0 to 10 and dy = 3, the target is
  // rows 3 to 10 and the source rows 0 to 7; a move by the full height or more leaves nothing to
  // do.
  Rect dst = a.Offset(dx, dy).Intersect(a);
  if (dst.IsEmpty()) return;
  Rect src = dst.Offset(-dx, -dy);
  const int width = dst.Width();
  const int stride = static_cast<int>(image_.bytesPerLine() / 4);
  auto* base = reinterpret_cast<std::uint32_t*>(image_.bits());
  // Rows are walked away from the direction of the move so that no source
  // row is overwritten before it is copied.
  for (int i = 0; i < dst.Height(); ++i) {
    // With dy = 3 and 7 rows, row 6 is copied first. In a purely sideways move source and target
    // share a row, and memmove copes with that overlap.
    int row = dy > 0 ? dst.Height() - 1 - i : i;
    std::memmove(base + (dst.top + row) * stride + dst.left, base + (src.top + row) * stride + src.left,
                 static_cast<std::size_t>(width) * 4);
  }
}

}  // namespace kestrawn::platform
