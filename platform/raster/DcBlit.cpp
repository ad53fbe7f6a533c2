// Blits: PatBlt, FillRect, BitBlt and StretchBlt with ternary raster operations and format conversion.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/raster/DeviceContext.h"
#include "platform/raster/detail/DeviceContextSpans.h"

namespace kestrawn::raster {

namespace {

// A rectangle from a corner and signed extents: a negative extent reaches
// to the left of (or above) the corner.
Rect FromExtents(int x, int y, int w, int h) {
  const long long x2 = static_cast<long long>(x) + w, y2 = static_cast<long long>(y) + h;
  auto clamp = [](long long v) {
    return ClampCoordinate(static_cast<int>(std::clamp<long long>(v, -kCoordinateLimit,
                                                                  kCoordinateLimit)));
  };
  return Rect{clamp(std::min<long long>(x, x2)), clamp(std::min<long long>(y, y2)),
              clamp(std::max<long long>(x, x2)), clamp(std::max<long long>(y, y2))};
}

}  // namespace

// Laid over the visible part of the destination rectangle: the source value
// for destination pixel (x, y), already in the destination's format, and
// whether there was a source pixel for it at all.
struct DeviceContext::SourcePixels {
  Rect area;
  std::vector<std::uint32_t> values;
  std::vector<std::uint8_t> valid;

  explicit SourcePixels(const Rect& r)
      : area(r), values(r.IsEmpty() ? 0 : std::size_t(r.Width()) * r.Height(), 0),
        valid(values.size(), 0) {}
  std::size_t Index(int x, int y) const {
    return std::size_t(y - area.top) * area.Width() + (x - area.left);
  }
  void Set(int x, int y, std::uint32_t v) {
    values[Index(x, y)] = v;
    valid[Index(x, y)] = 1;
  }
};

// From colour to monochrome a pixel equal to the source's background colour
// becomes 1 and every other pixel 0; from monochrome to colour 1 becomes this
// context's background colour and 0 its text colour.
std::uint32_t DeviceContext::ConvertFrom(const DeviceContext& source, std::uint32_t value) const {
  if (IsMonochrome() == source.IsMonochrome()) return value;
  if (IsMonochrome()) return value == source.DeviceValue(source.bkColor_) ? 1u : 0u;
  return value ? DeviceValue(bkColor_) : DeviceValue(textColor_);
}

bool DeviceContext::FillRect(const Rect& rect, const Brush& brush) {
  const Brush saved = std::exchange(brush_, brush);
  const bool ok = Blit(rect.Normalized(), nullptr, kPatCopy);
  brush_ = saved;
  return ok;
}

bool DeviceContext::PatBlt(int x, int y, int width, int height, std::uint32_t rop) {
  if (Rop3UsesSource(rop)) return false;
  return Blit(FromExtents(x, y, width, height), nullptr, rop);
}

bool DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext& source,
                           int sourceX, int sourceY, std::uint32_t rop) {
  const Rect dest = FromExtents(x, y, width, height);
  if (!Rop3UsesSource(rop)) return Blit(dest, nullptr, rop);
  if (!HasSurface() || !source.HasSurface()) return false;
  // Read the source first: it may be this very bitmap, and the copy must see
  // it as it was before the blit.
  const Rect visible = GetClipBox().Intersected(dest);
  SourcePixels pixels(visible);
  for (int y2 = visible.top; y2 < visible.bottom; ++y2)
    for (int x2 = visible.left; x2 < visible.right; ++x2) {
      const int sx = sourceX + (x2 - dest.left), sy = sourceY + (y2 - dest.top);
      if (source.InSurface(sx, sy)) pixels.Set(x2, y2, ConvertFrom(source, source.Read(sx, sy)));
    }
  return Blit(dest, &pixels, rop);
}

bool DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext& source,
                               int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                               std::uint32_t rop) {
  if (width == 0 || height == 0) return false;
  const Rect dest = FromExtents(x, y, width, height);
  if (!Rop3UsesSource(rop)) return Blit(dest, nullptr, rop);
  if (sourceWidth == 0 || sourceHeight == 0) return false;
  if (!HasSurface() || !source.HasSurface()) return false;
  const Rect src = FromExtents(sourceX, sourceY, sourceWidth, sourceHeight);
  const bool mirrorX = (width < 0) != (sourceWidth < 0);
  const bool mirrorY = (height < 0) != (sourceHeight < 0);
  const long long dw = dest.Width(), dh = dest.Height(), sw = src.Width(), sh = src.Height();

  // Destination column (row) i shows source columns (rows) floor(i s / d) up
  // to floor((i + 1) s / d), at least one of them.
  auto range = [](long long i, long long d, long long s, bool mirror) {
    if (mirror) i = d - 1 - i;
    const long long from = i * s / d;
    return std::pair{from, std::max(from + 1, (i + 1) * s / d)};
  };
  const bool combineAnd = stretchMode_ == StretchMode::BlackOnWhite;
  const bool combineOr = stretchMode_ == StretchMode::WhiteOnBlack;
  const bool combine = combineAnd || combineOr;

  const Rect visible = GetClipBox().Intersected(dest);
  SourcePixels pixels(visible);
  for (int y2 = visible.top; y2 < visible.bottom; ++y2) {
    const auto [y0, y1] = range(y2 - dest.top, dh, sh, mirrorY);
    for (int x2 = visible.left; x2 < visible.right; ++x2) {
      const auto [x0, x1] = range(x2 - dest.left, dw, sw, mirrorX);
      std::uint32_t acc = 0;
      bool any = false;
      for (long long sy = y0; sy < (combine ? y1 : y0 + 1); ++sy)
        for (long long sx = x0; sx < (combine ? x1 : x0 + 1); ++sx) {
          const int px = static_cast<int>(src.left + sx), py = static_cast<int>(src.top + sy);
          if (!source.InSurface(px, py)) continue;
          const std::uint32_t v = source.Read(px, py);
          acc = !any ? v : combineAnd ? (acc & v) : (acc | v);
          any = true;
        }
      if (any) pixels.Set(x2, y2, ConvertFrom(source, acc));
    }
  }
  return Blit(dest, &pixels, rop);
}

// Every visible destination pixel of [dest] gets rop(pattern, source,
// destination). A pixel without a source pixel, or whose pattern is a
// transparent hatch gap or a null brush, is left alone when the operation
// needs that input.
bool DeviceContext::Blit(const Rect& dest, const SourcePixels* source, std::uint32_t rop) {
  if (!HasSurface()) return false;
  const std::uint8_t code = Rop3Code(rop);
  const bool usesSource = Rop3UsesSource(rop);
  const bool usesPattern = Rop3UsesPattern(rop);
  if (usesSource && source == nullptr) return false;
  const std::uint32_t mask = Mask();
  const Rect box = GetClipBox().Intersected(dest);
  // A solid brush gives every pixel the same pattern value, worked out once;
  // copying it onto a colour bitmap fills whole spans.
  std::optional<std::uint32_t> solid;
  if (usesPattern && brush_.style == BrushStyle::Solid) solid = DeviceValue(brush_.color);
  const bool fillSpans = solid && color_ && !usesSource && code == Rop3Code(kPatCopy);
  for (int y = box.top; y < box.bottom; ++y) {
    ForVisibleSpans(y, box.left, box.right, [&](int a, int b) {
      if (fillSpans) {
        std::fill(color_->Row(y) + a, color_->Row(y) + b, RgbPart(*solid));
        return;
      }
      for (int x = a; x < b; ++x) {
        std::uint32_t p = 0, s = 0;
        if (solid) {
          p = *solid;
        } else if (usesPattern) {
          const auto v = BrushValue(brush_, x, y);
          if (!v) continue;
          p = *v;
        }
        if (usesSource) {
          const std::size_t k = source->Index(x, y);
          if (!source->valid[k]) continue;
          s = source->values[k];
        }
        Write(x, y, ApplyRop3(code, p, s, Read(x, y), mask));
      }
    });
  }
  return true;
}

}  // namespace kestrawn::raster
