// Slider boxes: their geometry, and the arithmetic of dragging the thumb
// and stepping the value, as plain functions; and the operations the
// graphics window calls on a press, a drag and a held arrow.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"
#include "graphics/boxes/BoxState.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

struct TurtleRecord;

// The parts of a slider a press can hit.
enum SliderPart : int { kPartNone = 0, kPartThumb = 1, kPartDecrease = 2, kPartIncrease = 3, kPartTitle = 4 };

// A slider's picture: vertical when fewer columns than rows are asked for.
// Sizes in pixels; the thumb's place from the picture's top-left.
struct SliderGeometry {
  bool vertical = false;
  bool title = false;
  int columns = 0;
  int rows = 0;
  int width = 0;       // W
  int bodyHeight = 0;  // H, without the title bar
  int height = 0;      // with the title bar
  int thumbSide = 0;
  int thumbX = 0;
  int thumbY = 0;
};
// [requestedColumns] x [requestedRows] as setbox stored them, the name's
// length, whether the title bit allows a title, and the value already
// clamped into [min, max] (min < max).
SliderGeometry ComputeSliderGeometry(int requestedColumns, int requestedRows, int nameLength, bool titleAllowed,
                                     int value, int min, int max, const BoxMetrics& m);

// Whether the slider's thumb moves up and down.
bool IsVerticalSlider(const TurtleRecord& box);
// The side of a slider's square thumb.
int ThumbSide(const TurtleRecord& box, const BoxMetrics& m);

// The value a thumb dragged to [position] stands for, on a track whose
// thumb can stand from [lo] to [hi] (hi > lo): the range is cut into equal
// parts, and the far end is the maximum.
int ThumbDragValue(int position, int lo, int hi, int min, int max);

// The step of a held arrow: 1 for the first ten steps (counted in
// [repeatCount]), then a twentieth of the range plus one.
int ArrowStep(int& repeatCount, int min, int max);

// The topmost slider under the canvas point and the part hit, or nil. An
// ordinary box or turtle on top of a slider hides it. On a new press
// ([part] 0 on entry) the arrow steps start again; the part of a press is
// remembered in the box state.
core::Node BoxHitTest(core::Interp& L, int x, int y, int& part);

// Drags the slider's thumb to follow the pointer: 0 when the drag must
// stop (the variable is gone), 1 when nothing changed, 2 when the value
// changed (the variable is set and the box drawn again).
int BoxThumbDrag(core::Interp& L, core::Node box, int x, int y);

// One step of a held arrow at the canvas point, when the point still lies
// on the part first pressed; a changed value is written to the variable.
// Answers whether it changed (the window then records a mouse event of
// kind 3 at the point).
bool BoxArrowClick(core::Interp& L, core::Node box, int x, int y);

}  // namespace kestrawn::graphics
