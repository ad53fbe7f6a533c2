// Touch, mouse, order and stamp primitives.
#include "graphics/turtles/RelationPrimitives.h"

#include <string>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/heap/Stacks.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "graphics/World.h"
#include "graphics/canvas/DirtyRects.h"
#include "graphics/canvas/Stamp.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/turtles/PenPrimitives.h"
#include "graphics/turtles/RectArguments.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

// A visible turtle whose shape has no phases counts as showing nothing; most of the tests below
// then use its pixel or pass it over.
bool ShowsShape(const core::Interp& L, const TurtleRecord* t) {
  return t->visible != 0 && PhaseCount(L, t->shape) > 0;
}

PixelRect BoundsOf(const TurtleRecord* t) { return {t->bounds.left, t->bounds.top, t->bounds.right, t->bounds.bottom}; }

PixelRect PixelOf(core::Interp& L, const TurtleRecord* t) {
  const raster::Point p = TurtlePixel(L, t);
  return {p.x, p.y, p.x, p.y};
}

// Bounds whose spans, taken as 16-bit unsigned numbers, are those of an
// image: a turtle whose bounds are not is tested at its pixel.
bool ProperBounds(const TurtleRecord* t) {
  // A right edge one less than the left gives -1, which wraps to 65535 and fails the test, so
  // empty or reversed bounds are refused without a separate sign check.
  const auto w = static_cast<std::uint16_t>(t->bounds.right - t->bounds.left);
  const auto h = static_cast<std::uint16_t>(t->bounds.bottom - t->bounds.top);
  return w <= 32766 && h <= 32766;
}

// Both rectangles inclusive; edges that touch meet.
bool Meet(const PixelRect& a, const PixelRect& b) {
  return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

// The subject of inside?, outside? and overlapped: a turtle (named, or the
// current one) or a point.
struct Subject {
  Node turtle = kNil;
  PixelRect rect;
};

// Reads the optional subject input [v] (nil: the current turtle); false
// with the error set.
bool ReadSubject(core::Interp& L, Node v, bool given, bool properOnly, Subject& s) {
  // With [properOnly] a turtle with improper bounds is reduced to its pixel; without it the bounds
  // are used as they are. For a point s.turtle stays nil, so a caller that leaves out the subject
  // itself leaves out nobody.
  if (!given) {
    if (!CurrentTurtle(L, s.turtle)) return false;
  } else if (core::IsWord(L, v)) {
    if (!LookupTurtle(L, v, s.turtle)) {
      // The lookup may have set an error of its own, which is kept; only a plain miss becomes the
      // missing-turtle error.
      if (L.errors.code == 0) core::SetError(L, kErrNoSuchTurtle, v);
      return false;
    }
  } else {
    core::NumberRecord a, b;
    if (core::GetNumberPair(L, v, a, b)) return false;
    const std::int32_t x = core::NumberToLongint(L, a, v);
    const std::int32_t y = core::NumberToLongint(L, b, v);
    if (L.errors.code != 0) return false;
    const GraphGeometry& g = World(L).geometry;
    // The sum is made in 64 bits because a 32-bit coordinate plus the origin could overflow an
    // int; the clamp then brings it back into int range.
    const auto px = static_cast<int>(std::clamp<std::int64_t>(std::int64_t(g.originX) + x, -1000000000, 1000000000));
    const auto py = static_cast<int>(std::clamp<std::int64_t>(std::int64_t(g.originY) - y, -1000000000, 1000000000));
    s.rect = {px, py, px, py};
    return true;
  }
  const TurtleRecord* t = TurtleAt(L, s.turtle);
  s.rect = ShowsShape(L, t) && (!properOnly || ProperBounds(t)) ? BoundsOf(t) : PixelOf(L, t);
  return true;
}

// The turtles a name input names: a word, or a list of words.
template <class F>
void ForEachName(core::Interp& L, Node names, F&& each) {
  // [each] returns false to stop the walk. For a single word there is nothing left to stop, so its
  // result is ignored.
  if (!core::IsList(L, names)) {
    each(names);
    return;
  }
  for (Node rest = names; rest != kNil && !core::IsEmptyList(L, rest) && L.errors.code == 0;
       rest = core::ListRest(L, rest))
    if (!each(core::ListFirst(L, rest))) return;
}

bool FindNamed(core::Interp& L, Node name, Node& turtle) {
  if (LookupTurtle(L, name, turtle)) return true;
  if (L.errors.code == 0) core::SetError(L, kErrNoSuchTurtle, name);
  return false;
}

Node NameWord(core::Interp& L, Node turtle) {
  // The name is copied out first, because making the word may collect and move the record it is
  // read from.
  const std::string name(TurtleName(TurtleAt(L, turtle)));
  return core::MakeTextWord(L, name);
}

}  // namespace

Node TouchedTurtle(core::Interp& L) {
  const int x = L.io.text.lastMouseX, y = L.io.text.lastMouseY;
  Node top = kNil;
  for (Node n = L.turtleList; n != kNil; n = TurtleAt(L, n)->next) {
    const TurtleRecord* t = TurtleAt(L, n);
    // The walk does not stop at a hit: a later turtle in the list replaces an earlier one, so the
    // last match is the answer.
    if (ShowsShape(L, t) && Meet(BoundsOf(t), PixelRect{x, y, x, y})) top = n;
  }
  return top == kNil ? L.emptyList : NameWord(L, top);
}

Node MousePosition(core::Interp& L) {
  const GraphGeometry& g = World(L).geometry;
  return core::MakeNumberPair(L, core::NumberRecord::Integer(L.io.text.lastMouseX - g.originX),
                              core::NumberRecord::Integer(g.originY - L.io.text.lastMouseY));
}

Node MouseState(core::Interp& L) {
  TurtleWorld& W = World(L);
  int buttons = 0, keys = 0, x = L.io.text.lastMouseX, y = L.io.text.lastMouseY;
  // The hook is optional and may fail. After a failure whatever it wrote is discarded, and the
  // answer is no buttons, no keys and the last recorded position.
  if (W.mouseNow && !W.mouseNow(L, buttons, keys, x, y)) {
    buttons = keys = 0;
    x = L.io.text.lastMouseX;
    y = L.io.text.lastMouseY;
  }
  const GraphGeometry& g = W.geometry;
  // Each part goes on the value stack as soon as it is made, so it stays reachable while the next
  // one is allocated.
  core::PushValue(L, core::LongintWord(L, buttons));
  core::PushValue(L, core::LongintWord(L, keys));
  core::PushValue(L, core::MakeNumberPair(L, core::NumberRecord::Integer(x - g.originX),
                                          core::NumberRecord::Integer(g.originY - y)));
  return core::MakeListFromStack(L, 3);
}

Node TestInside(core::Interp& L, std::uint8_t given, bool inside) {
  if (core::CheckInputCount(L, given, 1, 2)) {
    core::DropValues(L, given);
    return kNil;
  }
  // The rectangle is the last input and so comes off the stack first; the optional subject lies
  // beneath it.
  Node rectangle = core::PopValue(L);
  Node subjectInput = given == 2 ? core::PopValue(L) : kNil;
  core::Rooted roots(L, rectangle, subjectInput);
  PixelRect rect;
  if (!ReadRectList(L, rectangle, rect)) return kNil;
  Subject s;
  if (!ReadSubject(L, subjectInput, given == 2, true, s)) return kNil;
  // Sharing one pixel is enough to be inside: a turtle spanning columns 20 to 30 meets a rectangle
  // ending at column 20 if their rows meet too. The outside test is the exact opposite, so a
  // partly covered turtle is not outside.
  return core::TruthWord(L, Meet(s.rect, rect) == inside);
}

Node OverlapTest(core::Interp& L, Node names) {
  core::Rooted roots(L, names);
  Node current = kNil;
  if (!CurrentTurtle(L, current)) return kNil;
  roots.Add(current);
  const TurtleRecord* c = TurtleAt(L, current);
  // The current turtle is tested at its pixel when it shows no shape, whereas a named turtle
  // without a visible shape can never match.
  const PixelRect rect = ShowsShape(L, c) ? BoundsOf(c) : PixelOf(L, c);
  bool meets = false;
  ForEachName(L, names, [&](Node name) {
    Node other = kNil;
    if (!FindNamed(L, name, other)) return false;
    const TurtleRecord* t = TurtleAt(L, other);
    // The first match ends the walk, so names after it are not looked up: an unknown name is an
    // error only if no earlier name overlapped.
    if (ShowsShape(L, t) && t->phase > 0 && other != current && Meet(BoundsOf(t), rect)) {
      meets = true;
      return false;
    }
    return true;
  });
  if (L.errors.code != 0) return kNil;
  return core::TruthWord(L, meets);
}

Node OverlappedNames(core::Interp& L, std::uint8_t given) {
  if (core::CheckInputCount(L, given, 0, 1)) {
    core::DropValues(L, given);
    return kNil;
  }
  Node input = given == 1 ? core::PopValue(L) : kNil;
  core::Rooted roots(L, input);
  Subject s;
  if (!ReadSubject(L, input, given == 1, false, s)) return kNil;
  // Making a name word below may move records, so both the subject and the loop position are
  // rooted. Otherwise the comparison with s.turtle and the step to the next turtle could use stale
  // nodes.
  roots.Add(s.turtle);
  Node n = L.turtleList;
  roots.Add(n);
  std::uint32_t count = 0;
  for (; n != kNil; n = TurtleAt(L, n)->next) {
    const TurtleRecord* t = TurtleAt(L, n);
    if (n == s.turtle || !ShowsShape(L, t) || !Meet(BoundsOf(t), s.rect)) continue;
    // The names gather on the value stack, and [count] tells the list maker how many of the top
    // values belong to it.
    core::PushValue(L, NameWord(L, n));
    ++count;
  }
  return count == 0 ? L.emptyList : core::MakeListFromStack(L, count);
}

// This query can write: a turtle without a usable shape first gets empty bounds at its pixel, and
// these are stored in its record.
Node ShapePosition(core::Interp& L) {
  Node turtle = kNil;
  if (!CurrentTurtle(L, turtle)) return kNil;
  TurtleRecord* t = TurtleAt(L, turtle);
  if (!ShowsShape(L, t) || !ProperBounds(t)) {
    const raster::Point p = TurtlePixel(L, t);
    // Bounds are stored in 16 bits, so a far pixel is held at the limit instead of wrapping to the
    // other side.
    auto held = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32767, 32767)); };
    t->bounds = {held(p.x), held(p.y), held(p.x - 1), held(p.y - 1)};
    // The batch index has to hear of any change to stored bounds. The record is fetched again
    // afterwards, as the old pointer may no longer be valid.
    World(L).batch.index.BoundsChanged(L, turtle);
    t = TurtleAt(L, turtle);
  }
  const GraphGeometry& g = World(L).geometry;
  // A copy, because the words made below may move the record.
  const TurtleBounds b = t->bounds;
  core::PushValue(L, core::LongintWord(L, b.left - g.originX));
  core::PushValue(L, core::LongintWord(L, g.originY - b.top));
  // Both edges are inclusive: 10 to 19 is a width of 10, and right = left - 1, as stored above, is
  // a width of 0.
  core::PushValue(L, core::LongintWord(L, b.right - b.left + 1));
  core::PushValue(L, core::LongintWord(L, b.bottom - b.top + 1));
  return core::MakeListFromStack(L, 4);
}

void Reorder(core::Interp& L, Node names) {
  core::Rooted roots(L, names);
  InvalidateActiveList(L);
  // The next place to fill, counted from 1; the places before it hold the turtles already named.
  // With A B C D and the names C A, C moves to place 1 and the target becomes 2; A is then at
  // place 2 already, giving C A B D.
  std::uint32_t target = 1;
  ForEachName(L, names, [&](Node name) {
    Node turtle = kNil;
    if (!FindNamed(L, name, turtle)) return false;
    bool last = false;
    const std::uint32_t place = PlaceOfTurtle(L, turtle, last);
    if (place == target) {
      ++target;
    } else if (place < target && last) {
      // Already among the turtles placed, as the last of the list.
    } else if (place < target) {
      // The turtle was named before. It moves to the end of the placed group, so its last mention
      // counts, and the target stays: the names A B A give B A.
      MoveTurtleToPlace(L, turtle, target - 1);
    } else {
      MoveTurtleToPlace(L, turtle, target);
      ++target;
    }
    return true;
  });
  if (L.errors.code != 0) return;
  BeginTurtleBatch(L);
  // The whole list is passed through, not just the named turtles, since moving one also changes
  // its order relative to those it passed.
  for (Node n = L.turtleList; n != kNil; n = TurtleAt(L, n)->next) EraseTurtleImage(L, n);
  FlushTurtleBatch(L);
}

void StampTurtles(core::Interp& L) {
  TurtleWorld& W = World(L);
  BeginTurtleBatch(L);
  Node p = FirstActiveTurtle(L);
  Node cacheImage = kNil;
  // Both variables are rooted for the whole loop, because drawing may allocate and the walk goes
  // on from [p] afterwards.
  core::Rooted roots(L, p, cacheImage);
  for (; p != kNil; p = TurtleAt(L, p)->nextActive) {
    const TurtleRecord* t = TurtleAt(L, p);
    const int phases = PhaseCount(L, t->shape);
    // Phases count from 1 and 0 means no image. Visibility is not tested, so a hidden turtle
    // stamps too.
    if (t->phase == 0 || phases == 0 || t->phase > phases) continue;
    const ImageView image = ReadImage(L, PhaseImage(L, t->shape, t->phase));
    const raster::Point at = TurtlePixel(L, t);
    // The image is placed so that its hot spot falls on the turtle's pixel: at column 100 with
    // hotX 8 and width 16 it covers columns 92 to 107.
    const int x = at.x - image.hotX, y = at.y - image.hotY;
    AddDirtyRect(L, PixelRect{x, y, x + image.width - 1, y + image.height - 1});
    std::uint32_t color = kNoColor;
    // Cleared for each turtle, so that one without shape colouring does not pick up the image of
    // the turtle before it.
    cacheImage = kNil;
    if ((t->turtleFlags & kFlagShapeColouring) != 0) {
      color = TurtleDrawColor(t->penColorIndex, t->penRgb);
      // The coloured shape can have fewer phases than the shape itself, so the phase is checked
      // against it separately.
      if (t->colouredShape != kNil && t->phase <= PhaseCount(L, t->colouredShape))
        cacheImage = PhaseImage(L, t->colouredShape, t->phase);
    }
    const int colorIndex = ShapeColorIndex(t);
    raster::BitmapHandle coloured = CachedColouring(L, cacheImage);
    // The handle from before the drawing is kept, so that KeepColouring receives it together with
    // the one left after the drawing.
    const raster::BitmapHandle cached = coloured;
    const std::optional<raster::Region> clip = TurtleWindowClip(L, t);
    PutImageBoth(W.canvas, x, y, image, false, true, colorIndex, color, clip ? &*clip : nullptr, coloured);
    KeepColouring(L, W.gdi, cacheImage, coloured, cached);
  }
  FlushTurtleBatch(L);
}

void PutImage(core::Interp& L, Node picture) {
  core::Rooted roots(L, picture);
  if (!core::IsPicture(L, picture)) {
    if (core::CheckName(L, picture)) return;
    const ShapeLoaders& loaders = TurtleSetOf(L).shapes;
    if (!loaders.loadShapeFile) {
      core::SetError(L, core::kErrNotAvailable, picture);
      return;
    }
    // The result replaces [picture] in the rooted variable, so the loaded picture stays protected
    // through the loop below.
    picture = loaders.loadShapeFile(L, core::WordText(L, picture));
    if (L.errors.code != 0) return;
  }
  if (core::CheckPicture(L, picture)) return;
  // A picture without phases draws nothing and is no error. This and the other early exits come
  // before the batch begins, so each batch opened here is also flushed.
  if (PhaseCount(L, picture) == 0) return;
  TurtleWorld& W = World(L);
  BeginTurtleBatch(L);
  Node p = FirstActiveTurtle(L);
  roots.Add(p);
  for (; p != kNil; p = TurtleAt(L, p)->nextActive) {
    // The first phase is drawn whatever phase the turtle is in, and in its own colours: unlike a
    // stamp, the turtle supplies only the position and the window clip.
    const ImageView image = ReadImage(L, PhaseImage(L, picture, 1));
    const TurtleRecord* t = TurtleAt(L, p);
    const raster::Point at = TurtlePixel(L, t);
    const int x = at.x - image.hotX, y = at.y - image.hotY;
    AddDirtyRect(L, PixelRect{x, y, x + image.width - 1, y + image.height - 1});
    const std::optional<raster::Region> clip = TurtleWindowClip(L, t);
    raster::BitmapHandle none;
    PutImageBoth(W.canvas, x, y, image, false, true, 0, kNoColor, clip ? &*clip : nullptr, none);
  }
  FlushTurtleBatch(L);
}

}  // namespace kestrawn::graphics
