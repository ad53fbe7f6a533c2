// Cursors and icons as data: AND and XOR planes, a hot spot, and the standard cursor set.
#pragma once

#include <optional>

#include "platform/raster/ColorBitmap.h"
#include "platform/raster/MonoBitmap.h"
#include "platform/raster/Point.h"

class QCursor;
class QImage;

namespace kestrawn::raster {

// The platform's standard cursors.
enum class StandardCursor {
  Arrow,
  IBeam,
  Wait,
  Cross,
  UpArrow,
  Size,
  Icon,
  SizeNwse,
  SizeNesw,
  SizeWe,
  SizeNs,
};

// A cursor is shown by AND-ing the screen with the AND plane and XOR-ing the
// result with the XOR plane: AND 0 XOR 0 black, AND 0 XOR 1 white, AND 1
// XOR 0 transparent, AND 1 XOR 1 inverted. Both planes have the same size.
struct CursorImage {
  MonoBitmap andPlane;
  MonoBitmap xorPlane;
  Point hotSpot;
  // Set for the standard cursors, which Qt shows with the desktop's own shapes.
  std::optional<StandardCursor> standard;

  int Width() const { return andPlane.Width(); }
  int Height() const { return andPlane.Height(); }

  // A cursor from two planes of equal size with the hot spot inside them;
  // nothing otherwise.
  static std::optional<CursorImage> FromPlanes(MonoBitmap andPlane, MonoBitmap xorPlane,
                                               Point hotSpot);
  // The planes and hot spot of a standard cursor, 32 x 32.
  static CursorImage Standard(StandardCursor kind);

  friend bool operator==(const CursorImage&, const CursorImage&) = default;
};

// An icon: a monochrome AND plane (1 transparent) over a colour XOR plane
// that is black where the AND plane is 1.
struct IconImage {
  MonoBitmap andPlane;
  ColorBitmap xorPlane;

  int Width() const { return xorPlane.Width(); }
  int Height() const { return xorPlane.Height(); }

  static std::optional<IconImage> FromPlanes(MonoBitmap andPlane, ColorBitmap xorPlane);

  friend bool operator==(const IconImage&, const IconImage&) = default;
};

// The Qt forms, for showing them; they need a QGuiApplication. Standard
// cursors become Qt's cursor shapes (the icon cursor, which Qt lacks, its
// bitmap); others a bitmap cursor with the planes translated.
QCursor ToQCursor(const CursorImage& cursor);
// Transparent where the AND plane is 1.
QImage ToQImage(const IconImage& icon);

}  // namespace kestrawn::raster
