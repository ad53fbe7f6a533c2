// The turtle-text font chooser: the common font dialog with the chooser's
// template, two boxes for the text flags (opaque cell, baseline alignment)
// and the run and insert buttons.
#pragma once

#include <string>

#include "choosers/files/FileChoosers.h"

namespace kestrawn::choosers {

// A turtle's text font as settext takes it: the face, the size in points,
// the weight, and italic, opaque and baseline as 0 or 1.
struct TurtleFont {
  std::string face;
  int size = 0;
  int weight = 0;
  int italic = 0;
  int opaque = 0;
  int baseline = 0;
  friend bool operator==(const TurtleFont&, const TurtleFont&) = default;
};

// Opens on [font] (the system font when its face is empty) and answers 107
// or 1 with [font] replaced by the choice, or 2 with [font] unchanged when
// cancelled. A dialog that fails shows its error code in a box.
int ChooseTurtleFont(const FileChooserSetting& setting, TurtleFont& font);

}  // namespace kestrawn::choosers
