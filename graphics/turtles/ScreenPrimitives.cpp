// getimage, imagesize, hotspot, sethotspot and printgraphics.
#include "graphics/turtles/ScreenPrimitives.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "core/Interp.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/heap/Allocator.h"
#include "core/heap/Stacks.h"
#include "core/host/PrintService.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "graphics/World.h"
#include "graphics/canvas/Stamp.h"
#include "core/files/FileNames.h"
#include "core/values/Words.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/images/BitmapFiles.h"
#include "graphics/images/ImageFiles.h"
#include "graphics/images/Masks.h"
#include "graphics/turtles/PenPrimitives.h"
#include "graphics/images/Pictures.h"
#include "graphics/turtles/RectArguments.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

constexpr std::uint16_t kErrBadExtents = 0x0C02;
constexpr std::uint16_t kErrTooManyHotSpots = 0x0502;
constexpr std::uint16_t kErrNoCopy = 0x0105;
constexpr std::uint16_t kErrOutOfRange = 6;
// Hot spot coordinates are taken from -32767 to 32767 on both axes, so a hot spot may lie outside
// its image.
constexpr std::int32_t kHotSpotLimit = 32767;

Node Pair(core::Interp& L, std::int32_t a, std::int32_t b) {
  return core::MakeNumberPair(L, core::NumberRecord::Integer(a), core::NumberRecord::Integer(b));
}

bool IsListValue(core::Interp& L, Node v) { return v != kNil && core::IsList(L, v); }

}  // namespace

// The extents are checked before the turtle is looked up, so a bad list is reported even when
// there is no current turtle. With the turtle at pixel (100, 80), [10 5 20 5] gives a width of 10
// + 20 + 1 = 31 and a height of 11, grabs columns 90 to 120 and rows 75 to 85, and puts the hot
// spot at (10, 5).
Node GetImage(core::Interp& L, Node extents) {
  core::Rooted roots(L, extents);
  if (core::CheckFourElementList(L, extents)) return kNil;
  int e[4];
  Node rest = extents;
  for (int& v : e)
    if (!ReadRectNumber(L, rest, extents, v)) return kNil;
  const int left = e[0], up = e[1], right = e[2], down = e[3];
  TurtleWorld& W = World(L);
  const TurtleEngineState& engine = W.engine;
  // The extra 1 is the turtle's own pixel, which belongs to neither extent; [0 0 0 0] is therefore
  // a grab of one pixel.
  const long width = long(left) + right + 1, height = long(up) + down + 1;
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
      width > engine.worldXSpan || height > engine.worldYSpan) {
    core::SetError(L, kErrBadExtents, extents);
    return kNil;
  }
  Node turtle = kNil;
  if (!CurrentTurtle(L, turtle)) return kNil;
  // The record lives in the heap, so its pixel and its window are read here, before NewImageNode
  // allocates; t must not be used after that call.
  const TurtleRecord* t = TurtleAt(L, turtle);
  const raster::Point at = TurtlePixel(L, t);
  const GraphGeometry& g = W.geometry;
  // The edges are inclusive, which is why 1 comes off again: the right edge is at.x + right and
  // the bottom edge at.y + down.
  PixelRect grab{at.x - left, at.y - up, int(at.x - left + width - 1), int(at.y - up + height - 1)};
  // The canvas does not cut the grab: one pixel beyond its edge refuses the whole request. Only
  // the turtle's window, below, trims it.
  if (grab.left < g.left || grab.right > g.right || grab.top < g.top || grab.bottom > g.bottom) {
    core::SetError(L, kErrBadExtents, extents);
    return kNil;
  }
  if (t->windowKind != kNoWindow) {
    const TurtleWindowRect& w = t->windowRect;
    // Window corners are relative to the origin with y growing upwards, while pixel rows grow
    // downwards, so y is subtracted. With the origin at pixel (300, 200), the corners (-50, 40)
    // and (50, -40) become columns 250 to 350 and rows 160 to 240.
    const PixelRect window{w.x1 + g.originX, g.originY - w.y1, w.x2 + g.originX, g.originY - w.y2};
    // Grab and window must share at least one pixel. This keeps the intersection below from being
    // empty or inverted.
    if (!(grab.right >= window.left && window.right >= grab.left && grab.bottom >= window.top &&
          window.bottom >= grab.top)) {
      core::SetError(L, kErrBadExtents, extents);
      return kNil;
    }
    grab = PixelRect{std::max(grab.left, window.left), std::max(grab.top, window.top),
                     std::min(grab.right, window.right), std::min(grab.bottom, window.bottom)};
  }
  const ImagePair pair = GrabBitmap(W.canvas, grab.left, grab.top, grab.right, grab.bottom, W.canvas.grabMaskMode);
  if (!pair.bitmap) {
    core::SetError(L, core::kErrOutOfMemory);
    return kNil;
  }
  // The bitmap and its mask get one owner before the image node is made, and that owner is what
  // NewImageNode receives.
  OwnedBitmaps owned(W.gdi, pair.bitmap, pair.mask);
  // The hot spot is the turtle's pixel within what was grabbed, so that
  // putimage at the same place puts the pixels back where they were, also
  // when the window cut the grab.
  Node image = NewImageNode(L, owned, at.x - grab.left, at.y - grab.top, grab.Width(), grab.Height());
  // The picture is a second allocation, so the new image has to be a root before it starts.
  roots.Add(image);
  return NewPictureOf(L, std::span<const Node>(&image, 1));
}

// Only the first image is measured; image numbers start at 1. A picture without images answers [0
// 0].
Node ImageSize(core::Interp& L, Node picture) {
  if (core::CheckPicture(L, picture)) return kNil;
  if (PhaseCount(L, picture) == 0) return Pair(L, 0, 0);
  const ImageView v = ReadImage(L, PhaseImage(L, picture, 1));
  return Pair(L, v.width, v.height);
}

// The answer has one [x y] list for each image, in image order, and is empty for a picture without
// images. The picture stays rooted because it is read again on each turn, after Pair has
// allocated.
Node HotSpotList(core::Interp& L, Node picture) {
  if (core::CheckPicture(L, picture)) return kNil;
  core::Rooted roots(L, picture);
  const int n = PhaseCount(L, picture);
  if (n == 0) return L.emptyList;
  for (int i = 1; i <= n; ++i) {
    const ImageView v = ReadImage(L, PhaseImage(L, picture, i));
    // Finished pairs wait on the value stack, where they stay reachable while the later ones are
    // allocated.
    core::PushValue(L, Pair(L, v.hotX, v.hotY));
  }
  return core::MakeListFromStack(L, static_cast<std::uint32_t>(n));
}

// The work goes in three steps: collect the present hot spots, lay the spec over them, then copy
// the images with the result. An empty spec or a picture without images answers the input node
// itself, not a copy.
Node SetHotSpots(core::Interp& L, Node picture, Node spec) {
  core::Rooted roots(L, picture, spec);
  if (core::CheckPicture(L, picture)) return kNil;
  if (core::IsEmptyList(L, spec)) return picture;
  if (core::CheckList(L, spec)) return kNil;
  const int n = PhaseCount(L, picture);
  if (n == 0) return picture;

  // The hot spots first, so that a refused spec copies nothing.
  std::vector<std::pair<int, int>> spots;
  // Starting from the present hot spots lets images that the spec does not mention keep theirs.
  for (int i = 1; i <= n; ++i) {
    const ImageView v = ReadImage(L, PhaseImage(L, picture, i));
    spots.emplace_back(v.hotX, v.hotY);
  }
  // Stores one [x y] list as the hot spot of image j, which the caller must already have brought
  // into 1 to n. On false the error is set and the whole primitive gives up.
  auto readSpot = [&](Node pair, int j) {
    if (core::CheckTwoElementList(L, pair)) return false;
    const std::int32_t x = core::IntegerInRange(L, core::ListFirst(L, pair), -kHotSpotLimit, kHotSpotLimit);
    const std::int32_t y =
        core::IntegerInRange(L, core::ListFirst(L, core::ListRest(L, pair)), -kHotSpotLimit, kHotSpotLimit);
    if (L.errors.code != 0) return false;
    spots[static_cast<std::size_t>(j - 1)] = {x, y};
    return true;
  };
  Node first = core::ListFirst(L, spec);
  Node second = core::ListRest(L, spec) != kNil ? core::ListFirst(L, core::ListRest(L, spec)) : kNil;
  // The end of a list may show as nil or as the empty list, so both are tested here, as in the
  // loop below.
  const bool hasSecond = core::ListRest(L, spec) != kNil && !core::IsEmptyList(L, core::ListRest(L, spec));
  // The flat form: two leading elements that are not lists are the x and y of the first image. [3
  // 4] moves only that hot spot, whereas [2 [3 4]] has a list in second place and goes to the loop
  // as image 2.
  if (!IsListValue(L, first) && hasSecond && !IsListValue(L, second)) {
    const std::int32_t x = core::IntegerInRange(L, first, -kHotSpotLimit, kHotSpotLimit);
    const std::int32_t y = core::IntegerInRange(L, second, -kHotSpotLimit, kHotSpotLimit);
    if (L.errors.code != 0) return kNil;
    spots[0] = {x, y};
  } else {
    // j is the image the next list goes to. With three images, [[1 2] 3 [5 6]] sets image 1, jumps
    // to 3 and sets that, leaving image 2 as it was. One more list would find j at 4 and be
    // refused. When an image is chosen twice, the later list wins.
    int j = 1;
    bool numberBefore = false;
    for (Node rest = spec; rest != kNil && !core::IsEmptyList(L, rest); rest = core::ListRest(L, rest)) {
      Node item = core::ListFirst(L, rest);
      if (IsListValue(L, item)) {
        if (j > n) {
          core::SetError(L, kErrTooManyHotSpots, spec);
          return kNil;
        }
        if (!readSpot(item, j)) return kNil;
        ++j;
        numberBefore = false;
        continue;
      }
      // A number must be followed by a list. Two numbers in a row are refused here, and a number
      // at the end is refused after the loop.
      if (numberBefore) {
        core::SetError(L, kErrBadExtents, spec);
        return kNil;
      }
      if (n > 1) {
        j = core::IntegerInRange(L, item, 1, n);
        if (L.errors.code != 0) return kNil;
      } else {
        // A range of one number is no range to IntegerInRange: the
        // integer is read, and anything but 1 is out of the range 1..1.
        j = core::IntegerInRange(L, item, 0, 0);
        if (L.errors.code != 0) return kNil;
        if (j != 1) {
          // The datum is the list of low bound, high bound and the number given: [5 [0 0]] on a
          // picture of one image reports [1 1 5].
          core::PushValue(L, core::LongintWord(L, 1));
          core::PushValue(L, core::LongintWord(L, 1));
          core::PushValue(L, core::LongintWord(L, j));
          core::SetError(L, kErrOutOfRange, core::MakeListFromStack(L, 3));
          return kNil;
        }
      }
      numberBefore = true;
    }
    if (numberBefore) {
      core::SetError(L, kErrBadExtents, spec);
      return kNil;
    }
  }

  // The copy: new bitmaps under new image nodes, the input left as it was.
  TurtleWorld& W = World(L);
  for (int i = 1; i <= n; ++i) {
    // Read afresh for each image, because making the previous image node allocated in the heap
    // that this view is read from.
    const ImageView v = ReadImage(L, PhaseImage(L, picture, i));
    OwnedBitmaps owned(W.gdi);
    owned.bitmap = CopyBitmap(W.guarded, v.bitmap);
    // An image may have no mask. Its copy then has none either, and only the failed copy of a mask
    // that exists counts as an error.
    if (v.mask) owned.mask = CopyMask(W.guarded, v.mask);
    if (!owned.bitmap || (v.mask && !owned.mask)) {
      // The images finished so far are taken off the value stack, so it is left as it was found: a
      // failure at image 3 drops 2.
      core::DropValues(L, static_cast<std::uint32_t>(i - 1));
      core::SetError(L, kErrNoCopy);
      return kNil;
    }
    const auto [hx, hy] = spots[static_cast<std::size_t>(i - 1)];
    core::PushValue(L, NewImageNode(L, owned, hx, hy, v.width, v.height));
  }
  // The images wait on the value stack, which the collector updates, until
  // the picture that holds them is made.
  Node copy = core::NewWord(L, static_cast<std::uint8_t>(core::kPicture + n), static_cast<std::uint16_t>(4 * n));
  auto* word = core::At<core::WordNode>(L, copy);
  word->length = static_cast<std::uint16_t>(4 * n);
  for (int i = 0; i < n; ++i) {
    // Depth 0 is the image pushed last. With three images the first lies at depth 2, so this index
    // keeps them in order.
    const Node image = core::PeekValue(L, static_cast<std::uint32_t>(n - 1 - i));
    std::memcpy(word->Data() + 4 * i, &image, 4);
  }
  core::DropValues(L, static_cast<std::uint32_t>(n));
  return copy;
}

// The inputs are on the value stack, so each way out has to remove the ones not yet popped. The
// last input, the rectangle, is on top and comes off first.
void PrintGraphics(core::Interp& L, std::uint8_t given) {
  if (core::CheckInputCount(L, given, 1, 2)) {
    core::DropValues(L, given);
    return;
  }
  std::optional<core::PrintPart> part;
  if (given == 2) {
    Node rectangle = core::PopValue(L);
    PixelRect r;
    if (!ReadRectList(L, rectangle, r)) {
      core::DropValues(L, 1);
      return;
    }
    // The rectangle includes its right and bottom edges, while the print part ends just past them:
    // columns 0 to 9 become 0 to 10.
    part = core::PrintPart{r.left, r.top, r.right + 1, r.bottom + 1};
  }
  Node mode = core::PopValue(L);
  // 0 stands for an empty mode, 1 for true and 2 for false. The truth value counts only once the
  // error code has been found clear.
  std::uint8_t how = 0;
  if (!core::IsEmptyList(L, mode)) {
    const bool yes = core::TestTruth(L, mode);
    if (L.errors.code != 0) return;
    how = yes ? 1 : 2;
  }
  // With printing switched off the inputs are still checked, but nothing is printed and no error
  // is raised.
  if (!L.workspace.options.print) return;
  // A host without a printer is treated like a failed print. Any outcome other than Failed passes
  // without an error.
  core::PrintService* printer = L.host.Printer();
  if (!printer || printer->PrintGraphicsWindow(how, part) == core::PrintOutcome::Failed)
    core::SetError(L, kErrNoPrinting, core::EntryOfCode(L, core::kCodePrintgraphics, core::PrimitiveLanguage(L)));
}

}  // namespace kestrawn::graphics

// ---- bitmap files and the graphics size ----

namespace kestrawn::graphics {

namespace {

constexpr std::uint16_t kErrLoadScreen = 0x021A;
constexpr std::uint16_t kErrSaveScreen = 0x031A;
constexpr std::uint16_t kErrLoadBitmap = 0x041A;
constexpr std::uint16_t kErrGraphicsSize = 37;
constexpr std::size_t kFileNameMax = 80;

// The picture a screen picture name names: the clipboard, or the file as
// the system spells it ("#n" and a project file for a picture a project
// keeps); false with [error] and the name as datum when it names none.
bool ScreenFileName(core::Interp& L, Node name, std::uint16_t error, std::string& osName) {
  if (core::CheckName(L, name)) return false;
  std::string text = core::WordText(L, name);
  // Longer names are cut to 80 bytes without an error, before the name is completed.
  if (text.size() > kFileNameMax) text.resize(kFileNameMax);
  if (!PictureName(L, text, core::CompletePictureOrProjectName)) {
    core::SetError(L, error, name);
    return false;
  }
  // Written only on success; after false the caller's string is unchanged.
  osName = text;
  return true;
}

}  // namespace

void LoadScreenPrimitive(core::Interp& L, std::uint8_t given) {
  if (core::CheckInputCount(L, given, 1, 2)) {
    core::DropValues(L, given);
    return;
  }
  Node rectangle = given == 2 ? core::PopValue(L) : kNil;
  Node name = core::PopValue(L);
  core::Rooted roots(L, rectangle, name);
  PixelRect r;
  // The rectangle is checked before the name, so when both are wrong the rectangle is the one
  // reported. savescreen checks them the other way round.
  if (given == 2 && !ReadRectList(L, rectangle, r)) return;
  std::string osName;
  if (!ScreenFileName(L, name, kErrLoadScreen, osName)) return;
  // Window requests that arrive while the file is read wait for the flush.
  BeginTurtleBatch(L);
  // Only a load without a rectangle resets the palette, and the keepPalette option prevents even
  // that.
  if (given == 1 && !L.workspace.options.keepPalette) ResetPalette(L, false);
  // The colour comes from the first active turtle, or is black when no turtle is active.
  const std::uint32_t pen = [&] {
    Node t = FirstActiveTurtle(L);
    return t == kNil ? raster::kBlack : TurtleDrawColor(TurtleAt(L, t)->penColorIndex, TurtleAt(L, t)->penRgb);
  }();
  const bool done = LoadScreenFile(L, r.left, r.top, r.Width(), r.Height(), osName, pen, given == 2);
  // The batch is ended before the result is looked at, so a failed load does not leave it open.
  AbandonTurtleBatch(L);
  if (!done) {
    core::SetError(L, kErrLoadScreen, name);
    return;
  }
  RedrawAllTurtles(L);
}

void SaveScreenPrimitive(core::Interp& L, std::uint8_t given) {
  if (core::CheckInputCount(L, given, 1, 2)) {
    core::DropValues(L, given);
    return;
  }
  if (given == 1) {
    SaveScreenFile(L, core::PopValue(L));
    return;
  }
  Node rectangle = core::PopValue(L);
  Node name = core::PopValue(L);
  core::Rooted roots(L, rectangle, name);
  std::string osName;
  if (!ScreenFileName(L, name, kErrSaveScreen, osName)) return;
  PixelRect r;
  if (!ReadRectList(L, rectangle, r)) return;
  // The corners go over as they are, inclusive, whereas loadscreen passes a width and a height. An
  // error already set by the save is kept; the general one only fills the gap.
  if (!SaveScreenRect(L, r.left, r.top, r.right, r.bottom, osName) && L.errors.code == 0)
    core::SetError(L, kErrSaveScreen, name);
}

Node LoadBitmapPicture(core::Interp& L, Node name) {
  core::Rooted roots(L, name);
  if (core::CheckName(L, name)) return kNil;
  std::string text = NameOrLastFile(L, name);
  if (!PictureName(L, text, CompleteBitmapName)) {
    core::SetError(L, kErrLoadBitmap, name);
    return kNil;
  }
  Node image = LoadBmpAsImage(L, text);
  if (image == kNil) {
    // A more exact error from reading the file takes precedence over the general one.
    if (L.errors.code == 0) core::SetError(L, kErrLoadBitmap, name);
    return kNil;
  }
  roots.Add(image);
  return NewPictureOf(L, std::span<const Node>(&image, 1));
}

void SaveBitmapPicture(core::Interp& L, Node name, Node picture) {
  core::Rooted roots(L, name, picture);
  if (core::CheckName(L, name) || core::CheckPicture(L, picture)) return;
  if (PhaseCount(L, picture) == 0) {
    core::SetError(L, core::kErrEmptyPicture, picture);
    return;
  }
  // Completed as loadbitmap completes, so what is written reads back.
  std::string text = core::WordText(L, name);
  // If the name cannot be completed, the second half is skipped and no file is written. Only the
  // first image of the picture is saved.
  if (!PictureName(L, text, CompleteBitmapName) || !SaveImageAsBmp(L, text, PhaseImage(L, picture, 1))) {
    if (L.errors.code == 0) core::SetError(L, kErrSaveScreen, name);
  }
}

void SetGraphicsSizePrimitive(core::Interp& L, Node list) {
  core::Rooted roots(L, list);
  if (core::CheckList(L, list)) return;
  // Starting from the present size lets a short list, or an empty element, leave the remaining
  // settings alone: [[] [] 1] changes only the centring.
  GraphicsSize size = GetGraphicsSize(L);
  if (core::IsEmptyList(L, list)) {
    size = DefaultGraphicsSize(L);
  } else {
    int i = 0;
    for (Node rest = list; rest != kNil && !core::IsEmptyList(L, rest) && i < 4; rest = core::ListRest(L, rest), ++i) {
      Node element = core::ListFirst(L, rest);
      if (core::IsEmptyList(L, element)) continue;
      // The first two elements are sides in pixels with their own limits, the other two are
      // switches of 0 or 1. A bad element returns before SetGraphicsSize, so no part of the list
      // takes effect.
      const std::int32_t n = core::IntegerInRange(L, element, i < 2 ? kMinGraphicsSide : 0, i < 2 ? kMaxGraphicsSide : 1);
      if (L.errors.code != 0) return;
      if (i == 0) size.width = n;
      else if (i == 1) size.height = n;
      else if (i == 2) size.centred = n != 0;
      else size.scrollBars = n != 0;
    }
  }
  // Answer 0 is a refusal and becomes an error, 1 leads to the redraw and the clearing of the
  // canvas, and any other answer needs nothing more here.
  const int answer = SetGraphicsSize(L, size);
  if (answer == 0) {
    core::SetError(L, kErrGraphicsSize);
    return;
  }
  if (answer == 1) {
    RedrawAllTurtles(L);
    World(L).canvas.ClearCanvas();
  }
}

// The elements come in the order setgs reads them, so the answer can be given back to it.
Node GraphicsSizeList(core::Interp& L) {
  const GraphicsSize size = GetGraphicsSize(L);
  core::PushValue(L, core::LongintWord(L, size.width));
  core::PushValue(L, core::LongintWord(L, size.height));
  core::PushValue(L, core::LongintWord(L, size.centred ? 1 : 0));
  core::PushValue(L, core::LongintWord(L, size.scrollBars ? 1 : 0));
  return core::MakeListFromStack(L, 4);
}

}  // namespace kestrawn::graphics
