// Logical palettes, nearest-colour search and the default palette.
#include "platform/raster/Palette.h"

namespace kestrawn::raster {

// Holds the fixed colour tables and the nearest-entry search over a palette. The two tables agree
// only in their first eight entries: the default palette puts four extra colours at 8 to 11, so
// dark grey is index 8 here but 12 there, and an index from one must not be used in the other.
const ColorRef kVgaColors[16] = {
    Rgb(0, 0, 0),       Rgb(128, 0, 0),     Rgb(0, 128, 0),   Rgb(128, 128, 0),
    Rgb(0, 0, 128),     Rgb(128, 0, 128),   Rgb(0, 128, 128), Rgb(192, 192, 192),
    Rgb(128, 128, 128), Rgb(255, 0, 0),     Rgb(0, 255, 0),   Rgb(255, 255, 0),
    Rgb(0, 0, 255),     Rgb(255, 0, 255),   Rgb(0, 255, 255), Rgb(255, 255, 255),
};

int Palette::NearestIndex(ColorRef rgb) const {
  int best = -1;
  int bestDistance = 0;
  for (int i = 0; i < Size(); ++i) {
    const int d = ColorDistance(entries_[i].Color(), rgb);
    // The first entry is taken whatever its distance, so the initial bestDistance of 0 is never
    // compared. The strict test keeps the earlier of two equal entries.
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
      if (d == 0) break;
    }
  }
  return best;
}

// Built once, on the first call; the reference stays valid until the program's static objects are
// destroyed.
const Palette& Palette::Default() {
  // The ten dark and the ten light static colours, in the order of the
  // platform's default palette.
  static const Palette palette(std::vector<PaletteEntry>{
      PaletteEntry::Of(Rgb(0, 0, 0)),       PaletteEntry::Of(Rgb(128, 0, 0)),
      PaletteEntry::Of(Rgb(0, 128, 0)),     PaletteEntry::Of(Rgb(128, 128, 0)),
      PaletteEntry::Of(Rgb(0, 0, 128)),     PaletteEntry::Of(Rgb(128, 0, 128)),
      PaletteEntry::Of(Rgb(0, 128, 128)),   PaletteEntry::Of(Rgb(192, 192, 192)),
      PaletteEntry::Of(Rgb(192, 220, 192)), PaletteEntry::Of(Rgb(166, 202, 240)),
      PaletteEntry::Of(Rgb(255, 251, 240)), PaletteEntry::Of(Rgb(160, 160, 164)),
      PaletteEntry::Of(Rgb(128, 128, 128)), PaletteEntry::Of(Rgb(255, 0, 0)),
      PaletteEntry::Of(Rgb(0, 255, 0)),     PaletteEntry::Of(Rgb(255, 255, 0)),
      PaletteEntry::Of(Rgb(0, 0, 255)),     PaletteEntry::Of(Rgb(255, 0, 255)),
      PaletteEntry::Of(Rgb(0, 255, 255)),   PaletteEntry::Of(Rgb(255, 255, 255)),
  });
  return palette;
}

}  // namespace kestrawn::raster
