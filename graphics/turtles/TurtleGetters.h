// What the choosers read of the current turtle to preset their controls.
//
// Each getter reads the first active turtle; without one it answers the
// default a chooser shows, and no error is left behind.
#pragma once

#include <cstdint>
#include <string>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// The heading in [0, 360); 0 without a turtle.
long double CurrentHeading(core::Interp& L);
// Colour values: 0x01000000 + a standard colour index, or an RGB value; 0
// without a turtle.
std::uint32_t CurrentPenColor(core::Interp& L);
std::uint32_t CurrentFillColor(core::Interp& L);
// 0x01000000 + the colour index painted in the pen colour while shape
// colouring is on, else 0x01000000 (also without a turtle).
std::uint32_t CurrentShapeColor(core::Interp& L);

struct IntegerPoint {
  std::int32_t x = 0, y = 0;
};
// The position with each coordinate truncated toward zero (and held within
// 32 bits); (0, 0) without a turtle.
IntegerPoint CurrentPosition(core::Interp& L);

// The shape and the phase shown; without a turtle the shape is nil and
// [phase] is left as it was.
core::Node CurrentShape(core::Interp& L, std::uint8_t& phase);

int CurrentFillPattern(core::Interp& L);  // 0 without a turtle
int CurrentPenPattern(core::Interp& L);   // 0 without a turtle
int CurrentPenWidth(core::Interp& L);     // 1 without a turtle

struct TurtleFont {
  std::string name;  // empty: the system font (and no turtle)
  int weight = 0;
  int size = 0;
  int italic = 0;
  bool option1 = false;  // the two turtle-text options
  bool option2 = false;
};
TurtleFont CurrentFont(core::Interp& L);

}  // namespace kestrawn::graphics
