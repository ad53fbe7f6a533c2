// The pen, pattern, fill, window and wrap primitives, and the two forms in
// which colours cross the Logo boundary.
//
// A colour is a standard colour number 0..15 or a list [r g b] of integers
// 0..255. A turtle stores an index byte (255 = the colour is its RGB bytes);
// drawing takes an internal value, 0x01000000 + index or the RGB value. The
// setters act on every active turtle and change no turtle when an input is
// refused; the getters read the current turtle (error 32 without one).
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"
#include "platform/raster/Color.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// A colour as a turtle keeps it.
struct TurtleColor {
  std::uint8_t index = 0;  // 0..15, or 255 for the RGB bytes
  std::uint8_t rgb[3] = {0, 0, 0};
};

// Error 2 with qualifier 22: a colour list that is not three integers 0..255.
inline constexpr std::uint16_t kErrBadColorList = 0x1602;
// Error 2 with qualifier 11: a word that is not one of the words allowed.
inline constexpr std::uint16_t kErrNotAnOption = 0x0B02;

// [list] as three bytes: its first three elements, each present, not empty
// and an integer 0..255; later elements are not looked at. Any failure is
// error 0x1602 with the whole list as datum.
bool ParseRgbList(core::Interp& L, core::Node list, std::uint8_t rgb[3]);
// A Logo colour: a list by ParseRgbList (index 255), anything else an
// integer 0..15 (0x1002 or 6).
bool ColorFromLogo(core::Interp& L, core::Node value, TurtleColor& color);
// The Logo form of a stored colour: the index, or [r g b] for index 255.
core::Node ColorToLogo(core::Interp& L, std::uint8_t index, const std::uint8_t rgb[3]);
// [r g b] as a list of three integers.
core::Node ColorList(core::Interp& L, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The colour a stored index byte and its RGB bytes draw with: the standard
// colour, or the RGB value for index 255.
raster::ColorRef TurtleDrawColor(std::uint8_t index, const std::uint8_t rgb[3]);

// setpencolor (the fill colour follows), setfillcolor.
void SetPenColor(core::Interp& L, core::Node colour);
void SetFillColor(core::Interp& L, core::Node colour);
core::Node PenColorValue(core::Interp& L);
core::Node FillColorValue(core::Interp& L);

// setpenwidth (0..65535, 0 meaning 1), setpattern and setfillpattern
// (0..15), setfillmode (0..1): the input is popped and stored in every
// active turtle; nothing is redrawn.
void SetPenWidth(core::Interp& L);
void SetPenPattern(core::Interp& L);
void SetFillPattern(core::Interp& L);
void SetFillMode(core::Interp& L);
core::Node PenWidthValue(core::Interp& L);
core::Node PenPatternValue(core::Interp& L);
core::Node FillPatternValue(core::Interp& L);

// fill: a flood fill on the canvas at every active turtle.
void FillAtTurtles(core::Interp& L);

// setpenstate [state colour width pattern] and penstate: what penstate
// answers setpenstate takes back unchanged.
void SetPenStateList(core::Interp& L, core::Node list);
core::Node PenStateList(core::Interp& L);

// window and wrap with [given] (0 or 1) inputs on the value stack, and
// getwindow.
void SetWindow(core::Interp& L, std::uint8_t given);
void SetWrap(core::Interp& L, std::uint8_t given);
core::Node WindowList(core::Interp& L);

// The name of the pen-state primitive of [state] in the current language;
// nil when it has none.
core::Node PenStateName(core::Interp& L, std::uint8_t state);

// The pen state whose primitive (penup, pendown, penreverse or penerase)
// [word] names; false for any other word. [word] is a word, no picture.
bool PenStateNamed(core::Interp& L, core::Node word, std::uint8_t& state);

}  // namespace kestrawn::graphics
