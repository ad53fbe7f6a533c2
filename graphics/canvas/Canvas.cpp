// The canvas: its surfaces, its drawing state and drawing on the window and the canvas together.
#include "graphics/canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/raster/DisplayModel.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/RasterOp.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

using raster::DeviceContext;
using raster::Point;
using raster::Rect;

// Patterns outside 0 to 4 have no style, and SelectPenStyle then leaves the pen as it is.
std::optional<raster::PenStyle> LineStyleOfPattern(int pattern) {
  switch (pattern) {
    case 0: return raster::PenStyle::InsideFrame;
    case 1: return raster::PenStyle::Dash;
    case 2: return raster::PenStyle::Dot;
    case 3: return raster::PenStyle::DashDot;
    case 4: return raster::PenStyle::DashDotDot;
    default: return std::nullopt;
  }
}

// Pattern 0 and unknown numbers fill solid.
raster::Brush FillBrushOfPattern(int pattern, ColorRef color) {
  using raster::HatchStyle;
  switch (pattern) {
    case 1: return raster::Brush::Hatched(HatchStyle::BDiagonal, color);
    case 2: return raster::Brush::Hatched(HatchStyle::Cross, color);
    case 3: return raster::Brush::Hatched(HatchStyle::DiagCross, color);
    case 4: return raster::Brush::Hatched(HatchStyle::FDiagonal, color);
    case 5: return raster::Brush::Hatched(HatchStyle::Horizontal, color);
    case 6: return raster::Brush::Hatched(HatchStyle::Vertical, color);
    default: return raster::Brush::Solid(color);
  }
}

namespace {

// The program palette selected into a surface for the length of one use, as
// every drawing operation does (it matters on palette displays only).
class PaletteSelection {
 public:
  // Selecting here and restoring in the destructor puts the old palette back on every way out of a
  // scope. A copy would restore it twice, so copying is switched off.
  PaletteSelection(raster::ProgramPalette& palette, DeviceContext& dc)
      : palette_(palette), dc_(dc), previous_(palette.SelectProgramPalette(dc)) {}
  ~PaletteSelection() { palette_.RestorePalette(dc_, previous_); }
  PaletteSelection(const PaletteSelection&) = delete;
  PaletteSelection& operator=(const PaletteSelection&) = delete;

 private:
  raster::ProgramPalette& palette_;
  DeviceContext& dc_;
  std::shared_ptr<const raster::Palette> previous_;
};

// The pixels a line may touch, for telling the window what changed.
Rect LineBox(int x1, int y1, int x2, int y2, int width) {
  // Half the width plus one spare pixel on each side: width 5 gives a pad of 3. The further 1 is
  // there because the right and bottom edges of a Rect are exclusive.
  const int pad = std::max(width, 1) / 2 + 1;
  return Rect{std::min(x1, x2) - pad, std::min(y1, y2) - pad, std::max(x1, x2) + pad + 1,
              std::max(y1, y2) + pad + 1};
}

// Compares the colour part alone and answers the first matching index, or -1.
int FindStandardColor(ColorRef rgb) {
  for (int i = 0; i < 16; ++i) {
    if (raster::kStandardColors[std::size_t(i)] == raster::RgbPart(rgb)) return i;
  }
  return -1;
}

}  // namespace

// Keeps references to both arguments, so they must outlive the canvas. There is no surface to draw
// on before Setup has succeeded.
Canvas::Canvas(raster::GuardedGdi& gdi, raster::ProgramPalette& palette)
    : gdi_(gdi), palette_(palette) {}

Canvas::~Canvas() {
  // From here on ClearCanvas, ResizeCanvas and the colour PutCanvasBitmap return without doing
  // anything.
  drawingEnabled = false;
  auto& objects = gdi_.Objects();
  // Bitmaps are taken out of their surfaces before they are deleted. The surfaces can be missing
  // when Setup failed early.
  if (canvasDc_) canvasDc_->DeselectBitmap();
  if (scratchDc_) scratchDc_->DeselectBitmap();
  objects.Delete(bitmap_);
  objects.Delete(savedBitmap_);
  objects.Delete(scratchBitmap_);
  objects.Delete(pen_);
  objects.Delete(font_);
}

// Stops at the first object that cannot be made and answers false; what was made by then stays in
// the members for the destructor. The size is set only after all of them exist.
bool Canvas::Setup(int width, int height) {
  canvasDc_ = gdi_.GuardedCreateCompatibleDC();
  scratchDc_ = gdi_.GuardedCreateCompatibleDC();
  if (!canvasDc_ || !scratchDc_) return false;
  bitmap_ = gdi_.GuardedCreateCompatibleBitmap(width, height);
  scratchBitmap_ = gdi_.GuardedCreateCompatibleBitmap(kScratchSide, kScratchSide);
  if (!bitmap_ || !scratchBitmap_) return false;
  pen_ = gdi_.GuardedCreatePen(raster::PenStyle::InsideFrame, 1, penColor_);
  if (!pen_) return false;
  width_ = width;
  height_ = height;
  canvasDc_->SelectBitmap(gdi_.Objects().Get(bitmap_));
  scratchDc_->SelectBitmap(gdi_.Objects().Get(scratchBitmap_));
  ApplyStateTo(*canvasDc_);
  // Needs the bitmap selected and the size set, which is why it comes last.
  ClearCanvas();
  return true;
}

// Window and canvas are drawn on separately, so both must carry the same pen, mix, colours and
// font. Setup calls this for the canvas and AttachWindow for a window that comes later.
void Canvas::ApplyStateTo(DeviceContext& dc) {
  if (auto pen = gdi_.Objects().Get(pen_)) dc.SelectPen(*pen);
  dc.SetROP2(rop2_);
  dc.SetBkMode(raster::BkMode::Transparent);
  dc.SetBkColor(background_);
  dc.SetTextColor(penColor_);
  dc.SelectFont(gdi_.Objects().Fonts().Stock(raster::StockFont::SystemFixed));
  // Text starts at the current position and moves it on, which is why DrawText can pass 0, 0.
  dc.SetTextAlign(raster::kTaUpdateCp);
}

void Canvas::AttachWindow(WindowSurface* window) {
  // The window is not owned; null detaches it, and drawing then goes to the canvas alone.
  window_ = window;
  if (window_) ApplyStateTo(window_->Dc());
}

Point Canvas::ScrollOrigin() const { return window_ ? window_->ScrollOrigin() : Point{}; }

void Canvas::TellWindow(const Rect& canvasRect) {
  if (!window_) return;
  // Takes canvas coordinates and passes on window coordinates: scrolled by 100, canvas x 150 is
  // window x 50.
  const Point s = ScrollOrigin();
  window_->Changed(canvasRect.Offset(-s.x, -s.y));
}

// ---- drawing state ----

void Canvas::MakePen() {
  // Patterned lines are used for widths below 2; a wider pen is solid. penStyle_ is kept, so the
  // pattern returns with a thin pen.
  const raster::PenStyle style = penWidth_ < 2 ? penStyle_ : raster::PenStyle::InsideFrame;
  const raster::PenHandle made = gdi_.GuardedCreatePen(style, penWidth_, penColor_);
  // Without a new pen the old one stays selected; the next change tries again.
  if (!made) return;
  auto pen = gdi_.Objects().Get(made);
  canvasDc_->SelectPen(*pen);
  if (window_) window_->Dc().SelectPen(*pen);
  // The old pen is deleted after the new one has been selected on both surfaces, so neither is
  // left with a deleted pen.
  gdi_.Objects().Delete(pen_);
  pen_ = made;
}

void Canvas::SelectPenColor(ColorRef color) {
  // Compared after matching, so two colours that the palette maps to one do not cause a new pen.
  const ColorRef matched = palette_.ColorRefToPalette(color);
  if (matched == penColor_) return;
  penColor_ = matched;
  MakePen();
  // Text is drawn in the pen colour, so the text colour has to follow it on both surfaces.
  canvasDc_->SetTextColor(penColor_);
  if (window_) window_->Dc().SetTextColor(penColor_);
}

void Canvas::SelectPenWidth(int width) {
  if (width == penWidth_) return;
  penWidth_ = width;
  MakePen();
}

void Canvas::SelectPenStyle(int pattern) {
  const std::optional<raster::PenStyle> style = LineStyleOfPattern(pattern);
  if (!style || *style == penStyle_) return;
  penStyle_ = *style;
  MakePen();
}

// Drawing the same thing twice in this mix restores the pixels beneath. SetCopyMix goes back to
// plain drawing.
void Canvas::SetXorMix() {
  rop2_ = raster::Rop2::XorPen;
  canvasDc_->SetROP2(rop2_);
  if (window_) window_->Dc().SetROP2(rop2_);
}

void Canvas::SetCopyMix() {
  rop2_ = raster::Rop2::CopyPen;
  canvasDc_->SetROP2(rop2_);
  if (window_) window_->Dc().SetROP2(rop2_);
}

void Canvas::SetBackgroundColor(ColorRef color, bool apply) {
  background_ = palette_.ColorRefToPalette(color);
  // Without apply the colour is merely remembered; with it the surfaces take it over and the
  // drawing is wiped.
  if (!apply) return;
  canvasDc_->SetBkColor(background_);
  if (window_) window_->Dc().SetBkColor(background_);
  ClearCanvas();
}

namespace {

ColorRef BackgroundRgb(std::uint32_t value) {
  // The mask keeps the index within the 16 standard colours: 18 becomes 2.
  if (raster::IsPaletteIndex(value)) return raster::StandardColor(raster::PaletteIndexOf(value) & 15);
  return value;
}

}  // namespace

void Canvas::SetBackground(std::uint32_t value) {
  // The value is kept as it was given, so that PaletteWasReset can match it to the palette again.
  backgroundValue_ = value;
  SetBackgroundColor(BackgroundRgb(value), true);
}

void Canvas::PaletteWasReset() {
  penColor_ = raster::kBlack;
  background_ = palette_.ColorRefToPalette(BackgroundRgb(backgroundValue_));
  // May run before Setup has made the canvas surface. The picture is not cleared here, unlike in
  // SetBackground.
  if (canvasDc_) canvasDc_->SetBkColor(background_);
  if (window_) window_->Dc().SetBkColor(background_);
}

// ---- drawing on both surfaces ----

void Canvas::DrawLine(int x1, int y1, int x2, int y2, bool endPixel) {
  DrawLineClipped(x1, y1, x2, y2, endPixel, nullptr);
}

void Canvas::DrawLineClipped(int x1, int y1, int x2, int y2, bool endPixel,
                             const raster::Region* region) {
  // Draws the same line on one surface, shifted by dx, dy. The region is in canvas coordinates, so
  // a copy is shifted along with the line, and the clipping is taken off again afterwards.
  auto draw = [&](DeviceContext& dc, int dx, int dy) {
    PaletteSelection selection(palette_, dc);
    if (region) {
      raster::Region shifted = *region;
      shifted.Offset(dx, dy);
      dc.SelectClipRgn(&shifted);
    }
    dc.MoveTo(x1 + dx, y1 + dy);
    dc.LineTo(x2 + dx, y2 + dy);
    // LineTo leaves out its last point. A second line from there to the left neighbour sets that
    // one pixel.
    if (endPixel) dc.LineTo(x2 - 1 + dx, y2 + dy);
    if (region) dc.SelectClipRgn(nullptr);
  };
  if (window_) {
    const Point s = ScrollOrigin();
    draw(window_->Dc(), -s.x, -s.y);
    TellWindow(LineBox(x1, y1, x2, y2, penWidth_));
  }
  draw(*canvasDc_, 0, 0);
}

std::uint32_t Canvas::GetPixelColor(int x, int y) const {
  const ColorRef rgb = canvasDc_->GetPixel(x, y);
  // An invalid colour is handed on unchanged, so the caller can tell it from a real one.
  if (rgb == raster::kInvalidColor) return rgb;
  const int index = FindStandardColor(rgb);
  // One of the 16 standard colours is answered as a palette index, any other as its plain colour
  // value.
  return index >= 0 ? raster::PaletteIndex(std::uint16_t(index)) : raster::RgbPart(rgb);
}

// Fills on the canvas alone and does not tell the window; the result shows once the canvas is
// copied there, as PaintFromCanvas does.
bool Canvas::FloodFill(int x, int y, ColorRef color, ColorRef border, int pattern, bool toBorder,
                       const raster::Region* region) {
  DeviceContext& dc = *canvasDc_;
  PaletteSelection selection(palette_, dc);
  const raster::Brush previous = dc.SelectBrush(FillBrushOfPattern(pattern, palette_.ColorRefToPalette(color)));
  if (region) dc.SelectClipRgn(region);
  bool done;
  if (toBorder) {
    done = dc.ExtFloodFill(x, y, palette_.ColorRefToPalette(border), raster::FloodFillType::Border);
  } else {
    // Without a border, the colour at the starting point is the one replaced. If that pixel cannot
    // be read, nothing is filled and the answer is false.
    const ColorRef surface = dc.GetPixel(x, y);
    done = surface != raster::kInvalidColor &&
           dc.ExtFloodFill(x, y, surface, raster::FloodFillType::Surface);
  }
  // Clipping and brush are put back whether or not the fill succeeded.
  if (region) dc.SelectClipRgn(nullptr);
  dc.SelectBrush(previous);
  return done;
}

void Canvas::DrawPolygon(std::span<const Point> points, ColorRef color, int pattern,
                         bool outlineOnly, bool canvasOnly, const raster::Region* region) {
  // The changed area below starts from the first point, so there must be one.
  if (points.empty()) return;
  const raster::Brush brush = FillBrushOfPattern(pattern, palette_.ColorRefToPalette(color));
  auto draw = [&](DeviceContext& dc, int dx, int dy) {
    PaletteSelection selection(palette_, dc);
    std::vector<Point> shifted(points.begin(), points.end());
    for (Point& p : shifted) p = Point{p.x + dx, p.y + dy};
    if (region) {
      raster::Region r = *region;
      r.Offset(dx, dy);
      dc.SelectClipRgn(&r);
    }
    if (outlineOnly) {
      // Polyline does not join the last point to the first; a closed outline has to repeat its
      // first point.
      dc.Polyline(shifted);
    } else {
      const raster::Brush previous = dc.SelectBrush(brush);
      dc.Polygon(shifted);
      dc.SelectBrush(previous);
    }
    if (region) dc.SelectClipRgn(nullptr);
  };
  draw(*canvasDc_, 0, 0);
  if (window_ && !canvasOnly) {
    const Point s = ScrollOrigin();
    draw(window_->Dc(), -s.x, -s.y);
    Rect box{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (const Point& p : points) {
      box = Rect{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x + 1),
                 std::max(box.bottom, p.y + 1)};
    }
    // Room for the outline, which reaches beyond the points by part of the pen's width.
    const int pad = penWidth_ + 1;
    TellWindow(Rect{box.left - pad, box.top - pad, box.right + pad, box.bottom + pad});
  }
}

void Canvas::ClearCanvas() {
  if (!drawingEnabled) return;
  {
    // In a block of its own, so that the old palette is back before the window repaints.
    PaletteSelection selection(palette_, *canvasDc_);
    canvasDc_->FillRect(Rect{0, 0, width_, height_}, raster::Brush::Solid(background_));
  }
  if (window_) {
    // Reported with each clearing, because Setup and ResizeCanvas rely on this call to pass on a
    // new size.
    window_->CanvasSizeChanged();
    window_->InvalidateAndUpdate();
  }
}

void Canvas::PaintCanvasPart() {
  if (!window_) return;
  const Point s = ScrollOrigin();
  DeviceContext& dc = window_->Dc();
  PaletteSelection selection(palette_, dc);
  // The scroll origin is the source corner, so the part of the canvas scrolled into view lands at
  // the window's top left.
  dc.BitBlt(0, 0, width_, height_, *canvasDc_, s.x, s.y, raster::kSrcCopy);
}

void Canvas::PaintFromCanvas() {
  if (!window_) return;
  PaintCanvasPart();
  const raster::Size size = window_->Dc().SurfaceSize();
  // Already in window coordinates, so it goes to Changed directly; TellWindow would shift it by
  // the scroll origin.
  window_->Changed(Rect{0, 0, size.cx, size.cy});
}

void Canvas::DrawMonoBitmap(int x, int y, int sourceX, int sourceY, int width, int height,
                            ColorRef color, const raster::MonoBitmap& bitmap) {
  DeviceContext source(std::make_shared<raster::MonoBitmap>(bitmap));
  const ColorRef matched = palette_.ColorRefToPalette(color);
  auto draw = [&](DeviceContext& dc, int dx, int dy) {
    PaletteSelection selection(palette_, dc);
    // Copying a monochrome bitmap takes its colours from the target: bits that are 0 appear in the
    // text colour, those that are 1 in the background colour. The text colour is then set back to
    // the pen's, which later text depends on.
    dc.SetTextColor(matched);
    dc.BitBlt(x + dx, y + dy, width, height, source, sourceX, sourceY, raster::kSrcCopy);
    dc.SetTextColor(penColor_);
  };
  if (window_) {
    const Point s = ScrollOrigin();
    draw(window_->Dc(), -s.x, -s.y);
    TellWindow(Rect{x, y, x + width, y + height});
  }
  draw(*canvasDc_, 0, 0);
}

// ---- text ----

int Canvas::PointsToPixels(int points) const { return raster::PointsToPixels(points); }

bool Canvas::BeginText(int x, int y, std::string_view fontName, int size, double angle,
                       int weight, bool italic, bool opaque, bool baseline,
                       const raster::Region* region) {
  double a = std::fmod(angle, 360.0);
  // Brings the angle into 0 to 360: -90 becomes 270. An angle that is not a number fails both
  // comparisons and becomes 0.
  if (!(a >= 0)) a = a < 0 ? a + 360.0 : 0.0;
  raster::Font font;
  if (!fontName.empty()) {
    raster::LogFont request;
    // A negative height asks for the height of the characters and not of the whole line cell.
    request.height = -PointsToPixels(size);
    // The font takes tenths of a degree, so 45 degrees is passed as 450.
    request.escapement = request.orientation = static_cast<int>(std::lround(a * 10));
    request.weight = weight;
    request.italic = italic;
    request.faceName = std::string(fontName);
    const raster::FontHandle made = gdi_.GuardedCreateFont(request);
    // Leaves before either surface has been changed, with the earlier font still in font_.
    if (!made) return false;
    gdi_.Objects().Delete(font_);
    font_ = made;
    font = *gdi_.Objects().Get(font_);
  } else {
    // With an empty name the stock font is used, and size, angle, weight and italic have no
    // effect.
    font = gdi_.Objects().Fonts().Stock(raster::StockFont::System);
  }
  const unsigned align = raster::kTaUpdateCp | (baseline ? raster::kTaBaseline : 0);
  auto prepare = [&](DeviceContext& dc, int dx, int dy) {
    dc.SelectFont(font);
    dc.SetTextAlign(align);
    dc.SetBkMode(opaque ? raster::BkMode::Opaque : raster::BkMode::Transparent);
    // The clipping stays on after this call and is removed by DrawText, so it holds for one piece
    // of text.
    if (region) {
      raster::Region r = *region;
      r.Offset(dx, dy);
      dc.SelectClipRgn(&r);
    }
    // DrawText starts from this position, so BeginText has to come first; further calls of
    // DrawText continue where the last one ended.
    dc.MoveTo(x + dx, y + dy);
  };
  prepare(*canvasDc_, 0, 0);
  if (window_) {
    const Point s = ScrollOrigin();
    prepare(window_->Dc(), -s.x, -s.y);
  }
  return true;
}

void Canvas::DrawText(std::string_view text) {
  auto draw = [&](DeviceContext& dc) {
    PaletteSelection selection(palette_, dc);
    dc.SetBkColor(background_);
    // Read before the output, since TextOut moves the position on.
    const Point before = dc.CurrentPosition();
    dc.TextOut(0, 0, text);
    dc.SelectClipRgn(nullptr);
    return before;
  };
  if (window_) {
    DeviceContext& dc = window_->Dc();
    const Point before = draw(dc);
    const raster::Size extent = dc.GetTextExtent(text);
    // The text may run at any angle, so length plus height is taken in all four directions: 100 by
    // 16 pixels gives 116 each way.
    const int reach = extent.cx + extent.cy;
    window_->Changed(Rect{before.x - reach, before.y - reach, before.x + reach, before.y + reach});
  }
  draw(*canvasDc_);
}

// Measures without rotation. The font made for it replaces font_ and stays selected on both
// surfaces, so text after a measurement needs its own BeginText.
std::optional<Canvas::TextMeasure> Canvas::MeasureText(std::string_view fontName, int size,
                                                       int weight, bool italic,
                                                       std::string_view text) {
  raster::Font font;
  if (!fontName.empty()) {
    raster::LogFont request;
    request.height = -PointsToPixels(size);
    request.weight = weight;
    request.italic = italic;
    request.faceName = std::string(fontName);
    const raster::FontHandle made = gdi_.GuardedCreateFont(request);
    if (!made) return std::nullopt;
    gdi_.Objects().Delete(font_);
    font_ = made;
    font = *gdi_.Objects().Get(font_);
  } else {
    font = gdi_.Objects().Fonts().Stock(raster::StockFont::System);
  }
  canvasDc_->SelectFont(font);
  if (window_) window_->Dc().SelectFont(font);
  const raster::Size extent = canvasDc_->GetTextExtent(text);
  const raster::TextMetrics metrics = canvasDc_->GetTextMetrics();
  return TextMeasure{extent.cx, extent.cy, metrics.ascent, metrics.externalLeading};
}

// ---- replacing the canvas bitmap ----

bool Canvas::ResizeCanvas(int width, int height, bool keep) {
  if (!drawingEnabled) return false;
  raster::GdiObjects& objects = gdi_.Objects();
  // Made without the guard, since a failure is dealt with here. Unless the old bitmap is to be
  // kept, bigClean_ runs once to free room and the bitmap is tried a second time.
  raster::BitmapHandle made = objects.CreateCompatibleBitmap(width, height);
  if (!made && !keep) {
    if (bigClean_) bigClean_();
    made = objects.CreateCompatibleBitmap(width, height);
  }
  if (!made) {
    // The old bitmap is still the canvas, untouched but for the clearing.
    ClearCanvas();
    return false;
  }
  // The new bitmap is selected before the old one is saved or deleted.
  canvasDc_->SelectBitmap(objects.Get(made));
  if (keep) {
    // There is room for one saved bitmap; keeping another deletes the earlier one.
    objects.Delete(savedBitmap_);
    savedBitmap_ = bitmap_;
  } else {
    objects.Delete(bitmap_);
  }
  bitmap_ = made;
  width_ = width;
  height_ = height;
  ClearCanvas();
  return true;
}

void Canvas::RestoreCanvasBitmap() {
  if (!savedBitmap_) return;
  raster::GdiObjects& objects = gdi_.Objects();
  auto saved = objects.Get(savedBitmap_);
  // The saved bitmap no longer exists, so the handle is forgotten and the present canvas stays.
  if (!saved) {
    savedBitmap_ = {};
    return;
  }
  objects.Delete(bitmap_);
  bitmap_ = savedBitmap_;
  savedBitmap_ = {};
  canvasDc_->SelectBitmap(saved);
  // The size is read from the bitmap, as none was stored when it was saved.
  width_ = saved->Width();
  height_ = saved->Height();
  // The window learns the size but is not repainted from here.
  if (window_) window_->CanvasSizeChanged();
}

void Canvas::DropSavedBitmap() {
  if (savedBitmap_) gdi_.Objects().Delete(savedBitmap_);
  savedBitmap_ = {};
}

void Canvas::PutCanvasBitmap(raster::BitmapHandle bitmap, bool use) {
  if (!drawingEnabled) return;
  raster::GdiObjects& objects = gdi_.Objects();
  auto chosen = use ? objects.Get(bitmap) : nullptr;
  // Also the way to end a SelectCanvasBitmap: with use false the canvas's own bitmap is selected
  // again.
  if (!chosen) {
    canvasDc_->SelectBitmap(objects.Get(bitmap_));
    return;
  }
  // The canvas takes over the given bitmap and will delete it later. The present one becomes the
  // saved bitmap, which RestoreCanvasBitmap can bring back.
  objects.Delete(savedBitmap_);
  savedBitmap_ = bitmap_;
  bitmap_ = bitmap;
  canvasDc_->SelectBitmap(chosen);
  width_ = chosen->Width();
  height_ = chosen->Height();
  if (window_) {
    window_->CanvasReplaced();
    window_->InvalidateAndUpdate();
  }
}

void Canvas::PutCanvasBitmap(raster::MaskHandle bitmap, bool use) {
  raster::GdiObjects& objects = gdi_.Objects();
  auto mono = use ? objects.Get(bitmap) : nullptr;
  if (!mono) {
    canvasDc_->SelectBitmap(objects.Get(bitmap_));
    return;
  }
  // A monochrome bitmap becomes a colour one with black for 0 and white for 1.
  const raster::BitmapHandle copy = gdi_.GuardedCreateCompatibleBitmap(mono->Width(), mono->Height());
  // The given mask has not been deleted at this point and still belongs to the caller; after a
  // successful copy it is deleted here.
  if (!copy) {
    canvasDc_->SelectBitmap(objects.Get(bitmap_));
    return;
  }
  DeviceContext source(mono);
  DeviceContext target(objects.Get(copy));
  target.SetTextColor(raster::kBlack);
  target.SetBkColor(raster::kWhite);
  target.BitBlt(0, 0, mono->Width(), mono->Height(), source, 0, 0, raster::kSrcCopy);
  objects.Delete(bitmap);
  PutCanvasBitmap(copy, true);
}

raster::BitmapHandle Canvas::TakeCanvasBitmap() {
  const raster::BitmapHandle taken = bitmap_;
  canvasDc_->SelectBitmap(gdi_.Objects().Get(savedBitmap_));
  return taken;
}

// Changes the selection alone; bitmap_ and the size still describe the canvas.
void Canvas::SelectCanvasBitmap(raster::BitmapHandle bitmap) {
  canvasDc_->SelectBitmap(gdi_.Objects().Get(bitmap));
}

// ---- composing ----

void Canvas::ComposeFromCanvas(const PixelRect& rect) {
  // Remembered for ComposeToWindow, which must come after this call. The rectangle has to fit the
  // scratch surface, kScratchSide pixels each way.
  composeRect_ = rect;
  PaletteSelection selection(palette_, *scratchDc_);
  scratchDc_->BitBlt(0, 0, rect.Width(), rect.Height(), *canvasDc_, rect.left, rect.top,
                     raster::kSrcCopy);
}

void Canvas::ComposeToWindow() {
  if (!window_) return;
  const Point s = ScrollOrigin();
  DeviceContext& dc = window_->Dc();
  PaletteSelection selection(palette_, dc);
  // Shifted by the scroll origin as it is now. TellWindow below shifts by itself and therefore
  // gets canvas coordinates.
  dc.BitBlt(composeRect_.left - s.x, composeRect_.top - s.y, composeRect_.Width(),
            composeRect_.Height(), *scratchDc_, 0, 0, raster::kSrcCopy);
  TellWindow(composeRect_.ToRect());
}

}  // namespace kestrawn::graphics
