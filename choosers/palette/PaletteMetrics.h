// The size of a chooser-palette button, from the system font and the
// palette's title.
#pragma once

#include <string_view>

#include "choosers/palette/ButtonPalette.h"
#include "platform/raster/Font.h"

namespace kestrawn::choosers {

// The width is the larger of five of the font's widest characters (with
// the borders) and what the title needs beside a caption button, so that a
// one-column window shows its whole title; the height is one line of the
// font and 4 pixels.
ButtonSize ChooserButtonMetrics(const raster::Font& systemFont, std::string_view title);

}  // namespace kestrawn::choosers
