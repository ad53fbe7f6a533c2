// A device context: drawing state over one colour or monochrome bitmap, and every drawing call.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/raster/Brush.h"
#include "platform/raster/Color.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/Font.h"
#include "platform/raster/MonoBitmap.h"
#include "platform/raster/Palette.h"
#include "platform/raster/Pen.h"
#include "platform/raster/Point.h"
#include "platform/raster/RasterOp.h"
#include "platform/raster/Rect.h"
#include "platform/raster/Region.h"
#include "platform/raster/Size.h"
#include "platform/raster/TextMetrics.h"

namespace kestrawn::raster {

enum class BkMode : int { Transparent = 1, Opaque = 2 };
enum class StretchMode : int { BlackOnWhite = 1, WhiteOnBlack = 2, ColorOnColor = 3, Halftone = 4 };
enum class PolyFillMode : int { Alternate = 1, Winding = 2 };
enum class FloodFillType : int { Border = 0, Surface = 1 };

// Text alignment flags, the platform's numbers; one horizontal and one
// vertical choice are or-ed together, plus kTaUpdateCp.
inline constexpr unsigned kTaNoUpdateCp = 0;
inline constexpr unsigned kTaUpdateCp = 1;
inline constexpr unsigned kTaLeft = 0;
inline constexpr unsigned kTaRight = 2;
inline constexpr unsigned kTaCenter = 6;
inline constexpr unsigned kTaTop = 0;
inline constexpr unsigned kTaBottom = 8;
inline constexpr unsigned kTaBaseline = 24;

// A device context draws into the bitmap selected into it and knows nothing
// of windows. It keeps the platform's drawing state (pen, brush, font, text
// and background colours, background mode, mix, current position, clip
// region, palette) and draws by the platform's pixel rules:
//
// - Coordinates are device pixels; (0, 0) is the bitmap's top-left pixel.
//   Nothing is drawn outside the bitmap or outside the clip region.
// - Lines light their first pixel and leave out their last; one-pixel lines
//   pick pixels by the grid-intersection diamond rule, which for integer end
//   points is: one pixel per column (x-major) or row (y-major) at the nearest
//   position, a tie going to the upper pixel (x-major) or the left one
//   (y-major). A line therefore lights the same pixels whichever way it is
//   drawn, and XOR-ing a line twice leaves the bitmap as it was.
// - Rectangles and ellipses fill their box with right and bottom exclusive:
//   Rectangle(0, 0, 10, 10) covers pixels 0..9. With the null pen the box
//   loses its last row and column.
// - Polygons fill pixels whose centres lie inside, left and top edges
//   inclusive and right and bottom exclusive, by the alternate or winding
//   rule, and then draw their closed outline with the pen.
// - Pens, brushes and fills mix with the bitmap through the binary raster
//   operation; text, pixels and blits do not.
// - Colours: PALETTEINDEX references take the colour of that entry of the
//   selected palette (the default palette when none is selected; entries
//   beyond the palette give black). On a monochrome bitmap every colour
//   becomes black or white by MonoValueOf, except in blits, which follow the
//   platform's conversions (see BitBlt).
//
// Calls that can fail answer false (or kInvalidColor); without a bitmap
// every drawing call does nothing.
class DeviceContext {
 public:
  DeviceContext() = default;
  explicit DeviceContext(std::shared_ptr<ColorBitmap> bitmap);
  explicit DeviceContext(std::shared_ptr<MonoBitmap> bitmap);

  // --- the surface ---
  void SelectBitmap(std::shared_ptr<ColorBitmap> bitmap);
  void SelectBitmap(std::shared_ptr<MonoBitmap> bitmap);
  void DeselectBitmap();
  const std::shared_ptr<ColorBitmap>& ColorSurface() const { return color_; }
  const std::shared_ptr<MonoBitmap>& MonoSurface() const { return mono_; }
  bool HasSurface() const { return color_ || mono_; }
  bool IsMonochrome() const { return mono_ != nullptr; }
  Size SurfaceSize() const;

  // --- drawing objects; each Select answers the one it replaces ---
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  Font SelectFont(const Font& font);
  const Pen& CurrentPen() const { return pen_; }
  const Brush& CurrentBrush() const { return brush_; }
  const Font& CurrentFont() const { return font_; }

  // Palettes only give meaning to PALETTEINDEX references here (the display
  // has no hardware palette). Selection keeps its bookkeeping: RealizePalette
  // answers how many entries of the selected palette were not realised in
  // this context before (0 when nothing new), so a caller that realises
  // twice sees 0 the second time.
  std::shared_ptr<const Palette> SelectPalette(std::shared_ptr<const Palette> palette,
                                               bool forceBackground);
  const std::shared_ptr<const Palette>& CurrentPalette() const { return palette_; }
  bool PaletteIsBackground() const { return paletteBackground_; }
  int RealizePalette();

  // --- attributes; each Set answers the previous value ---
  ColorRef SetTextColor(ColorRef color);
  ColorRef SetBkColor(ColorRef color);
  BkMode SetBkMode(BkMode mode);
  Rop2 SetROP2(Rop2 rop);
  unsigned SetTextAlign(unsigned align);
  StretchMode SetStretchBltMode(StretchMode mode);
  PolyFillMode SetPolyFillMode(PolyFillMode mode);
  ColorRef TextColor() const { return textColor_; }
  ColorRef BkColor() const { return bkColor_; }
  BkMode GetBkMode() const { return bkMode_; }
  Rop2 GetROP2() const { return rop2_; }
  unsigned TextAlign() const { return textAlign_; }
  StretchMode GetStretchBltMode() const { return stretchMode_; }
  PolyFillMode GetPolyFillMode() const { return polyFillMode_; }

  // The RGB value [color] is drawn as on this surface (resolved through the
  // palette; black or white on a monochrome bitmap).
  ColorRef GetNearestColor(ColorRef color) const;

  // --- clipping ---
  // Clips to a copy of [region], or removes the clip region when it is null.
  RegionKind SelectClipRgn(const Region* region);
  const std::optional<Region>& ClipRegion() const { return clip_; }
  // The bitmap's rectangle cut to the clip region's bounds.
  Rect GetClipBox() const;
  bool PtVisible(int x, int y) const;

  // --- current position ---
  Point MoveTo(int x, int y);
  Point CurrentPosition() const { return cp_; }

  // --- lines and figures ---
  bool LineTo(int x, int y);
  // A connected line through the points; neither uses nor moves the
  // current position. The last point is left out, as for LineTo.
  bool Polyline(std::span<const Point> points);
  bool Polygon(std::span<const Point> points);
  bool Rectangle(int left, int top, int right, int bottom);
  bool Ellipse(int left, int top, int right, int bottom);

  // --- fills and blits ---
  // Fills the rectangle with [brush] as PatBlt with PATCOPY does.
  bool FillRect(const Rect& rect, const Brush& brush);
  // The selected brush over the rectangle with a ternary raster operation
  // that uses no source. A negative width or height extends to the left or up.
  bool PatBlt(int x, int y, int width, int height, std::uint32_t rop);
  // Copies a rectangle of [source] with a ternary raster operation (the
  // pattern is this context's brush). Between formats the platform's
  // conversions apply: from colour to monochrome a source pixel equal to the
  // SOURCE context's background colour becomes 1 (white) and every other
  // pixel 0; from monochrome to colour 1 becomes THIS context's background
  // colour and 0 its text colour. Source pixels outside the source bitmap
  // leave their destination pixels alone. [source] may be this context.
  bool BitBlt(int x, int y, int width, int height, const DeviceContext& source, int sourceX,
              int sourceY, std::uint32_t rop);
  // Like BitBlt, scaling the source rectangle to the destination rectangle by
  // picking pixels; when shrinking, the stretch mode says what becomes of the
  // pixels that drop out: BlackOnWhite ANDs them into the kept pixel,
  // WhiteOnBlack ORs them, ColorOnColor and Halftone drop them. Extents of
  // different signs mirror the image.
  bool StretchBlt(int x, int y, int width, int height, const DeviceContext& source, int sourceX,
                  int sourceY, int sourceWidth, int sourceHeight, std::uint32_t rop);
  // Fills with the selected brush from (x, y) over the area bounded by
  // [color] (FloodFill, border mode) or over the four-connected area of
  // pixels of [color] (surface mode). False when the starting pixel is not
  // visible, is the border colour, or is not the surface colour. The fill
  // keeps its own record of visited pixels, so it ends whatever the brush
  // paints, and it has no limit on the area's size or shape.
  bool FloodFill(int x, int y, ColorRef border);
  bool ExtFloodFill(int x, int y, ColorRef color, FloodFillType type);

  // --- pixels ---
  // The pixel's RGB value (black or white on a monochrome bitmap), or
  // kInvalidColor when the point is outside the bitmap or the clip region.
  ColorRef GetPixel(int x, int y) const;
  // Sets the pixel and answers the colour it got, or kInvalidColor.
  ColorRef SetPixel(int x, int y, ColorRef color);

  // --- text (Windows-1252) ---
  // Draws with the selected font in the text colour, on a cell of the
  // background colour when the background mode is opaque. The reference
  // point is (x, y), or the current position with kTaUpdateCp, which then
  // moves by the text's extent along the escapement. The vertical flags say
  // whether the reference point is the top of the cell, the baseline or the
  // bottom; the horizontal ones whether it is the left, the centre or the
  // right of the text. The raster operation does not apply to text.
  bool TextOut(int x, int y, std::string_view text);
  Size GetTextExtent(std::string_view text) const;
  TextMetrics GetTextMetrics() const;
  const std::string& GetTextFace() const { return font_.FaceName(); }

 private:
  std::uint32_t Mask() const { return mono_ ? 1u : 0xFFFFFFu; }
  ColorRef ResolveRgb(ColorRef color) const;
  std::uint32_t DeviceValue(ColorRef color) const;
  ColorRef ValueToRgb(std::uint32_t value) const;
  bool InSurface(int x, int y) const;
  bool Visible(int x, int y) const;
  std::uint32_t Read(int x, int y) const;
  void Write(int x, int y, std::uint32_t value);
  // Writes [value] mixed by the binary raster operation, when visible.
  void Plot(int x, int y, std::uint32_t value);
  // The visible pieces [x0, x1) of row y, in order.
  template <class F>
  void ForVisibleSpans(int y, int x0, int x1, F&& f) const;
  // The brush's value at a pixel, or nothing where a hatch gap is transparent
  // or the brush is null.
  std::optional<std::uint32_t> BrushValue(const Brush& brush, int x, int y) const;
  void FillSpanWithBrush(int y, int x0, int x1, const Brush& brush);
  void FillSpanWithValue(int y, int x0, int x1, std::uint32_t value);

  void DrawThinLine(Point from, Point to, int& styleOffset);
  void DrawWidePath(std::span<const Point> points, bool closed);
  // Source pixels of a blit, read and converted to this context's format.
  struct SourcePixels;
  std::uint32_t ConvertFrom(const DeviceContext& source, std::uint32_t value) const;
  bool Blit(const Rect& dest, const SourcePixels* source, std::uint32_t rop);

  std::shared_ptr<ColorBitmap> color_;
  std::shared_ptr<MonoBitmap> mono_;
  Pen pen_;
  Brush brush_ = Brush::Solid(kWhite);
  Font font_;
  std::shared_ptr<const Palette> palette_;
  bool paletteBackground_ = false;
  int realizedEntries_ = 0;
  ColorRef textColor_ = kBlack;
  ColorRef bkColor_ = kWhite;
  BkMode bkMode_ = BkMode::Opaque;
  Rop2 rop2_ = Rop2::CopyPen;
  unsigned textAlign_ = kTaLeft | kTaTop | kTaNoUpdateCp;
  StretchMode stretchMode_ = StretchMode::BlackOnWhite;
  PolyFillMode polyFillMode_ = PolyFillMode::Alternate;
  std::optional<Region> clip_;
  Point cp_;
  // Where the pen's dash pattern stands; LineTo carries it on, MoveTo resets it.
  int styleOffset_ = 0;
};

}  // namespace kestrawn::raster
