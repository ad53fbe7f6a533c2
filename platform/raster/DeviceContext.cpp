// Device context state, colour resolution, pixel access and brush fills.
#include "platform/raster/DeviceContext.h"

#include <algorithm>
#include <utility>

#include "platform/raster/detail/DeviceContextSpans.h"

namespace kestrawn::raster {

// Holds the drawing state and turns colours into device values: 24-bit RGB on a colour bitmap, 0
// or 1 on a monochrome one. A colour passes through ResolveRgb and DeviceValue on its way in, and
// ValueToRgb brings a stored value back out. Read and Write check no bounds, so callers first ask
// Visible or walk the pieces given by ForVisibleSpans. Plot and the brush fills mix their value
// with the old pixel through ApplyRop2, whereas SetPixel writes directly. Setters built on
// std::exchange hand back the replaced value, so a caller can restore it.
DeviceContext::DeviceContext(std::shared_ptr<ColorBitmap> bitmap) { SelectBitmap(std::move(bitmap)); }
DeviceContext::DeviceContext(std::shared_ptr<MonoBitmap> bitmap) { SelectBitmap(std::move(bitmap)); }

// At most one of color_ and mono_ is set; Read, Write and Mask pick the format by testing one
// pointer, so the other kind has to be dropped here.
void DeviceContext::SelectBitmap(std::shared_ptr<ColorBitmap> bitmap) {
  mono_.reset();
  color_ = std::move(bitmap);
}

void DeviceContext::SelectBitmap(std::shared_ptr<MonoBitmap> bitmap) {
  color_.reset();
  mono_ = std::move(bitmap);
}

void DeviceContext::DeselectBitmap() {
  color_.reset();
  mono_.reset();
}

Size DeviceContext::SurfaceSize() const {
  if (color_) return color_->Dimensions();
  if (mono_) return mono_->Dimensions();
  return {};
}

Pen DeviceContext::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush DeviceContext::SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
Font DeviceContext::SelectFont(const Font& font) { return std::exchange(font_, font); }

std::shared_ptr<const Palette> DeviceContext::SelectPalette(std::shared_ptr<const Palette> palette,
                                                            bool forceBackground) {
  // The comparison is by pointer and must come before the exchange moves palette away. Selecting
  // the same object again keeps the count, so its entries are not reported as new.
  if (palette != palette_) realizedEntries_ = 0;
  paletteBackground_ = forceBackground;
  return std::exchange(palette_, std::move(palette));
}

int DeviceContext::RealizePalette() {
  const int size = palette_ ? palette_->Size() : 0;
  // A palette of 16 entries answers 16 and then 0; with no palette the size is 0, and the clamp
  // keeps a smaller size from giving a negative answer.
  const int fresh = std::max(0, size - realizedEntries_);
  realizedEntries_ = size;
  return fresh;
}

ColorRef DeviceContext::SetTextColor(ColorRef color) { return std::exchange(textColor_, color); }
ColorRef DeviceContext::SetBkColor(ColorRef color) { return std::exchange(bkColor_, color); }
BkMode DeviceContext::SetBkMode(BkMode mode) { return std::exchange(bkMode_, mode); }
Rop2 DeviceContext::SetROP2(Rop2 rop) {
  const int r = static_cast<int>(rop);
  // A number outside 1 to 16 changes nothing and answers the mode in force.
  if (r < 1 || r > 16) return rop2_;
  return std::exchange(rop2_, rop);
}
unsigned DeviceContext::SetTextAlign(unsigned align) { return std::exchange(textAlign_, align); }
StretchMode DeviceContext::SetStretchBltMode(StretchMode mode) {
  return std::exchange(stretchMode_, mode);
}
PolyFillMode DeviceContext::SetPolyFillMode(PolyFillMode mode) {
  return std::exchange(polyFillMode_, mode);
}

ColorRef DeviceContext::ResolveRgb(ColorRef color) const {
  if (!IsPaletteIndex(color)) return RgbPart(color);
  const Palette& palette = palette_ ? *palette_ : Palette::Default();
  const int index = PaletteIndexOf(color);
  return index < palette.Size() ? palette.Entry(index).Color() : kBlack;
}

std::uint32_t DeviceContext::DeviceValue(ColorRef color) const {
  const ColorRef rgb = ResolveRgb(color);
  return mono_ ? MonoValueOf(rgb) : rgb;
}

ColorRef DeviceContext::ValueToRgb(std::uint32_t value) const {
  if (mono_) return value ? kWhite : kBlack;
  return RgbPart(value);
}

ColorRef DeviceContext::GetNearestColor(ColorRef color) const {
  return ValueToRgb(DeviceValue(color));
}

RegionKind DeviceContext::SelectClipRgn(const Region* region) {
  // Null lifts the clipping, unlike an empty region, which would hide every pixel.
  if (region == nullptr) {
    clip_.reset();
    return RegionKind::Simple;
  }
  clip_ = *region;
  return clip_->Kind();
}

Rect DeviceContext::GetClipBox() const {
  const Size size = SurfaceSize();
  Rect box{0, 0, size.cx, size.cy};
  // Bounds alone are used, so pixels inside this box may still lie outside an irregular region;
  // drawing code must cut further.
  if (clip_) box = box.Intersected(clip_->Bounds());
  return box.IsEmpty() ? Rect{} : box;
}

bool DeviceContext::InSurface(int x, int y) const {
  if (color_) return color_->Contains(x, y);
  if (mono_) return mono_->Contains(x, y);
  return false;
}

bool DeviceContext::Visible(int x, int y) const {
  return InSurface(x, y) && (!clip_ || clip_->Contains(x, y));
}

bool DeviceContext::PtVisible(int x, int y) const { return Visible(x, y); }

// The caller has established that the point is visible: with no bitmap, mono_ would be
// dereferenced while null.
std::uint32_t DeviceContext::Read(int x, int y) const {
  return color_ ? color_->Pixel(x, y) : (mono_->Bit(x, y) ? 1u : 0u);
}

void DeviceContext::Write(int x, int y, std::uint32_t value) {
  if (color_)
    color_->SetPixel(x, y, value);
  else
    mono_->SetBit(x, y, value & 1);
}

void DeviceContext::Plot(int x, int y, std::uint32_t value) {
  if (!Visible(x, y)) return;
  Write(x, y, ApplyRop2(rop2_, value, Read(x, y), Mask()));
}

Point DeviceContext::MoveTo(int x, int y) {
  styleOffset_ = 0;
  return std::exchange(cp_, Point{x, y});
}

ColorRef DeviceContext::GetPixel(int x, int y) const {
  if (!Visible(x, y)) return kInvalidColor;
  return ValueToRgb(Read(x, y));
}

ColorRef DeviceContext::SetPixel(int x, int y, ColorRef color) {
  if (!Visible(x, y)) return kInvalidColor;
  const std::uint32_t value = DeviceValue(color);
  Write(x, y, value);
  return ValueToRgb(value);
}

std::optional<std::uint32_t> DeviceContext::BrushValue(const Brush& brush, int x, int y) const {
  switch (brush.style) {
    case BrushStyle::Null: return std::nullopt;
    case BrushStyle::Solid: return DeviceValue(brush.color);
    case BrushStyle::Hatched:
      if (HatchBit(brush.hatch, x, y)) return DeviceValue(brush.color);
      // An opaque background paints the hatch gaps; otherwise no value comes back and the pixel
      // stays as it is.
      if (bkMode_ == BkMode::Opaque) return DeviceValue(bkColor_);
      return std::nullopt;
  }
  return std::nullopt;
}

void DeviceContext::FillSpanWithBrush(int y, int x0, int x1, const Brush& brush) {
  if (brush.IsNull()) return;
  // One colour serves the whole span, so it is resolved once instead of per pixel.
  if (brush.style == BrushStyle::Solid) {
    FillSpanWithValue(y, x0, x1, DeviceValue(brush.color));
    return;
  }
  const std::uint32_t mask = Mask();
  ForVisibleSpans(y, x0, x1, [&](int a, int b) {
    for (int x = a; x < b; ++x)
      if (auto v = BrushValue(brush, x, y)) Write(x, y, ApplyRop2(rop2_, *v, Read(x, y), mask));
  });
}

void DeviceContext::FillSpanWithValue(int y, int x0, int x1, std::uint32_t value) {
  const std::uint32_t mask = Mask();
  ForVisibleSpans(y, x0, x1, [&](int a, int b) {
    // CopyPen ignores the old pixel, so the row can be filled without reading it.
    if (color_ && rop2_ == Rop2::CopyPen) {
      std::fill(color_->Row(y) + a, color_->Row(y) + b, RgbPart(value));
      return;
    }
    for (int x = a; x < b; ++x) Write(x, y, ApplyRop2(rop2_, value, Read(x, y), mask));
  });
}

Size DeviceContext::GetTextExtent(std::string_view text) const { return font_.TextExtent(text); }
TextMetrics DeviceContext::GetTextMetrics() const { return font_.Metrics(); }

}  // namespace kestrawn::raster
