// Masks, cursor planes, icons, phase strips and button faces, computed on the raster core's bitmaps.
#include "graphics/images/Masks.h"

#include <algorithm>

#include "core/Interp.h"
#include "graphics/canvas/Canvas.h"
#include "graphics/World.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/images/Pictures.h"
#include "platform/raster/RasterOp.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

using raster::ColorRef;

// Both corners are inclusive and may lie outside the canvas. The new bitmap has the full size
// asked for, while the copy loop is clipped to the source: with x1 = -2 and x2 = 3 it is 6 wide,
// and source columns 0 to 3 land in its columns 2 to 5. An inverted rectangle, or one starting
// past the right or bottom edge, gives an empty pair.
ImagePair GrabBitmap(Canvas& canvas, int x1, int y1, int x2, int y2, int maskMode) {
  raster::GuardedGdi& gdi = canvas.Gdi();
  auto source = gdi.Objects().Get(canvas.Bitmap());
  if (!source || x1 >= source->Width() || y1 >= source->Height() || x2 < x1 || y2 < y1) return {};
  OwnedBitmaps owned(gdi.Objects());
  owned.bitmap = gdi.GuardedCreateCompatibleBitmap(x2 - x1 + 1, y2 - y1 + 1);
  if (!owned.bitmap) return {};
  auto pixels = gdi.Objects().Get(owned.bitmap);
  for (int y = std::max(0, y1); y <= std::min(y2, source->Height() - 1); ++y)
    for (int x = std::max(0, x1); x <= std::min(x2, source->Width() - 1); ++x)
      pixels->SetPixel(x - x1, y - y1, source->Pixel(x, y));
  if (maskMode != kGrabNoMask) {
    owned.mask = MakeMaskFromBackground(gdi, *pixels, canvas.BackgroundColor(), maskMode);
    if (!owned.mask) return {};
  }
  ImagePair made{owned.bitmap, owned.mask};
  // The handles were copied into the result just before, so letting go of them here passes both
  // bitmaps to the caller.
  owned.Release();
  return made;
}

// Clears, row by row, all that lies between the outermost clear bits, so that background-coloured
// holes inside a figure become opaque. A row 1 1 0 1 1 0 1 has first = 2 and last = 5 and becomes
// 1 1 0 0 0 0 1. In a row with no clear bit, first ends past last and nothing changes.
void FillMaskInterior(raster::MonoBitmap& mask) {
  for (int y = 0; y < mask.Height(); ++y) {
    int first = 0;
    while (first < mask.Width() && mask.Bit(first, y)) ++first;
    int last = mask.Width() - 1;
    while (last > first && mask.Bit(last, y)) --last;
    for (int x = first; x < last; ++x) mask.SetBit(x, y, false);
  }
}

// A set bit marks a pixel equal to the background. Unless keepPixels is given, the image itself is
// changed too: its masked pixels turn black, as an AND with the mask followed by an OR with the
// image needs.
raster::MaskHandle MakeMaskFromBackground(raster::GuardedGdi& gdi, raster::ColorBitmap& image,
                                          ColorRef background, int maskMode, bool keepPixels) {
  raster::MaskHandle made = gdi.GuardedCreateBitmap(image.Width(), image.Height());
  if (!made) return {};
  auto mask = gdi.Objects().Get(made);
  const ColorRef key = raster::RgbPart(background);
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) mask->SetBit(x, y, image.Pixel(x, y) == key);
  // This has to come before the blackening below: holes made opaque here then keep their
  // background colour in the image.
  if (maskMode == kGrabMaskOutside) FillMaskInterior(*mask);
  if (!keepPixels) {
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x)
        if (mask->Bit(x, y)) image.SetPixel(x, y, raster::kBlack);
  }
  return made;
}

// Takes over the bitmap it is given: a monochrome one is returned as it is, a colour one is
// deleted after its white pixels have become set bits, even when no mask could be made.
raster::MaskHandle MakeMonochromeMask(raster::GuardedGdi& gdi, BmpBitmap read) {
  if (read.mono) return read.mono;
  auto colour = gdi.Objects().Get(read.color);
  if (!colour) return {};
  raster::MaskHandle made = gdi.GuardedCreateBitmap(colour->Width(), colour->Height());
  if (made) {
    auto mask = gdi.Objects().Get(made);
    for (int y = 0; y < colour->Height(); ++y)
      for (int x = 0; x < colour->Width(); ++x) mask->SetBit(x, y, colour->Pixel(x, y) == raster::kWhite);
  }
  gdi.Objects().Delete(read.color);
  return made;
}

// Pixel colour and mask bit together choose the cursor pixel. With a clear bit or no mask, black
// stays black, white stays white, grey inverts the screen and other colours are transparent. A set
// bit flips the AND plane only: black becomes transparent, white inverts, grey turns white and
// other colours turn black.
CursorPlanes CursorMasksFromImage(raster::GuardedGdi& gdi, raster::MaskHandle maskHandle,
                                  raster::BitmapHandle imageHandle, int width, int height) {
  auto image = gdi.Objects().Get(imageHandle);
  if (!image) return {};
  auto mask = gdi.Objects().Get(maskHandle);
  OwnedBitmaps andOwned(gdi.Objects());
  OwnedBitmaps xorOwned(gdi.Objects());
  // Pixels the image does not reach are transparent: AND 1, XOR 0.
  andOwned.mask = gdi.GuardedCreateBitmap(width, height);
  xorOwned.mask = gdi.GuardedCreateBitmap(width, height);
  if (!andOwned.mask || !xorOwned.mask) return {};
  auto andPlane = gdi.Objects().Get(andOwned.mask);
  auto xorPlane = gdi.Objects().Get(xorOwned.mask);
  andPlane->Fill(true);
  const int iw = image->Width(), ih = image->Height();
  // A larger image is stretched down by picking pixels; a smaller one sits
  // at the top left.
  const int sw = std::min(iw, width), sh = std::min(ih, height);
  const ColorRef grey = raster::StandardColor(7);
  for (int y = 0; y < sh; ++y) {
    for (int x = 0; x < sw; ++x) {
      // Each axis is scaled on its own: in a 64-pixel image for a 32-pixel cursor, column 5 reads
      // source column 10. The mask is read at the same source position, so it must match the image
      // and not the cursor.
      const int sx = iw > width ? x * iw / width : x;
      const int sy = ih > height ? y * ih / height : y;
      const ColorRef p = image->Pixel(sx, sy);
      const bool w = p == raster::kWhite, g = p == grey, k = p == raster::kBlack;
      bool a = !(w || k);
      if (mask && mask->Contains(sx, sy)) a = a != mask->Bit(sx, sy);
      andPlane->SetBit(x, y, a);
      xorPlane->SetBit(x, y, w || g);
    }
  }
  CursorPlanes planes{andOwned.mask, xorOwned.mask};
  andOwned.Release();
  xorOwned.Release();
  return planes;
}

raster::CursorHandle ImageToCursor(raster::GuardedGdi& gdi, int hotX, int hotY,
                                   raster::BitmapHandle image, raster::MaskHandle mask,
                                   int cursorWidth, int cursorHeight) {
  auto pixels = gdi.Objects().Get(image);
  if (!pixels) return {};
  // The hot spot follows the shrinking done in CursorMasksFromImage: 40 in a 64-pixel image
  // becomes 20 in a 32-pixel cursor. The clamp then keeps it inside the cursor, whose sides must
  // be at least 1.
  if (pixels->Width() > cursorWidth) hotX = hotX * cursorWidth / pixels->Width();
  if (pixels->Height() > cursorHeight) hotY = hotY * cursorHeight / pixels->Height();
  hotX = std::clamp(hotX, 0, cursorWidth - 1);
  hotY = std::clamp(hotY, 0, cursorHeight - 1);
  CursorPlanes planes = CursorMasksFromImage(gdi, mask, image, cursorWidth, cursorHeight);
  // The planes get their owners before the check, so every return from here on leaves them to be
  // released.
  OwnedBitmaps andOwned(gdi.Objects(), {}, planes.andPlane);
  OwnedBitmaps xorOwned(gdi.Objects(), {}, planes.xorPlane);
  if (!planes.andPlane || !planes.xorPlane) return {};
  const auto andBits = gdi.Objects().Get(planes.andPlane)->PackedBits();
  const auto xorBits = gdi.Objects().Get(planes.xorPlane)->PackedBits();
  return gdi.GuardedCreateCursor(hotX, hotY, cursorWidth, cursorHeight, andBits, xorBits);
}

// The image is read before the mask because callers may pass one stream for both, with the mask
// following the image. Without a mask stream the colour bitmap alone is enough. On failure,
// whatever was read stays with the caller's owner.
bool ReadImageBitmaps(raster::GuardedGdi& gdi, raster::ProgramPalette& palette, ByteStream& image, ByteStream* mask,
                      const BmpOptions& options, OwnedBitmaps& owned) {
  BmpBitmap read = ReadBmp(image, gdi, palette, options);
  if (read.mono) {
    owned.bitmap = ColourOfMono(gdi, *gdi.Objects().Get(read.mono));
    gdi.Objects().Delete(read.mono);
  } else {
    owned.bitmap = read.color;
  }
  if (!owned.bitmap) return false;
  if (mask == nullptr) return true;
  owned.mask = MakeMonochromeMask(gdi, ReadBmp(*mask, gdi, palette, options));
  // Equal sizes are required since BmpOverColour reads the mask at every image position.
  return owned.mask && gdi.Objects().Get(owned.mask)->Dimensions() == gdi.Objects().Get(owned.bitmap)->Dimensions();
}

raster::IconHandle BmpToIcon(raster::GuardedGdi& gdi, raster::ProgramPalette& palette, ByteStream& in,
                             const BmpOptions& options) {
  OwnedBitmaps owned(gdi.Objects());
  if (!ReadImageBitmaps(gdi, palette, in, &in, options, owned)) return {};
  return gdi.GuardedCreateIcon(*gdi.Objects().Get(owned.mask), *gdi.Objects().Get(owned.bitmap));
}

raster::BitmapHandle BmpOverColour(raster::GuardedGdi& gdi, raster::ProgramPalette& palette, ByteStream& in,
                                   ColorRef colour, const BmpOptions& options) {
  OwnedBitmaps owned(gdi.Objects());
  if (!ReadImageBitmaps(gdi, palette, in, &in, options, owned)) return {};
  auto image = gdi.Objects().Get(owned.bitmap);
  auto mask = gdi.Objects().Get(owned.mask);
  raster::BitmapHandle made = gdi.GuardedCreateCompatibleBitmap(image->Width(), image->Height());
  if (!made) return {};
  auto out = gdi.Objects().Get(made);
  const ColorRef c = raster::RgbPart(colour);
  // Where the mask is set the colour is ORed with the image pixel, so a black pixel shows the
  // plain colour and a white one stays white. Elsewhere the image pixel is kept.
  for (int y = 0; y < image->Height(); ++y)
    for (int x = 0; x < image->Width(); ++x)
      out->SetPixel(x, y, (mask->Bit(x, y) ? c : raster::kBlack) | image->Pixel(x, y));
  return made;
}

// The gap counts only between images: widths 10, 20 and 30 with a gap of 2 give 64, and the height
// is that of the tallest.
StripExtent PhaseStripExtent(const core::Interp& L, core::Node picture, int gap) {
  StripExtent e;
  const int n = PictureLength(L, picture);
  for (int i = 0; i < n; ++i) {
    const ImageView v = ReadImage(L, PictureImage(L, picture, i));
    e.width += v.width + (i > 0 ? gap : 0);
    e.height = std::max(e.height, v.height);
  }
  return e;
}

// Phases are numbered from 1, both ends included, and clipped to the picture: 2 to 9 of three
// images draws the second and third. The first one drawn lands at x, whatever was skipped.
void DrawPhaseStrip(core::Interp& L, raster::DeviceContext& dc, int x, int y, int gap, core::Node picture,
                    int first, int last) {
  raster::GdiObjects& objects = World(L).gdi;
  const int n = std::min(last, PictureLength(L, picture));
  // A monochrome source takes its colours from the target context: clear bits become the text
  // colour, set bits the background colour. Black and white make the mask work as a plain AND
  // operand; the old colours are put back at the end.
  const ColorRef text = dc.SetTextColor(raster::kBlack);
  const ColorRef back = dc.SetBkColor(raster::kWhite);
  for (int i = std::max(first, 1); i <= n; ++i) {
    const ImageView v = ReadImage(L, PictureImage(L, picture, i - 1));
    auto image = objects.Get(v.bitmap);
    if (image) {
      raster::DeviceContext source(image);
      if (auto mask = objects.Get(v.mask)) {
        raster::DeviceContext maskDc(mask);
        // The AND keeps the target where the mask is set and blackens it elsewhere; the OR then
        // adds the image, which must be black under set bits to leave the target untouched.
        dc.BitBlt(x, y, v.width, v.height, maskDc, 0, 0, raster::kSrcAnd);
        dc.BitBlt(x, y, v.width, v.height, source, 0, 0, raster::kSrcPaint);
      } else {
        dc.BitBlt(x, y, v.width, v.height, source, 0, 0, raster::kSrcCopy);
      }
    }
    // The position advances even when an image has no bitmap, in step with PhaseStripExtent.
    x += v.width + gap;
  }
  dc.SetTextColor(text);
  dc.SetBkColor(back);
}

// On entry faces holds the images, on return the new button faces; the image bitmaps are not
// deleted here. If the second face fails, faces[0] has already been replaced. A zero side is
// computed and written back: an image 32 wide gives 41.
bool MakeButtonFaces(raster::GuardedGdi& gdi, int& width, int& height, raster::BitmapHandle faces[2],
                     int imageWidth, int imageHeight, bool both) {
  if (width == 0) width = std::min(imageWidth + 9, 255);
  if (height == 0) height = std::min(imageHeight + 9, 255);
  const ColorRef light = raster::Rgb(0xC0, 0xC0, 0xC0), grey = raster::Rgb(0x80, 0x80, 0x80);
  for (int i = 0; i < (both ? 2 : 1); ++i) {
    raster::BitmapHandle made = gdi.GuardedCreateCompatibleBitmap(width, height);
    if (!made) return false;
    auto face = gdi.Objects().Get(made);
    face->Fill(light);
    if (auto image = gdi.Objects().Get(faces[i])) {
      // The image is centred, and on the second, pressed face moved 2 pixels right and down: for
      // 32 in 41 the offsets are 4 and 6. They turn negative for an image larger than the face,
      // hence the Contains test.
      const int ox = (width - image->Width()) / 2 + 2 * i, oy = (height - image->Height()) / 2 + 2 * i;
      for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x)
          if (face->Contains(ox + x, oy + y)) face->SetPixel(ox + x, oy + y, image->Pixel(x, y));
    }
    auto hline = [&](int y, int x0, int x1, ColorRef c) {
      for (int x = x0; x <= x1; ++x)
        if (face->Contains(x, y)) face->SetPixel(x, y, c);
    };
    auto vline = [&](int x, int y0, int y1, ColorRef c) {
      for (int y = y0; y <= y1; ++y)
        if (face->Contains(x, y)) face->SetPixel(x, y, c);
    };
    const int r = width - 1, b = height - 1;
    const ColorRef topLeft = i == 0 ? raster::kWhite : grey;
    for (int k = 1; k <= (i == 0 ? 2 : 2); ++k) {
      hline(k, k, r - k, topLeft);
      vline(k, k, b - k, topLeft);
    }
    // Drawn after the light edges, the grey lines take the shared top-right and bottom-left
    // corners.
    if (i == 0) {
      for (int k = 1; k <= 2; ++k) {
        hline(b - k, k, r - k, grey);
        vline(r - k, k, b - k, grey);
      }
    } else {
      hline(b - 1, 1, r - 1, raster::kWhite);
      vline(r - 1, 1, b - 1, raster::kWhite);
    }
    // The frame comes after the image, so that a large image cannot cover it.
    hline(0, 0, r, raster::kBlack);
    hline(b, 0, r, raster::kBlack);
    vline(0, 0, b, raster::kBlack);
    vline(r, 0, b, raster::kBlack);
    faces[i] = made;
  }
  return true;
}

}  // namespace kestrawn::graphics
