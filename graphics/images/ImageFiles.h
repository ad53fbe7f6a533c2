// The loadimage and saveimage primitives, and the default shape's loader.
#pragma once

#include <cstdint>
#include <string>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// The text of a file name a reader was given: "*" stands for the last file
// named, its extension dropped so that completion finds it again.
std::string NameOrLastFile(core::Interp& L, core::Node name);

// One loadimage read: [name] (a word; "*" the last file named) and a range
// [], [first] or [first count].
core::Node LoadImagePart(core::Interp& L, core::Node name, core::Node range);
// loadimage (name, ranges): one range, or a list of ranges whose pictures
// are joined (at most 250 images).
core::Node LoadImageFiles(core::Interp& L, core::Node name, core::Node ranges);
// saveimage (name, picture): the picture as a shape file, the name completed
// with the image directory and ".lgw", or as the clipboard's "lgw" data for
// the clipboard word. A failure is the file error 0x011A.
void SaveImageFile(core::Interp& L, core::Node name, core::Node picture);

// Gives the turtle set its shape readers: shape files by name and the
// program's default turtle shape.
void InstallShapeLoaders(core::Interp& L);

}  // namespace kestrawn::graphics
