// Image values: making image nodes and pictures, and holding new bitmaps until a node owns them.
//
// A bitmap made for an image belongs to nobody until NewImageNode puts its
// handle into a node; from then on only the collector deletes it (through
// the turtle world's deleteBitmap). OwnedBitmaps holds bitmaps in between,
// so that an error or a resume at a catch frame never leaves a handle that
// no node and no variable knows.
#pragma once

#include <cstdint>
#include <span>

#include "core/heap/NodeLayout.h"
#include "graphics/canvas/Stamp.h"
#include "platform/raster/GdiObjects.h"
#include "platform/raster/Handle.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// The most images a picture holds.
inline constexpr int kMaxPhases = 250;
// The largest side of an image.
inline constexpr int kMaxImageSide = 255;

// A colour bitmap and its mask before an image node holds them; both are
// deleted when the holder goes, unless released first.
class OwnedBitmaps {
 public:
  explicit OwnedBitmaps(raster::GdiObjects& gdi) : gdi_(gdi) {}
  OwnedBitmaps(raster::GdiObjects& gdi, raster::BitmapHandle bitmap, raster::MaskHandle mask)
      : bitmap(bitmap), mask(mask), gdi_(gdi) {}
  ~OwnedBitmaps() { Reset(); }
  OwnedBitmaps(const OwnedBitmaps&) = delete;
  OwnedBitmaps& operator=(const OwnedBitmaps&) = delete;

  // Deletes both now.
  void Reset();
  // Gives both up without deleting them.
  void Release() {
    bitmap = {};
    mask = {};
  }

  raster::BitmapHandle bitmap;
  raster::MaskHandle mask;

 private:
  raster::GdiObjects& gdi_;
};

// A new image node holding [owned]'s bitmaps (released into it) with the hot
// spot and size given.
core::Node NewImageNode(core::Interp& L, OwnedBitmaps& owned, int hotX, int hotY, int width,
                        int height);

// A picture of the images given; the caller keeps them reachable.
core::Node NewPictureOf(core::Interp& L, std::span<const core::Node> images);

// The images of a picture (0 for anything that is not one) and image n
// (0-based).
int PictureLength(const core::Interp& L, core::Node picture);
core::Node PictureImage(const core::Interp& L, core::Node picture, int n);

// Copies of a bitmap and a mask under new handles; 0 when they cannot be
// made (guarded creation).
raster::BitmapHandle CopyBitmap(raster::GuardedGdi& gdi, raster::BitmapHandle bitmap);
raster::MaskHandle CopyMask(raster::GuardedGdi& gdi, raster::MaskHandle mask);

// Replaces [bitmap] by a screen-compatible copy of [width] x [height]
// holding its top-left part (black beyond it); false, with [bitmap] kept,
// when the copy cannot be made.
bool CopyToCompatible(raster::GuardedGdi& gdi, raster::BitmapHandle& bitmap, int width, int height);

// A colour bitmap of a monochrome one: 0 bits black, 1 bits white.
raster::BitmapHandle ColourOfMono(raster::GuardedGdi& gdi, const raster::MonoBitmap& mono);

}  // namespace kestrawn::graphics
