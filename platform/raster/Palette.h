// Logical palettes: ordered colour tables that colour references can index.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/raster/Color.h"

namespace kestrawn::raster {

struct PaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t flags = 0;

  ColorRef Color() const { return Rgb(red, green, blue); }
  static PaletteEntry Of(ColorRef c) { return {RedOf(c), GreenOf(c), BlueOf(c), 0}; }
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// A logical palette (the platform's LOGPALETTE, version 0x300). On our
// true-colour display a palette never changes what a pixel looks like; it
// only gives meaning to PALETTEINDEX colour references of the device context
// it is selected into.
class Palette {
 public:
  static constexpr std::uint16_t kVersion = 0x300;

  Palette() = default;
  explicit Palette(std::vector<PaletteEntry> entries) : entries_(std::move(entries)) {}

  int Size() const { return static_cast<int>(entries_.size()); }
  const std::vector<PaletteEntry>& Entries() const { return entries_; }
  const PaletteEntry& Entry(int i) const { return entries_[i]; }

  // The index of the entry nearest to [rgb] (squared RGB distance; the first
  // of equals wins), or -1 for an empty palette.
  int NearestIndex(ColorRef rgb) const;

  // The platform's default palette: the 20 static colours of the system
  // palette (the 16 VGA colours and four more).
  static const Palette& Default();

  friend bool operator==(const Palette&, const Palette&) = default;

 private:
  std::vector<PaletteEntry> entries_;
};

// The 16 colours of the VGA, in the platform's order: black, dark red, dark
// green, dark yellow, dark blue, dark magenta, dark cyan, light grey, dark
// grey, red, green, yellow, blue, magenta, cyan, white. Dark colours use 128.
// It is the colour table device-independent 4-bit rows get when no palette
// is selected.
extern const ColorRef kVgaColors[16];

}  // namespace kestrawn::raster
