// The program's default turtle shape: a complete shape file linked into the program.
#pragma once

#include <cstdint>
#include <span>

namespace kestrawn::resources {

// The bytes of the shape file that turtle "0" and every new turtle wear
// until given another shape (drawn by tools/turtleshape at build time).
std::span<const std::uint8_t> TurtleShapeFile();

}  // namespace kestrawn::resources
