// The items of the thumbnail lists (the image-file dialog's file, variable
// and phase lists, the phase chooser): a picture at most 64 pixels a side
// drawn through its mask above a one-line label.
#pragma once

#include <string_view>

#include "graphics/images/ShapeFiles.h"
#include "platform/dialog/ControlMessages.h"
#include "platform/raster/Font.h"
#include "platform/raster/GdiObjects.h"

namespace kestrawn::choosers {

inline constexpr int kThumbnailSide = 64;
inline constexpr int kThumbnailColumn = 70;

// The item height of a thumbnail list over the dialog [font]: a text line
// and the picture with its margins.
int ThumbnailItemHeight(const raster::Font& font);

// The picture of [phase] in the item: scaled down (never up) to at most 64
// pixels a side, centred across the item, 2 pixels below its top plus half
// of what it lacks of 64 in height; through its mask when it has one
// (cursor planes: the AND plane, then the XOR plane), copied otherwise;
// then a black line along the item's right and bottom edges.
void DrawThumbnail(raster::GdiObjects& gdi, raster::DeviceContext& dc, const raster::Rect& item,
                   const graphics::PhaseEntry& phase);

// The label along the item's bottom, in lower case from the item's left
// plus 2, on the highlight colour when [selected], else on [back]; a
// dotted frame around it for the focused item.
void DrawThumbnailLabel(raster::DeviceContext& dc, const raster::Font& font, const raster::Rect& item,
                        std::string_view text, bool selected, bool focused, raster::ColorRef back);

}  // namespace kestrawn::choosers
