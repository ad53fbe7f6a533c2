// Slider boxes: geometry, the drag and step arithmetic, and the mouse operations.
#include "graphics/boxes/Sliders.h"

#include <algorithm>
#include <cstdlib>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/heap/NodeLayout.h"
#include "core/values/Numbers.h"
#include "graphics/World.h"
#include "graphics/boxes/BoxLayout.h"
#include "graphics/boxes/Boxes.h"
#include "graphics/turtles/TurtleRecord.h"

namespace kestrawn::graphics {

using core::kNil;
using core::Node;

// Sizes leave a 2 pixel border around the thumb. With 8 by 16 pixel characters, a request of 0 by
// 0 gives 19 columns, width 155 and body height 20, so the track is 135. Value 5 in 1 to 10 moves
// the thumb 135 * 4 / 9, that is 60 pixels, to x 62.
SliderGeometry ComputeSliderGeometry(int requestedColumns, int requestedRows, int nameLength, bool titleAllowed,
                                     int value, int min, int max, const BoxMetrics& m) {
  SliderGeometry g;
  g.vertical = requestedColumns < requestedRows;
  if (g.vertical) {
    g.columns = 2;
    g.rows = requestedRows == 0 ? 10 : requestedRows == 1 ? 2 : std::min(requestedRows, 25);
    g.title = false;
  } else {
    g.columns = requestedColumns == 0 ? 19 : std::clamp(requestedColumns, 4, 80);
    g.rows = 1;
    // A name longer than the slider's columns costs the slider its title, even when the title is
    // allowed.
    g.title = titleAllowed && nameLength <= g.columns;
  }
  g.width = g.columns * m.charWidth + 3;
  g.bodyHeight = g.rows * m.charHeight + 4;
  g.height = g.bodyHeight + (g.title ? m.titleHeight : 0);
  g.thumbSide = g.vertical ? 2 * m.charWidth - 1 : m.charHeight;
  const int track = std::abs(g.width - g.bodyHeight);
  const long long span = static_cast<long long>(max) - min;
  // The maximum goes straight to the end of the track, which also keeps a span of 0 away from the
  // division. The product is taken in 64 bits.
  const int i = value < max && span > 0 ? static_cast<int>(track * (static_cast<long long>(value) - min) / span) : track;
  if (g.vertical) {
    g.thumbX = 2;
    g.thumbY = i + 2;
  } else {
    g.thumbX = i + 2;
    g.thumbY = g.title ? m.titleHeight + 2 : 2;
  }
  return g;
}

// Must stay the same test as in ComputeSliderGeometry, or hits would be measured along the wrong
// axis. Equal sizes, 0 by 0 included, are horizontal.
bool IsVerticalSlider(const TurtleRecord& box) { return box.boxCols < box.boxRows; }

int ThumbSide(const TurtleRecord& box, const BoxMetrics& m) {
  return IsVerticalSlider(box) ? 2 * m.charWidth - 1 : m.charHeight;
}

// With lo 2, hi 137 and 1 to 10, position 70 gives 1 + 68 * 10 / 135, that is 6. At hi the sum is
// 11, and the last clamp brings it back to 10.
int ThumbDragValue(int position, int lo, int hi, int min, int max) {
  const long long range = static_cast<long long>(max) - min + 1;
  const long long v = min + (static_cast<long long>(std::clamp(position, lo, hi)) - lo) * range / (hi - lo);
  return static_cast<int>(std::clamp<long long>(v, min, max));
}

int ArrowStep(int& repeatCount, int min, int max) {
  if (repeatCount <= 9) {
    ++repeatCount;
    return 1;
  }
  // For 1 to 100 this is 99 / 20 + 1, steps of 5.
  return (max - min) / 20 + 1;
}

namespace {

bool Contains(const TurtleBounds& b, int x, int y) {
  return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

// ComputeSliderGeometry puts a horizontal thumb at y 2 without a title and below the bar with one,
// so the thumb's place tells whether a title is shown.
bool ShowsTitle(const TurtleRecord& t) {
  return !IsVerticalSlider(t) && t.sliderThumb[1] > 2;
}

// The variable of the box's name when it is bound to the box and has a
// value; nil otherwise.
Node BoundEntry(core::Interp& L, const TurtleRecord* t) {
  Node entry = core::FindWordByName(L, TurtleName(t));
  if (entry == kNil) return kNil;
  const auto* r = core::At<core::WordRecord>(L, entry);
  if ((r->flags & core::kFlagBoxBound) == 0 || r->value == kNil) return kNil;
  return entry;
}

}  // namespace

Node BoxHitTest(core::Interp& L, int x, int y, int& part) {
  BoxState& S = BoxesOf(L);
  // The incoming part marks a new press; clearing the count also lets pressedPart be set at the
  // end.
  if (part == kPartNone) S.repeatCount = 0;
  Node hit = kNil;
  int hitPart = kPartNone;
  // The list is walked to its end and a later hit replaces an earlier one, so the last turtle in
  // the list counts as the topmost.
  for (Node n = L.turtleList; n != kNil; n = TurtleAt(L, n)->next) {
    const TurtleRecord* t = TurtleAt(L, n);
    if (!t->visible || t->phase == 0 || !Contains(t->bounds, x, y)) continue;
    if ((t->boxByte & kBoxModeMask) != kBoxSlider || t->sliderMin == t->sliderMax) {
      hit = kNil;
      hitPart = kPartNone;
      continue;
    }
    const int side = ThumbSide(*t, S.metrics);
    const int tx = t->bounds.left + t->sliderThumb[0], ty = t->bounds.top + t->sliderThumb[1];
    int p = kPartNone;
    if (x >= tx && x < tx + side && y >= ty && y < ty + side) {
      p = kPartThumb;
      // Where the pointer holds the thumb. BoxThumbDrag subtracts it, so the thumb does not jump
      // under the pointer.
      S.grabX = x - tx;
      S.grabY = y - ty;
    } else if (!IsVerticalSlider(*t)) {
      if (ShowsTitle(*t) && y < t->bounds.top + S.metrics.titleHeight) p = kPartTitle;
      else if (y >= ty && y < ty + side && x >= t->bounds.left + 2 && x < tx) p = kPartDecrease;
      else if (y >= ty && y < ty + side && x >= tx + side && x <= t->bounds.right - 2) p = kPartIncrease;
    } else {
      if (x >= tx && x < tx + side && y >= t->bounds.top + 2 && y < ty) p = kPartDecrease;
      else if (x >= tx && x < tx + side && y >= ty + side && y <= t->bounds.bottom - 2) p = kPartIncrease;
    }
    if (p != kPartNone) {
      hit = n;
      hitPart = p;
    }
  }
  part = hitPart;
  // Once a step has been counted the pressed part stays, so BoxArrowClick can compare the present
  // part with it.
  if (S.repeatCount == 0) S.pressedPart = hitPart;
  return hit;
}

int BoxThumbDrag(core::Interp& L, Node box, int x, int y) {
  core::Rooted root(L, box);
  const TurtleRecord* t = TurtleAt(L, box);
  Node entry = BoundEntry(L, t);
  if (entry == kNil || t->sliderMin == t->sliderMax) return 0;
  std::int32_t current = 0;
  // 65536 lies outside what a slider limit can hold, so any dragged value differs from it and is
  // written.
  if (!BoxIntegerValue(L, core::At<core::WordRecord>(L, entry)->value, current)) current = 65536;
  t = TurtleAt(L, box);
  const BoxState& S = BoxesOf(L);
  const int side = ThumbSide(*t, S.metrics);
  int lo, hi, p;
  if (!IsVerticalSlider(*t)) {
    lo = t->bounds.left + 2;
    hi = t->bounds.right - (side + 2);
    p = x - S.grabX;
  } else {
    lo = t->bounds.top + 2;
    hi = t->bounds.bottom - (side + 2);
    p = y - S.grabY;
  }
  // A pointer outside the box changes nothing, but the drag goes on.
  if (hi <= lo || !t->visible || !Contains(t->bounds, x, y)) return 1;
  const int value = ThumbDragValue(p, lo, hi, t->sliderMin, t->sliderMax);
  if (value == current) return 1;
  const std::string name(TurtleName(t));
  SetBoxVariable(L, name, core::LongintWord(L, value));
  return 2;
}

bool BoxArrowClick(core::Interp& L, Node box, int x, int y) {
  core::Rooted root(L, box);
  BoxState& S = BoxesOf(L);
  // Any part but kPartNone keeps BoxHitTest from starting the count again.
  int part = kPartThumb;  // not a new press
  if (BoxHitTest(L, x, y, part) != box || part != S.pressedPart) {
    // Set to 1 and not 0, so that a later BoxHitTest does not replace the pressed part.
    S.repeatCount = 1;
    return false;
  }
  const TurtleRecord* t = TurtleAt(L, box);
  Node entry = BoundEntry(L, t);
  if (entry == kNil || t->sliderMin == t->sliderMax) return false;
  const int min = t->sliderMin, max = t->sliderMax;
  std::int32_t current = 0;
  // Without a number the start lies one short of the limit in the arrow's direction, so the step
  // lands on that limit.
  if (!BoxIntegerValue(L, core::At<core::WordRecord>(L, entry)->value, current))
    current = part == kPartIncrease ? max - 1 : min + 1;
  const int step = ArrowStep(S.repeatCount, min, max);
  // The clamp also brings a value from outside the range back to a limit; at the limit nothing
  // changes and the answer is false.
  const long long next = std::clamp<long long>(part == kPartIncrease ? static_cast<long long>(current) + step
                                                                     : static_cast<long long>(current) - step,
                                               min, max);
  if (next == current) return false;
  const std::string name(TurtleName(TurtleAt(L, box)));
  SetBoxVariable(L, name, core::LongintWord(L, static_cast<std::int32_t>(next)));
  return true;
}

}  // namespace kestrawn::graphics
