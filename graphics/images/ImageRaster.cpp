// The image engine's raster operations: DESTROY, REP, RED, HFL, VFL, UBU, DBU, PUT, UPU, RES, COP, ROT, TIL and HOT.
//
// None of them changes the bitmaps of the image it pops: each works on new
// bitmaps, or pushes the popped image itself when it has nothing to do.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "graphics/World.h"
#include "graphics/images/ImageEngine.h"
#include "platform/raster/StandardColors.h"

namespace kestrawn::graphics {

namespace {

// The nearest integer, a half going to the even neighbour.
int Nearest(long double v) { return static_cast<int>(std::nearbyint(static_cast<double>(v))); }

// An angle brought into 0 <= a < 360.
long double NormalAngle(long double a) {
  a = std::fmod(a, 360.0L);
  if (a < 0) a += 360;
  if (a >= 360) a -= 360;
  return a;
}

// A new image of [w] x [h] whose pixel (x, y) is read from [source] at
// map(x, y) (colour and mask bit), or is the right colour where map answers
// a point outside it. With a mask when the source had one or the right
// colour is transparent.
template <class Map>
bool Remap(Engine& E, const EngineImage& source, int w, int h, Map&& map, OwnedBitmaps& owned) {
  const Pixels from = E.PixelsOf(source);
  if (!E.Clear(owned, w, h, bool(source.mask))) return false;
  const Pixels to{E.W.gdi.Get(owned.bitmap), E.W.gdi.Get(owned.mask)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int sx, sy;
      map(x, y, sx, sy);
      if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height || !from.colour->Contains(sx, sy)) continue;
      to.colour->SetPixel(x, y, from.colour->Pixel(sx, sy));
      if (to.mask) to.mask->SetBit(x, y, from.Bit(sx, sy));
    }
  }
  return true;
}

// Pushes a new image of [w] x [h] remapped from [image] as Remap makes it,
// with its hot spot at (hotX, hotY).
template <class Map>
void PushRemap(Engine& E, const EngineImage& image, int w, int h, int hotX, int hotY, Map&& map) {
  OwnedBitmaps owned(E.W.gdi);
  if (!Remap(E, image, w, h, map, owned)) return;
  E.PushMade(owned, hotX, hotY, w, h);
}

// Pushes a new image of [w] x [h] remapped from [image] as Remap makes it,
// cut down to the box of its foreground, with the hot spot of [image]: the
// free turns of ROT and the shears of TIL.
template <class Map>
void PushTrimmedRemap(Engine& E, const EngineImage& image, int w, int h, Map&& map) {
  OwnedBitmaps owned(E.W.gdi);
  if (!Remap(E, image, w, h, map, owned)) return;
  EngineImage made;
  made.hotX = image.hotX;
  made.hotY = image.hotY;
  made.width = w;
  made.height = h;
  if (!E.Trim(made, owned)) return;
  E.PushMade(owned, image.hotX, image.hotY, made.width, made.height);
}

// Places [top] over a copy of [base] with its top-left at (left, top) of
// the copy: the put of PUT and UPU.
void PutOver(Engine& E, const Pixels& base, const Pixels& placed, const EngineImage& over, int left, int top) {
  const bool transparentPut = E.settings.transparentPut && placed.mask;
  for (int y = 0; y < over.height; ++y) {
    for (int x = 0; x < over.width; ++x) {
      const int bx = left + x, by = top + y;
      if (!base.colour->Contains(bx, by) || !placed.colour->Contains(x, y)) continue;
      const raster::ColorRef p = placed.colour->Pixel(x, y);
      const bool m = placed.Bit(x, y);
      if (transparentPut) {
        base.colour->SetPixel(bx, by, (m ? base.colour->Pixel(bx, by) : raster::kBlack) ^ p);
        if (base.mask) base.mask->SetBit(bx, by, base.mask->Bit(bx, by) && m);
      } else {
        base.colour->SetPixel(bx, by, p);
        if (base.mask) base.mask->SetBit(bx, by, m);
      }
    }
  }
}

// Draws the nested frames of a button edge.
void Bevel(Engine& E, bool raised) {
  EngineImage image;
  if (!E.PopImageToChange(image)) return;
  OwnedBitmaps owned(E.W.gdi);
  if (!E.Duplicate(image, owned)) return;
  const Pixels p{E.W.gdi.Get(owned.bitmap), E.W.gdi.Get(owned.mask)};
  const raster::ColorRef light = raster::StandardColor(15), dark = raster::StandardColor(8);
  const raster::ColorRef first = raised ? light : dark, second = raised ? dark : light;
  auto set = [&](int x, int y, raster::ColorRef c) {
    if (!p.colour->Contains(x, y)) return;
    p.colour->SetPixel(x, y, c);
    if (p.mask) p.mask->SetBit(x, y, false);
  };
  const int w = image.width, h = image.height;
  for (int i = 0; i < E.settings.bevelWidth; ++i) {
    for (int x = i + 1; x <= w - i - 1; ++x) set(x, i, first);
    for (int y = i; y <= h - i - 1; ++y) set(i, y, first);
    for (int y = i + 1; y <= h - i - 2; ++y) set(w - i - 1, y, second);
    for (int x = i; x <= w - i - 1; ++x) set(x, h - i - 1, second);
  }
  E.PushMade(owned, image.hotX, image.hotY, w, h);
}

// A flip: rows (vertical = false flips upside down) or columns.
void Flip(Engine& E, bool columns) {
  EngineImage image;
  if (!E.PopImageToChange(image)) return;
  const int w = image.width, h = image.height;
  const int hotX = columns ? w - 1 - image.hotX : image.hotX, hotY = columns ? image.hotY : h - 1 - image.hotY;
  PushRemap(E, image, w, h, hotX, hotY, [&](int x, int y, int& sx, int& sy) {
    sx = columns ? w - 1 - x : x;
    sy = columns ? y : h - 1 - y;
  });
}

// Stretches [image] to nw x nh by picking pixels; a stretched mask stays
// transparent only where the stretched colour is black or white.
void Stretch(Engine& E, const EngineImage& image, int nw, int nh) {
  if (!E.Begin()) return;
  const int w = image.width, h = image.height;
  OwnedBitmaps owned(E.W.gdi);
  const bool ok = Remap(
      E, image, nw, nh,
      [&](int x, int y, int& sx, int& sy) {
        sx = int(std::int64_t(x) * w / nw);
        sy = int(std::int64_t(y) * h / nh);
      },
      owned);
  if (!ok) return;
  if (auto mask = E.W.gdi.Get(owned.mask); mask && image.mask) {
    auto colour = E.W.gdi.Get(owned.bitmap);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x) {
        const raster::ColorRef c = colour->Pixel(x, y);
        if (c != raster::kBlack && c != raster::kWhite) mask->SetBit(x, y, false);
      }
  }
  E.PushMade(owned, Nearest((long double)image.hotX * nw / w), Nearest((long double)image.hotY * nh / h), nw, nh);
}

}  // namespace

void OpDestroy(Engine& E) {
  EngineImage image;
  if (!E.stack.PopImage(image)) return;
  core::Interp& L = E.L;
  std::vector<std::uint16_t> bitmaps, masks;
  if (image.picture != core::kNil) {
    // Every image of the picture loses its bitmaps, wherever the picture is
    // used; the operands that hold them become empty.
    const int n = PictureLength(L, image.picture);
    for (int i = 0; i < n; ++i) {
      auto* node = core::At<core::ImageNode>(L, PictureImage(L, image.picture, i));
      // The fields are unaligned: they are copied out before use.
      const std::uint16_t bitmap = node->bitmap, mask = node->mask;
      if (bitmap) bitmaps.push_back(bitmap);
      if (mask) masks.push_back(mask);
      if (bitmap) E.W.gdi.Delete(raster::BitmapHandle{bitmap});
      if (mask) E.W.gdi.Delete(raster::MaskHandle{mask});
      node->bitmap = node->mask = 0;
      std::memset(node->fields, 0, sizeof node->fields);
    }
    E.stack.ForgetBitmaps(bitmaps, masks);
  }
  // An image made in this call is released by the stack after the
  // operation, as every consumed operand is.
}

void OpReplace(Engine& E) {
  EngineImage image;
  if (!E.stack.PopImage(image)) return;
  const ImageColour left = E.settings.left, right = E.settings.right;
  if (image.Empty() || left == right) {
    E.PushUnchanged(image);
    return;
  }
  if (!E.Begin()) return;
  OwnedBitmaps owned(E.W.gdi);
  if (!E.Duplicate(image, owned)) return;
  if (right.transparent && !owned.mask) {
    if (!E.AddMask(owned, image.width, image.height)) return;
  }
  const Pixels from = E.PixelsOf(image);
  const Pixels to{E.W.gdi.Get(owned.bitmap), E.W.gdi.Get(owned.mask)};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (!from.colour->Contains(x, y) || from.colour->Pixel(x, y) != left.rgb) continue;
      if (from.mask && from.Bit(x, y) != left.transparent) continue;
      to.colour->SetPixel(x, y, right.rgb);
      if (to.mask) to.mask->SetBit(x, y, right.transparent);
    }
  E.PushMade(owned, image.hotX, image.hotY, image.width, image.height);
}

void OpReduce(Engine& E) {
  EngineImage image;
  if (!E.stack.PopImage(image)) return;
  if (image.Empty() || (E.settings.right.transparent && !image.mask)) {
    E.PushUnchanged(image);
    return;
  }
  int l, t, r, b;
  if (!E.ForegroundBox(image, l, t, r, b)) {
    E.PushUnchanged(image);
    return;
  }
  if (!E.Begin()) return;
  OwnedBitmaps owned(E.W.gdi);
  EngineImage out;
  if (!E.Crop(image, l, t, r, b, out, owned)) return;
  E.PushMade(owned, out.hotX, out.hotY, out.width, out.height);
}

void OpHorizontalFlip(Engine& E) { Flip(E, false); }
void OpVerticalFlip(Engine& E) { Flip(E, true); }
void OpUpButton(Engine& E) { Bevel(E, true); }
void OpDownButton(Engine& E) { Bevel(E, false); }

void OpPut(Engine& E) {
  EngineImage placed, base;
  if (!E.stack.PopImage(placed) || !E.stack.PopImage(base)) return;
  const int left = base.hotX - placed.hotX, top = base.hotY - placed.hotY;
  if (base.Empty() || placed.Empty() || left >= base.width || top >= base.height || left + placed.width <= 0 ||
      top + placed.height <= 0) {
    E.PushUnchanged(base);
    return;
  }
  if (!E.Begin()) return;
  OwnedBitmaps owned(E.W.gdi);
  if (!E.Duplicate(base, owned)) return;
  if (placed.mask && !E.settings.transparentPut && !owned.mask) {
    if (!E.AddMask(owned, base.width, base.height)) return;
  }
  PutOver(E, {E.W.gdi.Get(owned.bitmap), E.W.gdi.Get(owned.mask)}, E.PixelsOf(placed), placed, left, top);
  E.PushMade(owned, base.hotX, base.hotY, base.width, base.height);
}

void OpUnionPut(Engine& E) {
  EngineImage placed, base;
  if (!E.stack.PopImage(placed) || !E.stack.PopImage(base)) return;
  if (base.Empty()) {
    E.PushUnchanged(placed);
    return;
  }
  if (placed.Empty()) {
    E.PushUnchanged(base);
    return;
  }
  if (!E.Begin()) return;
  const int left = base.hotX - placed.hotX, top = base.hotY - placed.hotY;
  const int minX = std::min(0, left), minY = std::min(0, top);
  const int w = std::min(std::max(base.width, left + placed.width) - minX, kMaxImageSide);
  const int h = std::min(std::max(base.height, top + placed.height) - minY, kMaxImageSide);
  OwnedBitmaps owned(E.W.gdi);
  if (!E.Clear(owned, w, h, bool(base.mask))) return;
  const Pixels to{E.W.gdi.Get(owned.bitmap), E.W.gdi.Get(owned.mask)};
  const Pixels from = E.PixelsOf(base);
  for (int y = 0; y < base.height; ++y)
    for (int x = 0; x < base.width; ++x) {
      if (!to.colour->Contains(x - minX, y - minY) || !from.colour->Contains(x, y)) continue;
      to.colour->SetPixel(x - minX, y - minY, from.colour->Pixel(x, y));
      if (to.mask) to.mask->SetBit(x - minX, y - minY, from.Bit(x, y));
    }
  if (placed.mask && !E.settings.transparentPut && !owned.mask) {
    if (!E.AddMask(owned, w, h)) return;
  }
  PutOver(E, {E.W.gdi.Get(owned.bitmap), E.W.gdi.Get(owned.mask)}, E.PixelsOf(placed), placed, left - minX,
          top - minY);
  E.PushMade(owned, base.hotX - minX, base.hotY - minY, w, h);
}

void OpResize(Engine& E) {
  core::Interp& L = E.L;
  if (E.stack.Size() > 0 && E.stack.At(E.stack.Size() - 1).kind == OperandKind::Value) {
    std::vector<int> list;
    EngineImage image;
    if (!E.stack.PopIntegerList(list) || !E.stack.PopImage(image)) return;
    if (list.empty()) {
      // No size given: nothing to do.
      E.PushUnchanged(image);
      return;
    }
    const int nw = std::min(std::abs(list[0]), kMaxImageSide), nh = std::min(std::abs(list[1]), kMaxImageSide);
    if (image.Empty()) {
      PushNewImage(E, list);
      return;
    }
    if (nw == 0 || nh == 0) {
      E.PushUnchanged(EngineImage{});
      return;
    }
    if (nw == image.width && nh == image.height) {
      E.PushUnchanged(image);
      return;
    }
    Stretch(E, image, nw, nh);
    return;
  }
  long double factor = 0;
  EngineImage image;
  if (!E.stack.PopReal(factor) || !E.stack.PopImage(image)) return;
  if (image.Empty()) {
    E.PushUnchanged(image);
    return;
  }
  const long double f = std::fabs(factor);
  const long double fw = f * image.width, fh = f * image.height;
  // Sizes past every limit are clipped before they become integers.
  int nw = fw > 1e6L ? kMaxImageSide : Nearest(fw), nh = fh > 1e6L ? kMaxImageSide : Nearest(fh);
  if (nw == image.width && nh == image.height) {
    E.PushUnchanged(image);
    return;
  }
  nw = std::min(nw, kMaxImageSide);
  nh = std::min(nh, kMaxImageSide);
  if (nw == 0 || nh == 0) {
    E.PushUnchanged(EngineImage{});
    return;
  }
  (void)L;
  Stretch(E, image, nw, nh);
}

void OpCopy(Engine& E) {
  std::vector<int> r;
  EngineImage image;
  if (!E.stack.PopIntegerList(r, 4) || !E.stack.PopImage(image)) return;
  int x = r[0], y = r[1], w = std::clamp(r[2], -kMaxImageSide, kMaxImageSide),
      h = std::clamp(r[3], -kMaxImageSide, kMaxImageSide);
  if (w == 0 || h == 0) {
    E.PushUnchanged(EngineImage{});
    return;
  }
  if (image.Empty()) {
    E.PushUnchanged(image);
    return;
  }
  const int left = w > 0 ? x : x + w + 1, right = w > 0 ? x + w - 1 : x;
  const int top = h > 0 ? y : y + h + 1, bottom = h > 0 ? y + h - 1 : y;
  if (left == 0 && top == 0 && right == image.width - 1 && bottom == image.height - 1) {
    E.PushUnchanged(image);
    return;
  }
  if (!E.Begin()) return;
  OwnedBitmaps owned(E.W.gdi);
  EngineImage out;
  if (!E.Crop(image, left, top, right, bottom, out, owned)) return;
  E.PushMade(owned, out.hotX, out.hotY, out.width, out.height);
}

void OpRotate(Engine& E) {
  long double angle = 0;
  EngineImage image;
  if (!E.stack.PopReal(angle) || !E.stack.PopImage(image)) return;
  const long double a = NormalAngle(angle);
  if (image.Empty() || a < 0.1L || a > 359.9L) {
    E.PushUnchanged(image);
    return;
  }
  if (!E.Begin()) return;
  const int w = image.width, h = image.height;
  if (std::fabs(a - 90) < 0.1L) {
    // Source (x, y) goes to (h - 1 - y, x).
    PushRemap(E, image, h, w, image.hotX, image.hotY, [&](int x, int y, int& sx, int& sy) { sx = y, sy = h - 1 - x; });
    return;
  }
  if (std::fabs(a - 270) < 0.1L) {
    // Source (x, y) goes to (y, w - 1 - x).
    PushRemap(E, image, h, w, image.hotX, image.hotY, [&](int x, int y, int& sx, int& sy) { sx = w - 1 - y, sy = x; });
    return;
  }
  if (std::fabs(a - 180) < 0.1L) {
    PushRemap(E, image, w, h, image.hotX, image.hotY,
              [&](int x, int y, int& sx, int& sy) { sx = w - 1 - x, sy = h - 1 - y; });
    return;
  }
  const int d = static_cast<int>(std::sqrt(double(w) * w + double(h) * h) + 0.99);
  const long double r = a * 3.14159265358979323846L / 180;
  const long double c = std::cos(r), s = std::sin(r);
  PushTrimmedRemap(E, image, d, d, [&](int i, int j, int& sx, int& sy) {
    const long double u = i - d / 2.0L, v = d / 2.0L - j;
    sx = Nearest(c * u - s * v + w / 2.0L);
    sy = Nearest(h / 2.0L - (c * v + s * u));
  });
}

void OpTilt(Engine& E) {
  long double angle = 0;
  EngineImage image;
  if (!E.stack.PopReal(angle) || !E.stack.PopImage(image)) return;
  long double a = NormalAngle(angle);
  if (a > 45 && a < 180) a = 45;
  else if (a >= 180 && a < 315) a = 315;
  const long double r = a * 3.14159265358979323846L / 180;
  const long double t = std::sin(r) / std::cos(r);
  const int w = image.width, h = image.height;
  const int shear = std::abs(Nearest(h * t));
  if (image.Empty() || shear == 0) {
    E.PushUnchanged(image);
    return;
  }
  if (!E.Begin()) return;
  PushTrimmedRemap(E, image, w + shear, h, [&](int x, int y, int& sx, int& sy) {
    sy = y;
    sx = x - Nearest((h - 1 - y) * t) - (t < 0 ? shear : 0);
  });
}

void OpHotSpot(Engine& E) {
  std::vector<int> p;
  EngineImage image;
  if (!E.stack.PopIntegerList(p, 2) || !E.stack.PopImage(image)) return;
  // The same bitmaps, with their owner and their source kept.
  image.hotX = p[0];
  image.hotY = p[1];
  E.PushUnchanged(image);
}

}  // namespace kestrawn::graphics
