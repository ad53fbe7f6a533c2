// The program palette's table rules and its selection bookkeeping.
#include "platform/raster/ProgramPalette.h"

#include <algorithm>

namespace kestrawn::raster {

// Keeps a colour table and a palette object made from it in step: whatever changes the table calls
// Recreate afterwards. Colour conversion searches the table and may extend it, while selection
// hands the current object to a device context. The device size is raised to at least 1, so the
// table never becomes empty. The destructor deletes through gdi, which must therefore outlive this
// object.
ProgramPalette::ProgramPalette(GuardedGdi& gdi, bool paletteDisplay, int devicePaletteSize,
                               const std::array<ColorRef, 16>& standardColors)
    : gdi_(gdi),
      paletteDisplay_(paletteDisplay),
      devicePaletteSize_(std::max(1, devicePaletteSize)),
      standard_(standardColors) {
  for (int i = 0; i < std::min(16, devicePaletteSize_); ++i)
    table_.push_back(PaletteEntry::Of(standard_[i]));
  Recreate();
}

ProgramPalette::~ProgramPalette() {
  if (handle_) gdi_.Objects().Delete(handle_);
}

// The handle changes with each call, so callers should ask for it again after a table change. If
// creation fails the table is kept, and the next Recreate tries again.
void ProgramPalette::Recreate() {
  if (handle_) gdi_.Objects().Delete(handle_);
  handle_ = gdi_.GuardedCreatePalette(Palette(table_));
}

std::shared_ptr<const Palette> ProgramPalette::Object() const {
  return gdi_.Objects().Get(handle_);
}

ColorRef ProgramPalette::ColorToPalette(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  auto halfTone = [](std::uint8_t c) { return c == 0 || c == 128; };
  if (mapHalfTones_ && halfTone(red) && halfTone(green) && halfTone(blue) &&
      !(red == 128 && green == 128 && blue == 128)) {
    // For example, (128, 0, 128) gives 4 + 0 + 1 = 5. All 128 would give 7, but the test above
    // leaves that grey as it is.
    const ColorRef s =
        standard_[(red == 128 ? 4 : 0) + (green == 128 ? 2 : 0) + (blue == 128 ? 1 : 0)];
    red = RedOf(s);
    green = GreenOf(s);
    blue = BlueOf(s);
  }
  if (!paletteDisplay_ || !paletteInUse_) return PaletteRgb(red, green, blue);

  const ColorRef wanted = Rgb(red, green, blue);
  int index = Palette(table_).NearestIndex(wanted);
  const bool exact = index >= 0 && table_[index].Color() == wanted;
  if (!exact && EntryCount() < devicePaletteSize_ && paletteGrowth_) {
    table_.push_back(PaletteEntry::Of(wanted));
    Recreate();
    // The new entry is last: growing from 16 entries to 17 gives index 16. Without growth the
    // nearest entry found above is used.
    index = EntryCount() - 1;
  }
  return PaletteIndex(static_cast<std::uint16_t>(std::max(0, index)));
}

ColorRef ProgramPalette::ColorValueToRGB(std::uint32_t value) const {
  if (!IsPaletteIndex(value)) return RgbPart(value);
  const int index = PaletteIndexOf(value);
  // Unlike ColorToPalette, this ignores paletteInUse_. Index 20 with a 16-entry table falls
  // through to black.
  if (paletteDisplay_ && index < EntryCount()) return table_[index].Color();
  return index > 15 ? kBlack : standard_[index];
}

void ProgramPalette::ResetLogicalPalette() {
  // Only ever shortens the table. Palette indices handed out earlier for the removed entries no
  // longer name their colours.
  table_.resize(std::min<std::size_t>(table_.size(), std::min(16, devicePaletteSize_)));
  Recreate();
}

std::shared_ptr<const Palette> ProgramPalette::SelectProgramPalette(DeviceContext& dc) {
  if (!paletteDisplay_) return dc.CurrentPalette();
  return SelectAndRealize(dc, Object());
}

void ProgramPalette::RestorePalette(DeviceContext& dc, std::shared_ptr<const Palette> previous) {
  // Tests the same flag as SelectProgramPalette, so the flag must not change between the two
  // calls.
  if (!paletteDisplay_) return;
  dc.SelectPalette(std::move(previous), true);
  dc.RealizePalette();
}

std::shared_ptr<const Palette> SelectAndRealize(DeviceContext& dc,
                                                std::shared_ptr<const Palette> palette) {
  auto previous = dc.SelectPalette(std::move(palette), true);
  dc.RealizePalette();
  return previous;
}

}  // namespace kestrawn::raster
