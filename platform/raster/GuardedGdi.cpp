// The guarded creators and the resource check.
#include "platform/raster/GuardedGdi.h"

namespace kestrawn::raster {

namespace {
// Wraps each creation call of the object store in a lambda and hands it to Guard, which may run it
// a second time after a collection. The creators share one success flag, so a pen that failed
// leaves the next bitmap without a retry, and a bitmap that then succeeds brings the retry back.
// ResourcesLow neither reads nor sets that flag: it goes by the budget alone, with this constant
// as its threshold in percent.
constexpr int kLowResourcePercent = 5;
}

// An empty bigClean is accepted: Guard then still makes its second attempt, with no collection in
// between. Only a reference to objects is kept, so it must outlive this object.
GuardedGdi::GuardedGdi(GdiObjects& objects, std::function<void()> bigClean)
    : objects_(objects), bigClean_(std::move(bigClean)) {}

BitmapHandle GuardedGdi::GuardedCreateCompatibleBitmap(int width, int height) {
  return Guard([&] { return objects_.CreateCompatibleBitmap(width, height); });
}

MaskHandle GuardedGdi::GuardedCreateBitmap(int width, int height,
                                           std::span<const std::uint8_t> packedBits) {
  // The lambda refers to the caller's span and may read it twice, so the bits must stay valid and
  // unchanged across the collection.
  return Guard([&] { return objects_.CreateBitmap(width, height, packedBits); });
}

BitmapHandle GuardedGdi::GuardedCreateDIBitmap(const DibInfo& info, const std::uint8_t* bits) {
  return Guard([&] { return objects_.CreateDIBitmap(info, bits); });
}

int GuardedGdi::GuardedSetDIBits(BitmapHandle bitmap, int startScan, int scanCount,
                                 const std::uint8_t* bits, const DibInfo& info) {
  // Guard tests the row count, so an answer of 0 rows counts as a failed creation and can start a
  // collection.
  return Guard([&] { return objects_.SetDIBits(bitmap, startScan, scanCount, bits, info); });
}

int GuardedGdi::GuardedSetDIBits(MaskHandle mask, int startScan, int scanCount,
                                 const std::uint8_t* bits, const DibInfo& info) {
  return Guard([&] { return objects_.SetDIBits(mask, startScan, scanCount, bits, info); });
}

MemoryDc GuardedGdi::GuardedCreateCompatibleDC() {
  return Guard([&] { return objects_.CreateCompatibleDC(); });
}

PenHandle GuardedGdi::GuardedCreatePen(PenStyle style, int width, ColorRef color) {
  return Guard([&] { return objects_.CreatePen(style, width, color); });
}

BrushHandle GuardedGdi::GuardedCreateSolidBrush(ColorRef color) {
  return Guard([&] { return objects_.CreateSolidBrush(color); });
}

BrushHandle GuardedGdi::GuardedCreateHatchBrush(HatchStyle hatch, ColorRef color) {
  return Guard([&] { return objects_.CreateHatchBrush(hatch, color); });
}

PaletteHandle GuardedGdi::GuardedCreatePalette(const Palette& palette) {
  return Guard([&] { return objects_.CreatePalette(palette); });
}

CursorHandle GuardedGdi::GuardedCreateCursor(int hotX, int hotY, int width, int height,
                                             std::span<const std::uint8_t> andBits,
                                             std::span<const std::uint8_t> xorBits) {
  return Guard(
      [&] { return objects_.CreateCursor(hotX, hotY, width, height, andBits, xorBits); });
}

IconHandle GuardedGdi::GuardedCreateIcon(const MonoBitmap& andPlane, const ColorBitmap& xorPlane) {
  return Guard([&] { return objects_.CreateIcon(andPlane, xorPlane); });
}

FontHandle GuardedGdi::GuardedCreateFont(const LogFont& request) {
  return Guard([&] { return objects_.CreateFont(request); });
}

RegionHandle GuardedGdi::GuardedCreateRectRgn(int left, int top, int right, int bottom) {
  return Guard([&] { return objects_.CreateRectRgn(left, top, right, bottom); });
}

bool GuardedGdi::ResourcesLow() {
  // Reads the budget afresh on each call, so the second call sees what the collection freed: 5
  // before and 6 after answers false.
  auto low = [&] {
    const auto free = objects_.Budget().FreePercent();
    return !free || *free <= kLowResourcePercent;
  };
  if (!low()) return false;
  if (bigClean_) bigClean_();
  return low();
}

}  // namespace kestrawn::raster
