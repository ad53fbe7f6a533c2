// Cursor and icon planes, the drawn standard cursors, and their Qt forms.
#include "platform/raster/Cursor.h"

#include <string_view>
#include <vector>

#include <QBitmap>
#include <QCursor>
#include <QImage>

#include "platform/raster/DisplayModel.h"

namespace kestrawn::raster {

namespace {

// A picture typed as text, with its hot spot in the picture's own coordinates. Paint turns the
// rows into an AND and a XOR plane. Code that sends the pixels through a mapping must send the hot
// spot through the same one, as CursorImage::Standard does for the mirrored and the turned arrow.
struct CursorArt {
  Point hotSpot;
  // Rows from the top, at most 32 characters each: '.' transparent,
  // 'X' black, 'o' white, '~' inverted. Rows not given are transparent.
  std::vector<std::string_view> rows;
};

const CursorArt kArrow = {
    {0, 0},
    {"X", "XX", "XoX", "XooX", "XoooX", "XooooX", "XoooooX", "XooooooX", "XoooooooX",
     "XooooooooX", "XoooooXXXXX", "XooXooX", "XoX.XooX", "XX..XooX", "X....XooX", ".....XooX",
     "......XooX", "......XooX", ".......XX"}};
// The stem is column 3 and row 8 is the middle of the 17 rows, so the hot spot sits halfway up the
// stem.
const CursorArt kIBeam = {
    {3, 8},
    {"XXX.XXX", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...",
     "...X...", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...",
     "XXX.XXX"}};
const CursorArt kWait = {
    {7, 8},
    {"XXXXXXXXXXXXXXX", "XoooooooooooooX", ".XoooooooooooX.", ".XoXoXoXoXoXoX.",
     "..XoXoXoXoXoX..", "...XoXoXoXoX...", "....XoXoXoX....", ".....XoXoX.....",
     "......XoX......", ".....XoooX.....", "....XoooooX....", "...XoooXoooX...",
     "..XoooXoXoooX..", ".XoooXoXoXoooX.", ".XooXoXoXoXooX.", "XoooooooooooooX",
     "XXXXXXXXXXXXXXX"}};
// Made of inverted pixels alone, so it shows by contrast with whatever lies under it. Row 7 and
// column 7 cross at the hot spot.
const CursorArt kCross = {
    {7, 7},
    {".......~", ".......~", ".......~", ".......~", ".......~", ".......~", ".......~",
     "~~~~~~~~~~~~~~~", ".......~", ".......~", ".......~", ".......~", ".......~", ".......~",
     ".......~"}};
const CursorArt kUpArrow = {
    {7, 0},
    {".......X", "......XoX", ".....XoooX", "....XoooooX", "...XoooooooX", "..XoooooooooX",
     ".XXXXXoooXXXXX", ".....XoooX", ".....XoooX", ".....XoooX", ".....XoooX", ".....XoooX",
     ".....XoooX", ".....XoooX", ".....XXXXX"}};
const CursorArt kSize = {
    {7, 7},
    {"......XXX", "......XoX", "......XoX", "......XoX", "......XoX", "......XoX",
     "XXXXXXXoXXXXXXX", "XoooooooooooooX", "XXXXXXXoXXXXXXX", "......XoX", "......XoX",
     "......XoX", "......XoX", "......XoX", "......XXX"}};
const CursorArt kIcon = {
    {8, 8},
    {"XXXXXXXXXXXXXXXX", "XooooooooooooooX", "XoXXXXXXXXXXXXoX", "XoXooooooooooXoX",
     "XoXooooooooooXoX", "XoXooooooooooXoX", "XoXooooooooooXoX", "XoXooooooooooXoX",
     "XoXooooooooooXoX", "XoXooooooooooXoX", "XoXooooooooooXoX", "XoXooooooooooXoX",
     "XoXooooooooooXoX", "XoXXXXXXXXXXXXoX", "XooooooooooooooX", "XXXXXXXXXXXXXXXX"}};
// The diagonal double arrow from top-left to bottom-right; the other
// diagonal is its mirror image.
const CursorArt kSizeNwse = {
    {7, 7},
    {"XXXXXX", "XooooX", "XoooX", "XooooX", "XoXooooX", "XX.XooooX", "....XooooX",
     ".....XoooX", "......XooooX", ".......XooooX.XX", "........XooooXoX", ".........XooooX",
     "..........XoooX", ".........XooooX", ".........XXXXXX"}};
// The horizontal double arrow; the vertical one is it turned on its side.
const CursorArt kSizeWe = {
    {8, 3},
    {"...X.........X", "..XX.........XX", ".XoXXXXXXXXXXXoX", "XoooooooooooooooX",
     ".XoXXXXXXXXXXXoX", "..XX.........XX", "...X.........X"}};

// Paints [art] into planes, each pixel (x, y) of the art landing at
// place(x, y).
template <class Place>
void Paint(const CursorArt& art, MonoBitmap& andPlane, MonoBitmap& xorPlane, Place place) {
  // Rows may differ in length. Pixels past a row's last character or below the last row are not
  // touched and keep what the planes held before.
  for (int y = 0; y < static_cast<int>(art.rows.size()); ++y) {
    const std::string_view row = art.rows[y];
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      const Point p = place(x, y);
      // Asking the AND plane alone is enough as long as the caller passes two planes of one size.
      // Pixels mapped outside are dropped.
      if (!andPlane.Contains(p.x, p.y)) continue;
      const char c = row[x];
      // '.' gives AND 1 XOR 0, 'X' 0 and 0, 'o' 0 and 1, '~' 1 and 1. Any other character matches
      // neither test and comes out black, like 'X'.
      andPlane.SetBit(p.x, p.y, c == '.' || c == '~');
      xorPlane.SetBit(p.x, p.y, c == 'o' || c == '~');
    }
  }
}

}  // namespace

std::optional<CursorImage> CursorImage::FromPlanes(MonoBitmap andPlane, MonoBitmap xorPlane,
                                                   Point hotSpot) {
  if (andPlane.Dimensions() != xorPlane.Dimensions()) return std::nullopt;
  // A 32-pixel-wide plane takes x from 0 to 31. The max(1, ...) lets coordinate 0 through for a
  // plane of zero width or height, where nothing would pass otherwise.
  if (hotSpot.x < 0 || hotSpot.y < 0 || hotSpot.x >= std::max(1, andPlane.Width()) ||
      hotSpot.y >= std::max(1, andPlane.Height()))
    return std::nullopt;
  // `standard` stays empty, which is what makes ToQCursor build the cursor from these planes.
  return CursorImage{std::move(andPlane), std::move(xorPlane), hotSpot, std::nullopt};
}

CursorImage CursorImage::Standard(StandardCursor kind) {
  // AND all 1 with XOR all 0 is a fully transparent image, so only the pixels of the art have to
  // be painted.
  MonoBitmap andPlane = *MonoBitmap::Create(kCursorWidth, kCursorHeight, true);
  MonoBitmap xorPlane = *MonoBitmap::Create(kCursorWidth, kCursorHeight, false);
  auto same = [](int x, int y) { return Point{x, y}; };
  const CursorArt* art = &kArrow;
  Point hot;
  switch (kind) {
    case StandardCursor::Arrow: art = &kArrow; break;
    case StandardCursor::IBeam: art = &kIBeam; break;
    case StandardCursor::Wait: art = &kWait; break;
    case StandardCursor::Cross: art = &kCross; break;
    case StandardCursor::UpArrow: art = &kUpArrow; break;
    case StandardCursor::Size: art = &kSize; break;
    case StandardCursor::Icon: art = &kIcon; break;
    case StandardCursor::SizeNwse: art = &kSizeNwse; break;
    case StandardCursor::SizeWe: art = &kSizeWe; break;
    case StandardCursor::SizeNesw:
      // Column x lands at 14 - x, so the top row's columns 0 to 5 become 14 down to 9. These two
      // cases return early because their hot spot has to be mapped too; the shared path below
      // takes it from the art as it stands.
      Paint(kSizeNwse, andPlane, xorPlane, [](int x, int y) { return Point{14 - x, y}; });
      return CursorImage{std::move(andPlane), std::move(xorPlane),
                         {14 - kSizeNwse.hotSpot.x, kSizeNwse.hotSpot.y}, kind};
    case StandardCursor::SizeNs:
      // Swapping x and y turns the 17 x 7 arrow into a 7 x 17 one, and the hot spot (8, 3) into
      // (3, 8).
      Paint(kSizeWe, andPlane, xorPlane, [](int x, int y) { return Point{y, x}; });
      return CursorImage{std::move(andPlane), std::move(xorPlane),
                         {kSizeWe.hotSpot.y, kSizeWe.hotSpot.x}, kind};
  }
  Paint(*art, andPlane, xorPlane, same);
  hot = art->hotSpot;
  return CursorImage{std::move(andPlane), std::move(xorPlane), hot, kind};
}

// Takes over both planes and checks only their sizes. The colour under transparent pixels is not
// examined: ToQImage ignores it, but operator== still compares it.
std::optional<IconImage> IconImage::FromPlanes(MonoBitmap andPlane, ColorBitmap xorPlane) {
  if (andPlane.Dimensions() != xorPlane.Dimensions()) return std::nullopt;
  return IconImage{std::move(andPlane), std::move(xorPlane)};
}

QCursor ToQCursor(const CursorImage& cursor) {
  // For a standard cursor with a Qt shape the planes and the hot spot are not read at all, so
  // changing them while `standard` is set has no effect here.
  if (cursor.standard) {
    switch (*cursor.standard) {
      case StandardCursor::Arrow: return QCursor(Qt::ArrowCursor);
      case StandardCursor::IBeam: return QCursor(Qt::IBeamCursor);
      case StandardCursor::Wait: return QCursor(Qt::WaitCursor);
      case StandardCursor::Cross: return QCursor(Qt::CrossCursor);
      case StandardCursor::UpArrow: return QCursor(Qt::UpArrowCursor);
      case StandardCursor::Size: return QCursor(Qt::SizeAllCursor);
      case StandardCursor::SizeNwse: return QCursor(Qt::SizeFDiagCursor);
      case StandardCursor::SizeNesw: return QCursor(Qt::SizeBDiagCursor);
      case StandardCursor::SizeWe: return QCursor(Qt::SizeHorCursor);
      case StandardCursor::SizeNs: return QCursor(Qt::SizeVerCursor);
      case StandardCursor::Icon: break;
    }
  }
  // Qt's bitmap cursors: bitmap 1 with mask 1 is black, bitmap 0 with mask 1
  // white, mask 0 transparent, and bitmap 1 with mask 0 inverts where the
  // desktop can. So mask = NOT and, bitmap = NOT (and XOR xor).
  const int w = cursor.Width(), h = cursor.Height();
  QImage bits(w, h, QImage::Format_Mono), mask(w, h, QImage::Format_Mono);
  // White at index 0 and black at index 1 is QBitmap's own order, so the indices written below
  // become the bitmap's bits. With the two colours swapped, QBitmap::fromImage would invert them.
  bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool a = cursor.andPlane.Bit(x, y), o = cursor.xorPlane.Bit(x, y);
      // Black (a 0, o 0) gives bitmap 1 mask 1, white (0, 1) gives 0 and 1, transparent (1, 0)
      // gives 0 and 0, inverted (1, 1) gives 1 and 0.
      bits.setPixel(x, y, (a != o) ? 0 : 1);
      mask.setPixel(x, y, a ? 0 : 1);
    }
  // Qt reads a negative hot spot as the centre of the bitmap; FromPlanes admits none.
  return QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), cursor.hotSpot.x,
                 cursor.hotSpot.y);
}

QImage ToQImage(const IconImage& icon) {
  // The image starts uninitialised, so the loops must write every pixel. qRgb supplies full alpha
  // for the opaque ones.
  QImage image(icon.Width(), icon.Height(), QImage::Format_ARGB32);
  for (int y = 0; y < icon.Height(); ++y)
    for (int x = 0; x < icon.Width(); ++x) {
      const ColorRef c = icon.xorPlane.Pixel(x, y);
      image.setPixel(x, y, icon.andPlane.Bit(x, y) ? qRgba(0, 0, 0, 0)
                                                    : qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  return image;
}

}  // namespace kestrawn::raster
