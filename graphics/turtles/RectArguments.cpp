// Rectangle arguments read into canvas pixels.
#include "graphics/turtles/RectArguments.h"

#include <algorithm>
#include <utility>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Predicates.h"
#include "graphics/World.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

namespace {

constexpr int kRectNumberLimit = 10000;

// Returns false so that a caller can report the fault and leave in one statement; the datum is the
// whole input list, not the element at fault.
bool Malformed(core::Interp& L, Node whole) {
  core::SetError(L, core::kErrBadForOrLet, whole);
  return false;
}

bool IsListValue(core::Interp& L, Node v) { return v != kNil && core::IsList(L, v); }

}  // namespace

// On failure [rest] stays where it was. [value] is assigned before the error test, so it means
// something only when the result is true.
bool ReadRectNumber(core::Interp& L, Node& rest, Node whole, int& value) {
  if (rest == kNil || core::IsEmptyList(L, rest)) return Malformed(L, whole);
  value = core::IntegerInRange(L, core::ListFirst(L, rest), -kRectNumberLimit, kRectNumberLimit);
  if (L.errors.code != 0) return false;
  rest = core::ListRest(L, rest);
  return true;
}

bool ReadRectList(core::Interp& L, Node input, PixelRect& rect) {
  if (core::CheckList(L, input)) return false;
  const GraphGeometry& g = World(L).geometry;
  if (core::IsEmptyList(L, input)) {
    // The graphics bounds are inclusive pixel positions, so the whole canvas is these four values
    // as they stand.
    rect = {g.left, g.top, g.right, g.bottom};
    return true;
  }
  core::Rooted roots(L, input);
  auto clampX = [&](int x) { return std::clamp(x, g.left, g.right); };
  auto clampY = [&](int y) { return std::clamp(y, g.top, g.bottom); };
  // Reads a corner in turtle coordinates, from a sublist or from the next two
  // elements, as a clamped pixel.
  auto corner = [&](Node& rest, int& px, int& py) {
    int x = 0, y = 0;
    Node first = core::ListFirst(L, rest);
    if (IsListValue(L, first)) {
      // A sublist is walked through a copy, and [rest] then moves on by one element; loose numbers
      // move [rest] itself by two.
      Node inner = first;
      if (!ReadRectNumber(L, inner, input, x) || !ReadRectNumber(L, inner, input, y)) return false;
      if (inner != kNil) return Malformed(L, input);
      rest = core::ListRest(L, rest);
    } else if (!ReadRectNumber(L, rest, input, x) || !ReadRectNumber(L, rest, input, y)) {
      return false;
    }
    px = clampX(x + g.originX);
    // Turtle y grows upward and pixel rows grow downward, hence the subtraction: with originY 200,
    // y 50 is row 150.
    py = clampY(g.originY - y);
    return true;
  };
  Node rest = input;
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!corner(rest, left, top)) return false;
  if (rest == kNil) {
    // Clamping has already put the corner within the bounds, so this form needs no swap.
    rect = {left, top, g.right, g.bottom};
    return true;
  }
  Node next = core::ListFirst(L, rest);
  if (IsListValue(L, next)) {
    if (core::ListRest(L, rest) != kNil || core::IsEmptyList(L, next)) return Malformed(L, input);
    if (!corner(rest, right, bottom)) return false;
  } else {
    int w = 0, h = 0;
    if (!ReadRectNumber(L, rest, input, w) || !ReadRectNumber(L, rest, input, h)) return false;
    if (rest != kNil || w == 0 || h == 0) return Malformed(L, input);
    // The start pixel counts towards the size: from left 100, w 10 gives 109 and w -10 gives 91,
    // ten columns either way. The size is measured from the clamped corner.
    right = clampX(w > 0 ? left + w - 1 : left + w + 1);
    bottom = clampY(h > 0 ? top + h - 1 : top + h + 1);
  }
  // Two corners may come in any order, and a negative size ends left of or above its start.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  rect = {left, top, right, bottom};
  return true;
}

}  // namespace kestrawn::graphics
