// The drawing objects of the program under 16-bit handles, and the calls that create and delete them.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/raster/Brush.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/Cursor.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/Dib.h"
#include "platform/raster/Font.h"
#include "platform/raster/FontLibrary.h"
#include "platform/raster/Handle.h"
#include "platform/raster/HandleTable.h"
#include "platform/raster/LogFont.h"
#include "platform/raster/MonoBitmap.h"
#include "platform/raster/Palette.h"
#include "platform/raster/Pen.h"
#include "platform/raster/Region.h"
#include "platform/raster/ResourceBudget.h"

namespace kestrawn::raster {

// Deletes a memory device context and gives its budget unit back.
struct DcRelease {
  ResourceBudget::Ticket ticket;
  void operator()(DeviceContext* dc) {
    delete dc;
    ticket = ResourceBudget::Ticket();
  }
};
using MemoryDc = std::unique_ptr<DeviceContext, DcRelease>;

// What the platform's object calls work on: one table per kind of object,
// all drawing on one ResourceBudget. Every Create answers a handle, 0 when
// the object cannot be made (bad arguments, the budget used up, a scheduled
// failure, no free id). Get answers the object, or null for 0 and for a
// handle whose object was deleted; Delete answers false for those. There is
// one GdiObjects for the program, handed to whoever draws; tests make their
// own.
class GdiObjects {
 public:
  explicit GdiObjects(int budgetCapacity = ResourceBudget::kDefaultCapacity);
  GdiObjects(const GdiObjects&) = delete;
  GdiObjects& operator=(const GdiObjects&) = delete;

  ResourceBudget& Budget() { return budget_; }
  const FontLibrary& Fonts() const { return fonts_; }

  // A colour bitmap for the screen, black. (The display is true colour, so
  // bitmaps compatible with any device context are colour bitmaps.)
  BitmapHandle CreateCompatibleBitmap(int width, int height);
  // A monochrome bitmap (the program makes no other kind with this call),
  // all 0 or from packed rows in MonoBitmap::FromPackedBits's layout.
  MaskHandle CreateBitmap(int width, int height, std::span<const std::uint8_t> packedBits = {});
  // A colour bitmap of the DIB's size, its rows set from [bits] when given.
  BitmapHandle CreateDIBitmap(const DibInfo& info, const std::uint8_t* bits);
  // SetDIBits into a bitmap of the table; answers the rows set, 0 on failure.
  int SetDIBits(BitmapHandle bitmap, int startScan, int scanCount, const std::uint8_t* bits,
                const DibInfo& info);
  int SetDIBits(MaskHandle mask, int startScan, int scanCount, const std::uint8_t* bits,
                const DibInfo& info);
  // A memory device context without a bitmap, with the stock system font.
  MemoryDc CreateCompatibleDC();
  PenHandle CreatePen(PenStyle style, int width, ColorRef color);
  BrushHandle CreateSolidBrush(ColorRef color);
  BrushHandle CreateHatchBrush(HatchStyle hatch, ColorRef color);
  FontHandle CreateFont(const LogFont& request);
  RegionHandle CreateRectRgn(int left, int top, int right, int bottom);
  PaletteHandle CreatePalette(const Palette& palette);
  // A cursor from packed planes of [width] x [height] (rows padded to 16 bits).
  CursorHandle CreateCursor(int hotX, int hotY, int width, int height,
                            std::span<const std::uint8_t> andBits,
                            std::span<const std::uint8_t> xorBits);
  CursorHandle CreateCursor(CursorImage cursor);
  IconHandle CreateIcon(MonoBitmap andPlane, ColorBitmap xorPlane);

  // Objects made elsewhere (read from a file, converted from Qt) put under a
  // handle; 0 when the budget or the ids are used up.
  BitmapHandle Adopt(ColorBitmap bitmap);
  MaskHandle Adopt(MonoBitmap mask);
  RegionHandle Adopt(Region region);

  std::shared_ptr<ColorBitmap> Get(BitmapHandle h) const { return bitmaps_.Find(h.id); }
  std::shared_ptr<MonoBitmap> Get(MaskHandle h) const { return masks_.Find(h.id); }
  std::shared_ptr<Pen> Get(PenHandle h) const { return pens_.Find(h.id); }
  std::shared_ptr<Brush> Get(BrushHandle h) const { return brushes_.Find(h.id); }
  std::shared_ptr<Font> Get(FontHandle h) const { return fonts_table_.Find(h.id); }
  std::shared_ptr<Region> Get(RegionHandle h) const { return regions_.Find(h.id); }
  std::shared_ptr<Palette> Get(PaletteHandle h) const { return palettes_.Find(h.id); }
  std::shared_ptr<CursorImage> Get(CursorHandle h) const { return cursors_.Find(h.id); }
  std::shared_ptr<IconImage> Get(IconHandle h) const { return icons_.Find(h.id); }

  bool Delete(BitmapHandle h) { return bitmaps_.Erase(h.id); }
  bool Delete(MaskHandle h) { return masks_.Erase(h.id); }
  bool Delete(PenHandle h) { return pens_.Erase(h.id); }
  bool Delete(BrushHandle h) { return brushes_.Erase(h.id); }
  bool Delete(FontHandle h) { return fonts_table_.Erase(h.id); }
  bool Delete(RegionHandle h) { return regions_.Erase(h.id); }
  bool Delete(PaletteHandle h) { return palettes_.Erase(h.id); }
  bool Delete(CursorHandle h) { return cursors_.Erase(h.id); }
  bool Delete(IconHandle h) { return icons_.Erase(h.id); }

  // Live objects of all kinds under handles (device contexts not counted).
  std::size_t ObjectCount() const;

 private:
  template <class H, class T>
  H Store(HandleTable<T>& table, T object);

  ResourceBudget budget_;
  FontLibrary fonts_;
  HandleTable<ColorBitmap> bitmaps_;
  HandleTable<MonoBitmap> masks_;
  HandleTable<Pen> pens_;
  HandleTable<Brush> brushes_;
  HandleTable<Font> fonts_table_;
  HandleTable<Region> regions_;
  HandleTable<Palette> palettes_;
  HandleTable<CursorImage> cursors_;
  HandleTable<IconImage> icons_;
};

}  // namespace kestrawn::raster
