// The image engine's shared steps (new, cleared, duplicated, trimmed and cropped work images) and its settings: LCO, RCO, RAS, TPU, FON, WID, WBU, DFI, NEW and CLE.
#include "graphics/images/ImageEngine.h"

#include <algorithm>
#include <cstdlib>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "graphics/World.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

// ---- the work image ----

Pixels Engine::PixelsOf(const EngineImage& image) {
  return {W.gdi.Get(image.bitmap), W.gdi.Get(image.mask)};
}

// Operations call this before they make bitmaps, so that low resources end them with an error and
// nothing half made.
bool Engine::Begin() {
  if (W.guarded.ResourcesLow()) {
    core::SetError(L, kErrNoResources);
    return false;
  }
  return true;
}

// All or nothing: whatever owned held is deleted first, and if either bitmap fails, owned ends up
// empty with the error set. Sides below 1 are raised to 1, so a width of 0 still makes a bitmap
// one pixel wide.
bool Engine::NewBitmaps(OwnedBitmaps& owned, int width, int height, bool withMask) {
  owned.Reset();
  owned.bitmap = W.guarded.GuardedCreateCompatibleBitmap(std::max(width, 1), std::max(height, 1));
  if (owned.bitmap && withMask) owned.mask = W.guarded.GuardedCreateBitmap(std::max(width, 1), std::max(height, 1));
  if (!owned.bitmap || (withMask && !owned.mask)) {
    owned.Reset();
    core::SetError(L, kErrNoResources);
    return false;
  }
  return true;
}

// A mask already there is kept, whatever its size. A new one is not filled here; Clear does that.
bool Engine::AddMask(OwnedBitmaps& owned, int width, int height) {
  if (owned.mask) return true;
  owned.mask = W.guarded.GuardedCreateBitmap(std::max(width, 1), std::max(height, 1));
  if (!owned.mask) core::SetError(L, kErrNoResources);
  return bool(owned.mask);
}

// Fills with the right colour, which serves as the background. Bitmaps already in owned are reused
// at their own size; width and height count only for those still to be made. A set mask bit means
// transparent, so with forceMask and an opaque background the mask is made but filled with clear
// bits.
bool Engine::Clear(OwnedBitmaps& owned, int width, int height, bool forceMask) {
  const ImageColour& right = settings.right;
  if (!owned.bitmap && !NewBitmaps(owned, width, height, false)) return false;
  if ((right.transparent || forceMask) && !AddMask(owned, width, height)) return false;
  W.gdi.Get(owned.bitmap)->Fill(right.rgb);
  if (auto mask = W.gdi.Get(owned.mask)) mask->Fill(right.transparent);
  return true;
}

// The old contents of owned are deleted before the copy, so image must not be the one owned holds.
bool Engine::Duplicate(const EngineImage& image, OwnedBitmaps& owned) {
  owned.Reset();
  owned.bitmap = CopyBitmap(W.guarded, image.bitmap);
  if (owned.bitmap && image.mask) owned.mask = CopyMask(W.guarded, image.mask);
  if (!owned.bitmap || (image.mask && !owned.mask)) {
    owned.Reset();
    core::SetError(L, kErrNoResources);
    return false;
  }
  return true;
}

// Finds the inclusive box around the pixels that differ from the background, at most 255 a side,
// and answers whether it is smaller than the image, that is, whether a crop is needed.
bool Engine::ForegroundBox(const EngineImage& image, int& left, int& top, int& right, int& bottom) {
  const Pixels p = PixelsOf(image);
  const int w = image.width, h = image.height;
  const ImageColour& back = settings.right;
  auto foreground = [&](int x, int y) {
    // Pixels the bitmap does not have count as background.
    if (!p.colour->Contains(x, y)) return false;
    if (p.colour->Pixel(x, y) != back.rgb) return true;
    return p.mask && p.Bit(x, y) != back.transparent;
  };
  auto columnHas = [&](int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      if (foreground(x, y)) return true;
    return false;
  };
  left = 0;
  while (left < w && !columnHas(left, 0, h - 1)) ++left;
  if (left == w) {
    // Nothing but background: still at most 255 by 255.
    left = top = 0;
    right = std::min(w, kMaxImageSide) - 1;
    bottom = std::min(h, kMaxImageSide) - 1;
    // A blank image within the limit is left whole. One of 300 x 100 gives the box 0..254 by 0..99
    // and answers true.
    return w > kMaxImageSide || h > kMaxImageSide;
  }
  // The limit is counted from the first foreground column. In an image 300 wide whose foreground
  // spans columns 20 to 290, the search starts at 274 and moves left only over empty columns.
  right = std::min(left + kMaxImageSide - 1, w - 1);
  while (right > left && !columnHas(right, 0, h - 1)) --right;
  auto rowHas = [&](int y) {
    // Only the columns kept are searched, so foreground cut off on the right does not hold a row.
    for (int x = left; x <= right; ++x)
      if (foreground(x, y)) return true;
    return false;
  };
  top = 0;
  while (top < h - 1 && !rowHas(top)) ++top;
  bottom = std::min(top + kMaxImageSide - 1, h - 1);
  while (bottom > top && !rowHas(bottom)) --bottom;
  return left > 0 || top > 0 || right < w - 1 || bottom < h - 1;
}

// The box may reach beyond the image; that part keeps the background Clear gave it. The new
// handles are passed on through owned alone, and out must be another object than image, since it
// is reset before the hot spot is read.
bool Engine::Crop(const EngineImage& image, int left, int top, int right, int bottom, EngineImage& out,
                  OwnedBitmaps& owned) {
  const int w = right - left + 1, h = bottom - top + 1;
  OwnedBitmaps made(W.gdi);
  if (!Clear(made, w, h, bool(image.mask))) return false;
  const Pixels from = PixelsOf(image);
  const Pixels to{W.gdi.Get(made.bitmap), W.gdi.Get(made.mask)};
  for (int y = std::max(0, top); y <= std::min(bottom, image.height - 1); ++y) {
    for (int x = std::max(0, left); x <= std::min(right, image.width - 1); ++x) {
      if (!from.colour->Contains(x, y)) continue;
      to.colour->SetPixel(x - left, y - top, from.colour->Pixel(x, y));
      if (to.mask) to.mask->SetBit(x - left, y - top, from.Bit(x, y));
    }
  }
  out = EngineImage{};
  // The hot spot stays on the same pixel: hotX 25 with left 20 becomes 5.
  out.hotX = image.hotX - left;
  out.hotY = image.hotY - top;
  out.width = w;
  out.height = h;
  owned.Reset();
  owned.bitmap = made.bitmap;
  owned.mask = made.mask;
  // Ownership has passed to owned; without the release, made would delete the same bitmaps on
  // leaving.
  made.Release();
  return true;
}

bool Engine::Trim(EngineImage& image, OwnedBitmaps& owned) {
  int l, t, r, b;
  image.bitmap = owned.bitmap;
  image.mask = owned.mask;
  // Nothing to cut: image already refers to the bitmaps in owned.
  if (!ForegroundBox(image, l, t, r, b)) return true;
  OwnedBitmaps cropped(W.gdi);
  EngineImage out;
  const int hotX = image.hotX, hotY = image.hotY;
  if (!Crop(image, l, t, r, b, out, cropped)) return false;
  // The untrimmed bitmaps can go only now that Crop has copied from them. Had it failed, owned
  // would still hold them.
  owned.Reset();
  owned.bitmap = cropped.bitmap;
  owned.mask = cropped.mask;
  cropped.Release();
  image = out;
  // Crop's shift is undone: the hot spot keeps its old numbers, now counted from the cropped
  // corner.
  image.hotX = hotX;
  image.hotY = hotY;
  image.bitmap = owned.bitmap;
  image.mask = owned.mask;
  return true;
}

// False tells the operation to stop, for one of three reasons: no image was popped, the image was
// empty and has been pushed back as it was, or resources are low and the error is set.
bool Engine::PopImageToChange(EngineImage& image) {
  if (!stack.PopImage(image)) return false;
  if (image.Empty()) {
    PushUnchanged(image);
    return false;
  }
  return Begin();
}

// The bitmaps leave owned only when the push succeeds; otherwise they are deleted along with it.
void Engine::PushMade(OwnedBitmaps& owned, int hotX, int hotY, int width, int height) {
  EngineImage image;
  image.bitmap = owned.bitmap;
  image.mask = owned.mask;
  image.hotX = hotX;
  image.hotY = hotY;
  image.width = width;
  image.height = height;
  image.created = true;
  // There is room: the operation popped at least one operand.
  if (stack.PushImage(image)) owned.Release();
  result = image;
}

// ---- settings ----

void OpSetLeftColour(Engine& E) { E.stack.PopColour(E.settings.left); }
void OpSetRightColour(Engine& E) { E.stack.PopColour(E.settings.right); }

void OpSetRaster(Engine& E) {
  int v = 0;
  // Without a palette the display has nothing to do but raster colours.
  if (E.stack.PopInteger(0, 1, v)) E.settings.raster = v != 0 || !E.W.palette.PaletteDisplay();
}

void OpSetTransparentPut(Engine& E) {
  int v = 0;
  if (E.stack.PopInteger(0, 1, v)) E.settings.transparentPut = v != 0;
}

void OpSetDiagonalFill(Engine& E) {
  int v = 0;
  if (E.stack.PopInteger(0, 1, v)) E.settings.diagonalFill = v != 0;
}

void OpSetPenWidth(Engine& E) { E.stack.PopInteger(1, 5, E.settings.penWidth); }
void OpSetBevelWidth(Engine& E) { E.stack.PopInteger(1, 5, E.settings.bevelWidth); }

// Takes a list of name words followed by up to three numbers: size, weight and italic. [My Font 12
// 700] sets the name "My Font", size 12 and weight 700 and leaves italic alone.
void OpSetFont(Engine& E) {
  core::Interp& L = E.L;
  Node list = kNil;
  if (!E.stack.PopValue(list)) return;
  core::Rooted roots(L, list);
  // An empty list clears the name only; size, weight and italic stay.
  if (list == kNil || core::IsEmptyList(L, list)) {
    E.settings.fontName.clear();
    return;
  }
  std::string name;
  bool named = false;
  // Starting from the current settings lets numbers missing from the list keep their values.
  int numbers[3] = {E.settings.fontSize, E.settings.fontWeight, E.settings.italic ? 1 : 0};
  const int highs[3] = {32767, 32767, 1};
  int count = 0;
  Node e = list;
  roots.Add(e);
  for (; e != kNil && !core::IsEmptyList(L, e); e = core::ListRest(L, e)) {
    Node element = core::ListFirst(L, e);
    core::NumberRecord r;
    const bool number = core::IsWord(L, element) && core::ParseNumber(L, element, r);
    // Name words are taken only before the first number; after it every element goes through the
    // range check below.
    if (count == 0 && !number) {
      // The name's parts as print shows them, joined by blanks.
      core::BeginStringOutput(L);
      core::PrintValue(L, element);
      std::string part = core::EndStringOutput(L);
      const std::size_t first = part.find_first_not_of(' ');
      part = first == std::string::npos ? std::string() : part.substr(first, part.find_last_not_of(' ') - first + 1);
      if (named) name += ' ';
      name += part;
      named = true;
      continue;
    }
    if (count == 3) {
      core::SetError(L, 0x0002, list);
      return;
    }
    numbers[count] = core::IntegerInRange(L, element, 0, highs[count]);
    if (L.errors.code != 0) return;
    ++count;
  }
  // Settings change only once the whole list has passed, so a list with an error leaves the font
  // as it was. Without name words the old name stays.
  if (named) E.settings.fontName = name.substr(0, 254);
  E.settings.fontSize = numbers[0];
  E.settings.fontWeight = numbers[1];
  E.settings.italic = numbers[2] != 0;
}

// ---- NEW and CLE ----

void PushNewImage(Engine& E, const std::vector<int>& list) {
  // Two numbers are width and height, four are hot spot and size. A list of any other length
  // leaves the sides 0 and so gives the empty image.
  int x = 0, y = 0, w = 0, h = 0;
  if (list.size() == 2) {
    w = list[0];
    h = list[1];
  } else if (list.size() == 4) {
    x = list[0];
    y = list[1];
    w = list[2];
    h = list[3];
  }
  // The sign of a side is dropped and its length limited: -300 becomes 255.
  w = std::min(std::abs(w), kMaxImageSide);
  h = std::min(std::abs(h), kMaxImageSide);
  // A side of 0 makes no bitmap: the image is empty.
  if (w == 0 || h == 0) {
    E.PushUnchanged(EngineImage{});
    return;
  }
  if (!E.Begin()) return;
  OwnedBitmaps owned(E.W.gdi);
  if (!E.Clear(owned, w, h, false)) return;
  E.PushMade(owned, x, y, w, h);
}

void OpNew(Engine& E) {
  std::vector<int> list;
  if (E.stack.PopIntegerList(list)) PushNewImage(E, list);
}

void OpClear(Engine& E) {
  EngineImage image;
  if (!E.PopImageToChange(image)) return;
  OwnedBitmaps owned(E.W.gdi);
  // owned starts empty, so new bitmaps are made and the popped image's pixels are not written to.
  // The result has a mask only if the right colour is transparent, whatever the old image had.
  if (!E.Clear(owned, image.width, image.height, false)) return;
  E.PushMade(owned, image.hotX, image.hotY, image.width, image.height);
}

}  // namespace kestrawn::graphics
