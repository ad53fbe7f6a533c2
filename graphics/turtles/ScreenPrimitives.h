// The picture primitives of the screen: getimage (a picture grabbed around
// the current turtle), imagesize, hotspot and sethotspot on picture values,
// and printgraphics.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// Error 49: nothing to print on, or the print failed.
inline constexpr std::uint16_t kErrNoPrinting = 49;

// getimage [left up right down]: the extents of the grab from the turtle's
// pixel, each 0..255 wide in all; the hot spot is the turtle's pixel, also
// when the turtle's window cuts the grab.
core::Node GetImage(core::Interp& L, core::Node extents);
core::Node ImageSize(core::Interp& L, core::Node picture);
core::Node HotSpotList(core::Interp& L, core::Node picture);
// A copy of [picture] with the hot spots of [spec]: [x y] for the first
// image, or a sequence of [x y] lists with image numbers choosing where
// the next list goes.
core::Node SetHotSpots(core::Interp& L, core::Node picture, core::Node spec);
// printgraphics with [given] (1 or 2) inputs on the value stack.
void PrintGraphics(core::Interp& L, std::uint8_t given);

}  // namespace kestrawn::graphics

namespace kestrawn::graphics {

// loadscreen and savescreen with [given] (1 or 2) inputs on the value
// stack: a bitmap file (or a picture of the project) and, with two, the
// canvas rectangle it goes into or comes from.
void LoadScreenPrimitive(core::Interp& L, std::uint8_t given);
void SaveScreenPrimitive(core::Interp& L, std::uint8_t given);
// loadbitmap: a picture of one image from a bitmap file; savebitmap: a
// picture's first image written as one.
core::Node LoadBitmapPicture(core::Interp& L, core::Node name);
void SaveBitmapPicture(core::Interp& L, core::Node name, core::Node picture);
// setgs [width height centred scrollbars] (an empty element keeps its
// value, [] the default size) and getgs.
void SetGraphicsSizePrimitive(core::Interp& L, core::Node list);
core::Node GraphicsSizeList(core::Interp& L);

}  // namespace kestrawn::graphics
