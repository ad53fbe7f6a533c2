// Boxes: turtles that show the value of the variable named like them.
//
// A box is a turtle whose BoxByte is not 0; its shape is a picture rendered
// from the variable's value (RenderBox), never a drawn shape. The variable's
// dictionary entry carries the box bit while a box shows it, so that every
// assignment redraws the box (RefreshBoxesOf). For every other purpose a
// box is a turtle: it moves, hides, reorders and is composed by the flush,
// which also stamps a slider's thumb.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/heap/NodeLayout.h"
#include "graphics/boxes/BoxState.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

struct TurtleRecord;

// Makes [turtle] a box ([on], in [mode] when it is not 0) or a turtle
// again; with [ownBatch] inside a batch of its own.
void SetBoxMode(core::Interp& L, core::Node turtle, bool on, int mode, bool ownBatch);
// setboxmode: every active turtle, in one batch.
void SetBoxModePrimitive(core::Interp& L, core::Node truth);
// setbox: name-value pairs applied to every active box; any wrong pair
// changes nothing.
void SetBoxProperties(core::Interp& L, core::Node list);
// getbox with [given] inputs on the value stack.
core::Node GetBoxProperties(core::Interp& L, std::uint8_t given);

// The box's picture from the value of [entry]'s variable; with
// [refreshOnly] a slider keeps its picture (only the thumb moves).
core::Node RenderBox(core::Interp& L, core::Node turtle, bool refreshOnly, core::Node entry);
// After an assignment to a variable that carries the box bit.
void RefreshBoxesOf(core::Interp& L, core::Node entry);
// The mouse or the box editor set the variable of the box [name]; the box
// is drawn again (at the flush while a batch is open).
void SetBoxVariable(core::Interp& L, std::string_view name, core::Node value);
// Whether a double click on [box] may open the box editor: the box's
// dictionary entry, or nil (also while a batch is open: the caller then
// has the click sent again after the flush).
core::Node BoxEditRequest(core::Interp& L, core::Node box);
// The box as a plain one-image picture (getshape of a box).
core::Node BoxSnapshot(core::Interp& L, core::Node turtle);

// The integer value of a slider's variable when it holds a number (a real
// becomes the integer the number conversion gives); false otherwise. The
// error state is left as it was.
bool BoxIntegerValue(core::Interp& L, core::Node value, std::int32_t& out);

// The box metrics from the fixed font and the caption height, and the two
// thumb glyphs; run once when the world is built.
void MakeSliderGlyphs(core::Interp& L, int captionHeight);
BoxState& BoxesOf(core::Interp& L);

// The print-to primitive's boxes.
bool IsTextBox(core::Interp& L, std::string_view name);
bool MakeTextBox(core::Interp& L, std::string_view name);

// Fills the world's box hooks (the thumb stamp and the deferred renders).
void InstallBoxes(core::Interp& L);

}  // namespace kestrawn::graphics
