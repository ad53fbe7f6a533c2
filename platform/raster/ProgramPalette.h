// The program palette: its colour table, colour conversion, reset and selection into device contexts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/raster/Color.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/GuardedGdi.h"
#include "platform/raster/Handle.h"
#include "platform/raster/Palette.h"

namespace kestrawn::raster {

// On a display of 256 colours or fewer with a hardware palette, every colour
// the program draws must be realised in the system palette, so the program
// keeps one logical palette of its own: it starts with the 16 standard
// colours and grows as images and colour requests bring new colours, up to
// the device palette's size. Every colour a drawing operation uses is first
// turned into a palette-aware colour reference.
//
// Our display is true colour (PaletteDisplay false), and there the
// conversions answer PALETTERGB of the colour and the table keeps its 16
// entries. The whole rule is still here and works when the object is made
// for a palette display (tests do), so that the table, its growth and its
// reset behave as specified; selection and realisation are bookkeeping only.
class ProgramPalette {
 public:
  // [standardColors] are the (calibrated) 16 standard colours; the table
  // starts with min(16, devicePaletteSize) of them.
  ProgramPalette(GuardedGdi& gdi, bool paletteDisplay, int devicePaletteSize,
                 const std::array<ColorRef, 16>& standardColors);
  ~ProgramPalette();
  ProgramPalette(const ProgramPalette&) = delete;
  ProgramPalette& operator=(const ProgramPalette&) = delete;

  bool PaletteDisplay() const { return paletteDisplay_; }
  void SetPaletteDisplay(bool on) { paletteDisplay_ = on; }
  int DevicePaletteSize() const { return devicePaletteSize_; }

  // New colours may be appended to the table (off while the image-file
  // dialog previews).
  bool PaletteGrowth() const { return paletteGrowth_; }
  void SetPaletteGrowth(bool on) { paletteGrowth_ = on; }
  // Colour conversion consults the table (cleared when the graphics window
  // is destroyed).
  bool PaletteInUse() const { return paletteInUse_; }
  void SetPaletteInUse(bool on) { paletteInUse_ = on; }
  // Set while the colour table of a 4-bit bitmap file is offered: the
  // classic half-intensity colours then become the standard colours.
  bool MapHalfTones() const { return mapHalfTones_; }
  void SetMapHalfTones(bool on) { mapHalfTones_ = on; }

  const std::vector<PaletteEntry>& Table() const { return table_; }
  int EntryCount() const { return static_cast<int>(table_.size()); }
  // The palette object made from the table, recreated whenever the table
  // changes (0 when the last creation failed).
  PaletteHandle Handle() const { return handle_; }
  std::shared_ptr<const Palette> Object() const;

  // A colour as a palette-aware reference: with MapHalfTones set, components
  // that are all 0 or 128 (but not all 128) become the standard colour of
  // index (red = 128) x 4 + (green = 128) x 2 + (blue = 128); without a
  // palette display, or with the palette not in use, PALETTERGB of the
  // colour; otherwise PALETTEINDEX of the nearest entry, after appending the
  // colour as a new entry when it is not in the table exactly, the table has
  // room and growth is on.
  ColorRef ColorToPalette(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  ColorRef ColorRefToPalette(ColorRef rgb) {
    return ColorToPalette(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
  }
  // The RGB of a Logo colour value: an RGB value answers its low three
  // bytes; a palette index answers, on a palette display and below the
  // table's size, the entry's colour, and otherwise the standard colour for
  // 0..15 and black above.
  ColorRef ColorValueToRGB(std::uint32_t value) const;

  // Deletes the palette object, cuts the table back to its first
  // min(16, device palette size) entries and makes the object again.
  void ResetLogicalPalette();

  // On palette displays only: selects the program palette into [dc] as a
  // background palette and realises it, answering what was selected before;
  // RestorePalette puts that back and realises again. On our display both do
  // nothing (and SelectProgramPalette answers the current selection).
  std::shared_ptr<const Palette> SelectProgramPalette(DeviceContext& dc);
  void RestorePalette(DeviceContext& dc, std::shared_ptr<const Palette> previous);

 private:
  void Recreate();

  GuardedGdi& gdi_;
  bool paletteDisplay_;
  int devicePaletteSize_;
  std::array<ColorRef, 16> standard_;
  bool paletteGrowth_ = true;
  bool paletteInUse_ = true;
  bool mapHalfTones_ = false;
  std::vector<PaletteEntry> table_;
  PaletteHandle handle_;
};

// Selects [palette] into [dc] as a background palette and realises it;
// answers the palette selected before.
std::shared_ptr<const Palette> SelectAndRealize(DeviceContext& dc,
                                                std::shared_ptr<const Palette> palette);

}  // namespace kestrawn::raster
