// Creation, lookup and deletion of the program's drawing objects.
#include "platform/raster/GdiObjects.h"

namespace kestrawn::raster {

// The one budget covers the objects in the handle tables and the memory device contexts alike.
GdiObjects::GdiObjects(int budgetCapacity) : budget_(budgetCapacity) {}

// Takes a budget unit before the object goes into the table; when refused, the object is dropped
// and the handle is 0. The ticket moves into the table with the object, so that the unit stays
// taken while the entry lives.
template <class H, class T>
H GdiObjects::Store(HandleTable<T>& table, T object) {
  ResourceBudget::Ticket ticket = budget_.Acquire();
  if (!ticket) return H{};
  return H{table.Insert(std::make_shared<T>(std::move(object)), std::move(ticket))};
}

BitmapHandle GdiObjects::CreateCompatibleBitmap(int width, int height) {
  // The bitmap is made before Store is called, so bad dimensions cost no budget unit.
  auto bitmap = ColorBitmap::Create(width, height);
  if (!bitmap) return {};
  return Store<BitmapHandle>(bitmaps_, std::move(*bitmap));
}

MaskHandle GdiObjects::CreateBitmap(int width, int height, std::span<const std::uint8_t> packedBits) {
  auto mask = packedBits.empty() ? MonoBitmap::Create(width, height)
                                 : MonoBitmap::FromPackedBits(width, height, packedBits);
  if (!mask) return {};
  return Store<MaskHandle>(masks_, std::move(*mask));
}

BitmapHandle GdiObjects::CreateDIBitmap(const DibInfo& info, const std::uint8_t* bits) {
  // The sign only gives the row order: a height of -20 makes a bitmap 20 rows high, and SetDIBits
  // still gets the signed value through [info].
  const int height = info.height < 0 ? -info.height : info.height;
  auto bitmap = ColorBitmap::Create(info.width, height);
  if (!bitmap) return {};
  // Height 0 is left out because SetDIBits answers the number of rows, and 0 rows would look like
  // a failure. The raster:: prefix is needed since the member functions of the same name hide the
  // free ones.
  if (bits != nullptr && height > 0 && raster::SetDIBits(*bitmap, 0, height, bits, info) == 0)
    return {};
  return Store<BitmapHandle>(bitmaps_, std::move(*bitmap));
}

int GdiObjects::SetDIBits(BitmapHandle handle, int startScan, int scanCount,
                          const std::uint8_t* bits, const DibInfo& info) {
  auto bitmap = Get(handle);
  // No ticket is taken, as no object is created, but a budget that refuses allocation still makes
  // the call fail with the bitmap unchanged.
  if (!bitmap || !budget_.MayAllocate()) return 0;
  return raster::SetDIBits(*bitmap, startScan, scanCount, bits, info);
}

int GdiObjects::SetDIBits(MaskHandle handle, int startScan, int scanCount,
                          const std::uint8_t* bits, const DibInfo& info) {
  auto mask = Get(handle);
  if (!mask || !budget_.MayAllocate()) return 0;
  return raster::SetDIBits(*mask, startScan, scanCount, bits, info);
}

MemoryDc GdiObjects::CreateCompatibleDC() {
  ResourceBudget::Ticket ticket = budget_.Acquire();
  // A unique_ptr holding null never calls its deleter, so the empty DcRelease does nothing.
  if (!ticket) return MemoryDc(nullptr, DcRelease{});
  auto* dc = new DeviceContext();
  dc->SelectFont(fonts_.Stock(StockFont::System));
  // The ticket travels in the deleter, which gives the unit back when the context is destroyed;
  // the context gets no handle.
  return MemoryDc(dc, DcRelease{std::move(ticket)});
}

PenHandle GdiObjects::CreatePen(PenStyle style, int width, ColorRef color) {
  const int s = static_cast<int>(style);
  // An enum can carry a number cast from outside its list, so the range is checked before the pen
  // is made.
  if (s < 0 || s > static_cast<int>(PenStyle::InsideFrame)) return {};
  return Store<PenHandle>(pens_, Pen{style, width, color});
}

BrushHandle GdiObjects::CreateSolidBrush(ColorRef color) {
  return Store<BrushHandle>(brushes_, Brush::Solid(color));
}

BrushHandle GdiObjects::CreateHatchBrush(HatchStyle hatch, ColorRef color) {
  const int h = static_cast<int>(hatch);
  if (h < 0 || h > static_cast<int>(HatchStyle::DiagCross)) return {};
  return Store<BrushHandle>(brushes_, Brush::Hatched(hatch, color));
}

FontHandle GdiObjects::CreateFont(const LogFont& request) {
  auto font = fonts_.CreateFont(request);
  if (!font) return {};
  return Store<FontHandle>(fonts_table_, std::move(*font));
}

RegionHandle GdiObjects::CreateRectRgn(int left, int top, int right, int bottom) {
  return Store<RegionHandle>(regions_, Region::FromRect(left, top, right, bottom));
}

PaletteHandle GdiObjects::CreatePalette(const Palette& palette) {
  // Stores a copy; the caller keeps its own palette.
  return Store<PaletteHandle>(palettes_, Palette(palette));
}

CursorHandle GdiObjects::CreateCursor(int hotX, int hotY, int width, int height,
                                      std::span<const std::uint8_t> andBits,
                                      std::span<const std::uint8_t> xorBits) {
  auto andPlane = MonoBitmap::FromPackedBits(width, height, andBits);
  auto xorPlane = MonoBitmap::FromPackedBits(width, height, xorBits);
  // Either plane may fail on its own, and both must exist before they are moved from.
  if (!andPlane || !xorPlane) return {};
  auto cursor = CursorImage::FromPlanes(std::move(*andPlane), std::move(*xorPlane), {hotX, hotY});
  if (!cursor) return {};
  return CreateCursor(std::move(*cursor));
}

CursorHandle GdiObjects::CreateCursor(CursorImage cursor) {
  // Checked here too because a CursorImage can reach this overload without passing through
  // FromPlanes.
  if (cursor.andPlane.Dimensions() != cursor.xorPlane.Dimensions()) return {};
  return Store<CursorHandle>(cursors_, std::move(cursor));
}

IconHandle GdiObjects::CreateIcon(MonoBitmap andPlane, ColorBitmap xorPlane) {
  auto icon = IconImage::FromPlanes(std::move(andPlane), std::move(xorPlane));
  if (!icon) return {};
  return Store<IconHandle>(icons_, std::move(*icon));
}

BitmapHandle GdiObjects::Adopt(ColorBitmap bitmap) {
  return Store<BitmapHandle>(bitmaps_, std::move(bitmap));
}
MaskHandle GdiObjects::Adopt(MonoBitmap mask) { return Store<MaskHandle>(masks_, std::move(mask)); }
RegionHandle GdiObjects::Adopt(Region region) {
  return Store<RegionHandle>(regions_, std::move(region));
}

// Memory device contexts hold budget units but are in no table, so more units can be taken than
// this count shows.
std::size_t GdiObjects::ObjectCount() const {
  return bitmaps_.Size() + masks_.Size() + pens_.Size() + brushes_.Size() + fonts_table_.Size() +
         regions_.Size() + palettes_.Size() + cursors_.Size() + icons_.Size();
}

}  // namespace kestrawn::raster
