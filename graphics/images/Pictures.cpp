// Image nodes, pictures and the holder of bitmaps that no node owns yet.
#include "graphics/images/Pictures.h"

#include <algorithm>
#include <cstring>

#include "core/Interp.h"
#include "core/heap/Allocator.h"
#include "core/values/Predicates.h"

namespace kestrawn::graphics {

// Ends in Release so that both handles are zero afterwards: the destructor calls Reset again and
// must not delete the same bitmaps twice.
void OwnedBitmaps::Reset() {
  if (bitmap) gdi_.Delete(bitmap);
  if (mask) gdi_.Delete(mask);
  Release();
}

core::Node NewImageNode(core::Interp& L, OwnedBitmaps& owned, int hotX, int hotY, int width,
                        int height) {
  // The allocation may collect or resume at a catch frame; the bitmaps stay
  // with [owned] until the node exists.
  core::Node image = core::NewImage(L, owned.bitmap.id, owned.mask.id);
  // The node now carries both handle ids, so the holder has to let go here; otherwise its
  // destructor would delete bitmaps that the node still refers to.
  owned.Release();
  WriteImageGeometry(L, image, hotX, hotY, width, height);
  return image;
}

// The number of images is kept in the node's subtype, as kPicture + n, and the data holds 4 bytes
// per image: three images give subtype kPicture + 3 and length 12. The sum must fit in a byte, and
// PictureLength subtracts kPicture again.
core::Node NewPictureOf(core::Interp& L, std::span<const core::Node> images) {
  const auto n = static_cast<std::uint16_t>(images.size());
  core::Node p = core::NewWord(L, static_cast<std::uint8_t>(core::kPicture + n), static_cast<std::uint16_t>(4 * n));
  auto* w = core::At<core::WordNode>(L, p);
  w->length = static_cast<std::uint16_t>(4 * n);
  for (std::uint16_t i = 0; i < n; ++i) std::memcpy(w->Data() + 4 * i, &images[i], 4);
  return p;
}

int PictureLength(const core::Interp& L, core::Node picture) {
  if (!core::IsPicture(L, picture)) return 0;
  return core::At<core::WordNode>(L, picture)->subtype - core::kPicture;
}

// Neither the node's type nor [n] is checked: the caller passes a picture and an [n] from 0 to
// PictureLength - 1.
core::Node PictureImage(const core::Interp& L, core::Node picture, int n) {
  core::Node image;
  std::memcpy(&image, core::At<core::WordNode>(L, picture)->Data() + 4 * n, 4);
  return image;
}

raster::BitmapHandle CopyBitmap(raster::GuardedGdi& gdi, raster::BitmapHandle bitmap) {
  auto source = gdi.Objects().Get(bitmap);
  if (!source) return {};
  raster::BitmapHandle made = gdi.GuardedCreateCompatibleBitmap(source->Width(), source->Height());
  if (made) *gdi.Objects().Get(made) = *source;
  return made;
}

raster::MaskHandle CopyMask(raster::GuardedGdi& gdi, raster::MaskHandle mask) {
  auto source = gdi.Objects().Get(mask);
  if (!source) return {};
  raster::MaskHandle made = gdi.GuardedCreateBitmap(source->Width(), source->Height());
  if (made) *gdi.Objects().Get(made) = *source;
  return made;
}

bool CopyToCompatible(raster::GuardedGdi& gdi, raster::BitmapHandle& bitmap, int width, int height) {
  auto source = gdi.Objects().Get(bitmap);
  if (!source) return false;
  raster::BitmapHandle made = gdi.GuardedCreateCompatibleBitmap(width, height);
  if (!made) return false;
  auto target = gdi.Objects().Get(made);
  // Only the overlap is copied: a 300 x 40 source with a 255 x 255 target gives 255 x 40 pixels.
  for (int y = 0; y < std::min(height, source->Height()); ++y)
    for (int x = 0; x < std::min(width, source->Width()); ++x) target->SetPixel(x, y, source->Pixel(x, y));
  // The old bitmap goes only after its pixels are copied, and any other holder of its handle is
  // left with a deleted one.
  gdi.Objects().Delete(bitmap);
  bitmap = made;
  return true;
}

raster::BitmapHandle ColourOfMono(raster::GuardedGdi& gdi, const raster::MonoBitmap& mono) {
  raster::BitmapHandle made = gdi.GuardedCreateCompatibleBitmap(mono.Width(), mono.Height());
  if (!made) return {};
  auto pixels = gdi.Objects().Get(made);
  for (int y = 0; y < mono.Height(); ++y)
    for (int x = 0; x < mono.Width(); ++x) pixels->SetPixel(x, y, mono.Bit(x, y) ? raster::kWhite : raster::kBlack);
  return made;
}

}  // namespace kestrawn::graphics
