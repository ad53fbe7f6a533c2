// What the turtle world reads and writes of a project file: the graphics
// size and background of the settings, the screen picture, the shared
// pictures and the turtles with their on-screen objects.
#pragma once

#include <string>
#include <string_view>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// Fills the project hooks of the turtle world.
void InstallProjectRecords(core::Interp& L);

// One shared-picture record's data: an 8-bit image count, then per image its
// hot spot (a signed byte each, or -128 and both in 16 bits), its size, a
// mask flag and the image's bitmap file followed by the mask's when the flag
// is set. ReadSharedPicture answers nil for data that do not hold that.
core::Node ReadSharedPicture(core::Interp& L, std::string_view data);
bool WriteSharedPicture(core::Interp& L, core::Node picture, std::string& out);

// An object block of the turtle named [name]: its text flags, window and box
// fields. A box whose name has a word is bound to it and shown from its
// value; one without goes back to being a turtle with the default shape.
void InstallProjectObject(core::Interp& L, std::string_view name, std::string_view object);

}  // namespace kestrawn::graphics
