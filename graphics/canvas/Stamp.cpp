// Stamping turtle images with their masks, and recolouring shapes in the pen colour.
#include "graphics/canvas/Stamp.h"

#include "core/Interp.h"
#include "platform/raster/RasterOp.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

// The view holds handle ids and numbers copied out of the node, so it stays usable after a
// collection moves the node. The hot spot is read back through a signed 16-bit type because it may
// be negative: -3 is stored as 65533 and comes out as -3. Width and height stay unsigned.
ImageView ReadImage(const core::Interp& L, core::Node image) {
  const auto* node = core::At<core::ImageNode>(L, image);
  ImageView view;
  view.bitmap.id = node->bitmap;
  view.mask.id = node->mask;
  view.hotX = std::int16_t(node->fields[0]);
  view.hotY = std::int16_t(node->fields[1]);
  view.width = node->fields[2];
  view.height = node->fields[3];
  return view;
}

void WriteImageGeometry(core::Interp& L, core::Node image, int hotX, int hotY, int width,
                        int height) {
  auto* node = core::At<core::ImageNode>(L, image);
  node->fields[0] = std::uint16_t(hotX);
  node->fields[1] = std::uint16_t(hotY);
  node->fields[2] = std::uint16_t(width);
  node->fields[3] = std::uint16_t(height);
}

raster::BitmapHandle ColourizeImage(Canvas& canvas, const ImageView& image, int colorIndex,
                                    ColorRef color) {
  raster::GdiObjects& objects = canvas.Gdi().Objects();
  auto source = objects.Get(image.bitmap);
  if (!source) return {};
  const raster::BitmapHandle made =
      canvas.Gdi().GuardedCreateCompatibleBitmap(source->Width(), source->Height());
  if (!made) return {};
  auto target = objects.Get(made);
  *target = *source;
  auto mask = objects.Get(image.mask);
  const ColorRef from = raster::StandardColor(colorIndex);
  const ColorRef to = raster::RgbPart(color);
  for (int y = 0; y < target->Height(); ++y) {
    for (int x = 0; x < target->Width(); ++x) {
      // The match is exact, so a pixel that differs from the standard colour in a single bit keeps
      // its own colour.
      if (target->Pixel(x, y) != from) continue;
      // Transparent pixels must keep their value, since StampImage XORs them into the background:
      // a black one leaves it alone, a recoloured one would tint it. Pixels beyond the mask's
      // edges count as opaque.
      if (mask && mask->Contains(x, y) && mask->Bit(x, y)) continue;
      target->SetPixel(x, y, to);
    }
  }
  return made;
}

void StampImage(Canvas& canvas, raster::DeviceContext& target, int x, int y,
                const ImageView& image, int colorIndex, std::uint32_t color,
                raster::BitmapHandle& coloured) {
  raster::GdiObjects& objects = canvas.Gdi().Objects();
  auto bitmap = objects.Get(image.bitmap);
  if (!bitmap) return;
  if (color != kNoColor) {
    if (!coloured) coloured = ColourizeImage(canvas, image, colorIndex, color);
    // When recolouring failed, [coloured] is still 0 and the stamp goes on with the original
    // bitmap.
    if (auto c = objects.Get(coloured)) bitmap = c;
  }
  raster::ProgramPalette& palette = canvas.Palette();
  auto previousPalette = palette.SelectProgramPalette(target);
  const raster::DeviceContext source(bitmap);
  if (auto mask = objects.Get(image.mask)) {
    const raster::DeviceContext maskDc(mask);
    // Blitting a one-bit mask to a colour surface turns 0 bits into the text colour and 1 bits
    // into the background colour. The AND therefore clears the opaque pixels to 0 and keeps the
    // transparent ones.
    const ColorRef text = target.SetTextColor(raster::kBlack);
    const ColorRef back = target.SetBkColor(raster::kWhite);
    target.BitBlt(x, y, image.width, image.height, maskDc, 0, 0, raster::kSrcAnd);
    target.SetTextColor(text);
    target.SetBkColor(back);
    // Over a cleared pixel the XOR gives the image's colour (0 ^ c = c). A transparent pixel keeps
    // the background where the bitmap is black.
    target.BitBlt(x, y, image.width, image.height, source, 0, 0, raster::kSrcInvert);
  } else {
    target.BitBlt(x, y, image.width, image.height, source, 0, 0, raster::kSrcCopy);
  }
  palette.RestorePalette(target, previousPalette);
}

void StampIntoScratch(Canvas& canvas, int x, int y, const ImageView& image, int colorIndex,
                      std::uint32_t color, raster::BitmapHandle& coloured,
                      const raster::Rect* clip) {
  raster::DeviceContext& scratch = canvas.ScratchDc();
  const PixelRect& compose = canvas.ComposeRect();
  if (clip) {
    // This leaves before StampImage, so an empty clip also makes no recoloured bitmap.
    if (clip->IsEmpty()) return;
    const raster::Region region = raster::Region::FromRect(*clip);
    scratch.SelectClipRgn(&region);
  }
  StampImage(canvas, scratch, x - compose.left, y - compose.top, image, colorIndex, color,
             coloured);
  // The scratch surface is shared by later stamps, which would otherwise stay cut to this turtle's
  // window.
  if (clip) scratch.SelectClipRgn(nullptr);
}

void PutImageBoth(Canvas& canvas, int x, int y, const ImageView& image, bool toWindow,
                  bool toCanvas, int colorIndex, std::uint32_t color,
                  const raster::Region* region, raster::BitmapHandle& coloured) {
  auto put = [&](raster::DeviceContext& dc, int dx, int dy) {
    if (region) {
      // The caller's region is in canvas pixels and serves both surfaces, so a copy is shifted.
      // With a scroll origin of (0, 100), canvas row 150 becomes window row 50.
      raster::Region shifted = *region;
      shifted.Offset(dx, dy);
      dc.SelectClipRgn(&shifted);
    }
    StampImage(canvas, dc, x + dx, y + dy, image, colorIndex, color, coloured);
    if (region) dc.SelectClipRgn(nullptr);
  };
  if (toWindow && canvas.Window()) {
    const raster::Point s = canvas.Window()->ScrollOrigin();
    put(canvas.Window()->Dc(), -s.x, -s.y);
    canvas.Window()->Changed(
        raster::Rect{x - s.x, y - s.y, x - s.x + image.width, y - s.y + image.height});
  }
  if (toCanvas) put(canvas.Dc(), 0, 0);
}

raster::BitmapHandle CachedColouring(const core::Interp& L, core::Node cacheImage) {
  raster::BitmapHandle held;
  if (cacheImage != core::kNil) held.id = core::At<core::ImageNode>(L, cacheImage)->bitmap;
  return held;
}

void KeepColouring(core::Interp& L, raster::GdiObjects& gdi, core::Node cacheImage, raster::BitmapHandle coloured,
                   raster::BitmapHandle cached) {
  // Nothing was made, or the stamp used the cached bitmap, which must not be deleted here.
  if (!coloured || coloured == cached) return;
  if (cacheImage == core::kNil) {
    gdi.Delete(coloured);
    return;
  }
  auto* node = core::At<core::ImageNode>(L, cacheImage);
  // The old bitmap is deleted before its id is overwritten, or this node could no longer release
  // it.
  if (node->bitmap) gdi.Delete(raster::BitmapHandle{node->bitmap});
  node->bitmap = coloured.id;
}

}  // namespace kestrawn::graphics
