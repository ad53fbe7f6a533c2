// Guarded creation of drawing objects: a failure runs one full collection and retries once.
#pragma once

#include <functional>
#include <span>
#include <utility>

#include "platform/raster/GdiObjects.h"

namespace kestrawn::raster {

// Images held in Logo values own bitmaps that are deleted only when the
// collector finds their nodes dead, so when drawing objects run out a full
// collection can free many of them. Every drawing object of the program is
// therefore made through one of these creators: each takes the arguments of
// the GdiObjects call it wraps and answers its result (0 or null on
// failure). The collection is handed in as [bigClean]; this layer does not
// know the interpreter.
//
// The rule (Guard): make the object; when that succeeds, or the previous
// creation had already failed, remember whether it succeeded and answer it.
// Otherwise (a failure right after a success) run bigClean, try once more
// with the same arguments, remember a failure whatever the second attempt
// gives, and answer it. So after one collection further failures do not
// collect again until a creation succeeds without help, and two failures in
// a row cost one collection.
class GuardedGdi {
 public:
  GuardedGdi(GdiObjects& objects, std::function<void()> bigClean);

  GdiObjects& Objects() { return objects_; }

  // The rule above around any creation; [attempt] answers something that
  // tests false on failure (a handle, a pointer, a count of rows).
  template <class Attempt>
  auto Guard(Attempt&& attempt) -> decltype(attempt()) {
    auto result = attempt();
    if (static_cast<bool>(result) || !lastCreateSucceeded_) {
      lastCreateSucceeded_ = static_cast<bool>(result);
      return result;
    }
    if (bigClean_) bigClean_();
    result = attempt();
    lastCreateSucceeded_ = false;
    return result;
  }

  BitmapHandle GuardedCreateCompatibleBitmap(int width, int height);
  MaskHandle GuardedCreateBitmap(int width, int height,
                                 std::span<const std::uint8_t> packedBits = {});
  BitmapHandle GuardedCreateDIBitmap(const DibInfo& info, const std::uint8_t* bits);
  int GuardedSetDIBits(BitmapHandle bitmap, int startScan, int scanCount,
                       const std::uint8_t* bits, const DibInfo& info);
  int GuardedSetDIBits(MaskHandle mask, int startScan, int scanCount, const std::uint8_t* bits,
                       const DibInfo& info);
  MemoryDc GuardedCreateCompatibleDC();
  PenHandle GuardedCreatePen(PenStyle style, int width, ColorRef color);
  BrushHandle GuardedCreateSolidBrush(ColorRef color);
  BrushHandle GuardedCreateHatchBrush(HatchStyle hatch, ColorRef color);
  PaletteHandle GuardedCreatePalette(const Palette& palette);
  CursorHandle GuardedCreateCursor(int hotX, int hotY, int width, int height,
                                   std::span<const std::uint8_t> andBits,
                                   std::span<const std::uint8_t> xorBits);
  IconHandle GuardedCreateIcon(const MonoBitmap& andPlane, const ColorBitmap& xorPlane);
  FontHandle GuardedCreateFont(const LogFont& request);
  RegionHandle GuardedCreateRectRgn(int left, int top, int right, int bottom);

  // Whether the drawing resources are low: when the free share of the budget
  // cannot be read or is 5% or less, bigClean runs and the share is read
  // again; the answer is true when that second reading fails or is still 5%
  // or less.
  bool ResourcesLow();

  bool LastCreateSucceeded() const { return lastCreateSucceeded_; }

 private:
  GdiObjects& objects_;
  std::function<void()> bigClean_;
  bool lastCreateSucceeded_ = true;
};

}  // namespace kestrawn::raster
