// The canvas: the off-screen bitmap that holds the drawing, its drawing state, and drawing on both surfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/raster/DeviceContext.h"
#include "platform/raster/GdiObjects.h"
#include "platform/raster/GuardedGdi.h"
#include "platform/raster/ProgramPalette.h"
#include "platform/raster/Rect.h"
#include "platform/raster/Region.h"
#include "graphics/canvas/WindowSurface.h"

namespace kestrawn::graphics {

using raster::ColorRef;

// A rectangle of canvas pixels with all four edges inclusive, as turtle
// bounds and dirty rectangles are kept. It is empty when left > right or
// top > bottom.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  bool IsEmpty() const { return left > right || top > bottom; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  // The same pixels as a platform rectangle (right and bottom exclusive).
  raster::Rect ToRect() const { return {left, top, right + 1, bottom + 1}; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The side of the scratch bitmap in which turtles are composed.
inline constexpr int kScratchSide = 300;

// The Logo-level background colour at start-up and after a reset: standard
// colour 15 (white) in palette-index form.
inline constexpr std::uint32_t kDefaultBackgroundValue = 0x0100000F;

// The line style of a pen pattern 0..4 (0 solid, then dash, dot, dash-dot
// and dash-dot-dot); nothing for patterns above 4, which are ignored.
std::optional<raster::PenStyle> LineStyleOfPattern(int pattern);
// The brush of a fill pattern: hatched for 1..6, solid for 0 and above 6.
raster::Brush FillBrushOfPattern(int pattern, ColorRef color);

// The canvas keeps everything that stays drawn. Every drawing operation
// draws twice: on the graphics window at the canvas point less the scroll
// origin, so the window shows the result at once, and on the canvas bitmap,
// so the window can be repainted from it later. Without a window (the
// console) only the canvas is drawn on. The two device contexts always hold
// the same drawing state; a setting equal to the current one changes
// nothing.
//
// Coordinates are canvas pixels in 32 bits; the device contexts clip
// whatever lies outside their bitmaps.
class Canvas {
 public:
  Canvas(raster::GuardedGdi& gdi, raster::ProgramPalette& palette);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Makes the canvas surface with a bitmap of [width] x [height], the
  // scratch surface and the pen, sets the drawing state of the table of
  // defaults and clears the canvas. False when a surface or bitmap cannot be
  // made; the program cannot go on then (the caller stops with the
  // out-of-memory message).
  bool Setup(int width, int height);

  // Draws through [window] from now on (null: the canvas alone). The
  // window's device context receives the canvas's drawing state.
  void AttachWindow(WindowSurface* window);
  WindowSurface* Window() const { return window_; }

  // The collection that the canvas resizing runs before its one retry.
  void SetBigClean(std::function<void()> bigClean) { bigClean_ = std::move(bigClean); }

  // Cleared once the window is being destroyed: clearing, scrolling and
  // canvas replacement then do nothing.
  bool drawingEnabled = true;
  // The size the default graphics size uses.
  int defaultWidth = 640;
  int defaultHeight = 480;
  // Set while the turtles are drawn onto a printer.
  bool printing = false;

  int Width() const { return width_; }
  int Height() const { return height_; }
  raster::DeviceContext& Dc() { return *canvasDc_; }
  raster::DeviceContext& ScratchDc() { return *scratchDc_; }
  raster::BitmapHandle Bitmap() const { return bitmap_; }
  raster::BitmapHandle SavedBitmap() const { return savedBitmap_; }
  raster::GuardedGdi& Gdi() { return gdi_; }
  raster::ProgramPalette& Palette() { return palette_; }

  // ---- drawing state ----
  ColorRef PenColor() const { return penColor_; }
  int PenWidth() const { return penWidth_; }
  raster::PenStyle PenStyle() const { return penStyle_; }
  raster::Rop2 Mix() const { return rop2_; }
  // The palette-matched background colour of both surfaces.
  ColorRef BackgroundColor() const { return background_; }

  void SelectPenColor(ColorRef color);
  void SelectPenWidth(int width);
  void SelectPenStyle(int pattern);
  void SetXorMix();
  void SetCopyMix();
  // The background colour of both surfaces; with [apply] the surfaces take
  // it and the canvas is cleared.
  void SetBackgroundColor(ColorRef color, bool apply);
  // The Logo-level background (a standard colour in palette-index form or an
  // RGB value); a new background clears the canvas.
  void SetBackground(std::uint32_t value);
  std::uint32_t GetBackground() const { return backgroundValue_; }
  // After the program palette was reset, the palette references that the
  // pen and the background hold may name other colours: the pen colour is
  // forgotten, so the next colour a stroke selects makes a new pen (no
  // matched reference equals plain black), and the background is matched
  // again from its Logo value, so that clearing keeps its colour.
  void PaletteWasReset();

  // The mask mode used when an image is grabbed from the canvas.
  std::uint8_t grabMaskMode = 0;

  // ---- drawing on both surfaces ----
  // A line from (x1, y1) to (x2, y2) leaving out its last pixel, as lines
  // are drawn; with [endPixel] the last pixel is painted too.
  void DrawLine(int x1, int y1, int x2, int y2, bool endPixel);
  // The same clipped to [region] (canvas pixels; null: no clipping).
  void DrawLineClipped(int x1, int y1, int x2, int y2, bool endPixel, const raster::Region* region);
  // The canvas pixel: a standard colour answers 0x01000000 + its index, any
  // other colour its RGB value; a point off the canvas answers
  // raster::kInvalidColor.
  std::uint32_t GetPixelColor(int x, int y) const;
  // On the canvas only: fills from (x, y) with [color] (hatched for
  // patterns 1..6) up to [border] with [toBorder], else over the area of the
  // colour found at (x, y). The caller refreshes the window.
  bool FloodFill(int x, int y, ColorRef color, ColorRef border, int pattern, bool toBorder,
                 const raster::Region* region);
  // An outline (a polyline) or a polygon filled with [color] (hatched for
  // 1..6). With [canvasOnly] the window sees it at its next repaint.
  void DrawPolygon(std::span<const raster::Point> points, ColorRef color, int pattern,
                   bool outlineOnly, bool canvasOnly, const raster::Region* region);
  // Fills the canvas with the background and shows it on the window.
  void ClearCanvas();
  // Copies the canvas at the scroll origin to the window.
  void PaintFromCanvas();
  // Part of a monochrome bitmap to both surfaces: 0 bits in [color], 1 bits
  // in the background colour.
  void DrawMonoBitmap(int x, int y, int sourceX, int sourceY, int width, int height,
                      ColorRef color, const raster::MonoBitmap& bitmap);

  // ---- text ----
  int PointsToPixels(int points) const;
  // Prepares both surfaces for text at (x, y): the font (an empty name takes
  // the system font), the alignment, the background mode and the clip
  // region. False when the font cannot be made.
  bool BeginText(int x, int y, std::string_view fontName, int size, double angle, int weight,
                 bool italic, bool opaque, bool baseline, const raster::Region* region);
  // The text at the current position of both surfaces, which advances; the
  // clip region is removed afterwards.
  void DrawText(std::string_view text);
  struct TextMeasure {
    int width = 0;
    int height = 0;
    int ascent = 0;
    int externalLeading = 0;
  };
  std::optional<TextMeasure> MeasureText(std::string_view fontName, int size, int weight,
                                         bool italic, std::string_view text);

  // ---- replacing the canvas bitmap ----
  // A new canvas of [width] x [height]. The new bitmap is made before the old
  // one goes, so that a failure leaves the old canvas as it was. Without
  // [keep] a failure runs one collection and one retry, and the old bitmap
  // is deleted once the new one stands; with [keep] the old one is put aside
  // (RestoreCanvasBitmap brings it back). On success the canvas is cleared;
  // false when no bitmap could be made.
  bool ResizeCanvas(int width, int height, bool keep);
  // Deletes the current canvas bitmap and takes the one put aside again.
  void RestoreCanvasBitmap();
  // Deletes the bitmap put aside, when there is one.
  void DropSavedBitmap();
  // With [use], the bitmap becomes the canvas (a monochrome one through a
  // colour copy) and the current one is put aside; without, the canvas
  // bitmap is selected again. The window is told either way.
  void PutCanvasBitmap(raster::BitmapHandle bitmap, bool use);
  void PutCanvasBitmap(raster::MaskHandle bitmap, bool use);
  // Hands out the canvas bitmap, selecting the one put aside in its place;
  // PutCanvasBitmap(handle, false) or SelectCanvasBitmap gives it back.
  raster::BitmapHandle TakeCanvasBitmap();
  // Selects [bitmap] into the canvas surface again after TakeCanvasBitmap.
  void SelectCanvasBitmap(raster::BitmapHandle bitmap);

  // ---- composing turtles (the flush of the turtle batch) ----
  // Copies [rect] of the canvas into the scratch bitmap at (0, 0) and makes
  // it the compose rectangle.
  void ComposeFromCanvas(const PixelRect& rect);
  // Copies the scratch bitmap to the window at the compose rectangle.
  void ComposeToWindow();
  const PixelRect& ComposeRect() const { return composeRect_; }

  // The canvas at the window's scroll origin onto the window's client area
  // (the first step of painting the window).
  void PaintCanvasPart();

 private:
  void ApplyStateTo(raster::DeviceContext& dc);
  void MakePen();
  raster::Point ScrollOrigin() const;
  void TellWindow(const raster::Rect& canvasRect);

  raster::GuardedGdi& gdi_;
  raster::ProgramPalette& palette_;
  std::function<void()> bigClean_;
  WindowSurface* window_ = nullptr;

  int width_ = 0;
  int height_ = 0;
  raster::MemoryDc canvasDc_;
  raster::MemoryDc scratchDc_;
  raster::BitmapHandle bitmap_;
  raster::BitmapHandle scratchBitmap_;
  raster::BitmapHandle savedBitmap_;

  ColorRef penColor_ = raster::kBlack;
  int penWidth_ = 1;
  raster::PenStyle penStyle_ = raster::PenStyle::InsideFrame;
  raster::Rop2 rop2_ = raster::Rop2::CopyPen;
  raster::PenHandle pen_;
  raster::FontHandle font_;
  ColorRef background_ = raster::kWhite;
  std::uint32_t backgroundValue_ = kDefaultBackgroundValue;
  PixelRect composeRect_;
};

}  // namespace kestrawn::graphics
