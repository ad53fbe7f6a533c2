// A box's text: printing the variable's value in the box's style, measuring
// it into columns and rows, the scroll offset, and the colour codes of
// output boxes.
//
// The measuring and the colour codes are plain functions of the text, so
// the layout can be checked without a window; LayoutBoxText prints through
// the interpreter's memory output and hands the text to them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

struct TurtleRecord;

// The box modes (the low nibble of BoxByte).
enum BoxMode : int {
  kBoxShowFolded = 1,  // as show prints, readable back, folded at the width
  kBoxShow = 2,        // as show prints, not folded
  kBoxPrint = 3,       // as print prints
  kBoxOutput = 4,      // print-to's output box: one list element a line
  kBoxOutputColour = 5,  // as 4, with colour codes
  kBoxSlider = 6,
};

// Bits of BoxByte above the mode.
inline constexpr std::uint8_t kBoxNoFrame = 0x10;
inline constexpr std::uint8_t kBoxNoTitle = 0x20;
inline constexpr std::uint8_t kBoxNotEditable = 0x40;
inline constexpr std::uint8_t kBoxModeMask = 0x0F;

// The largest box in characters.
inline constexpr int kBoxMaxColumns = 80;
inline constexpr int kBoxMaxRows = 25;

// The colour code at [pos] of [text]: "[", decimal digits worth less than
// 16, "]", and one blank after it when there is one. Answers the length of
// the code with its blank (0 when none starts there) and sets [colour].
std::size_t ColourCodeAt(std::string_view text, std::size_t pos, int& colour);

// One run of a line of a colour-coded box: the characters drawn with one
// text output at [column].
struct ColouredRun {
  int column = 0;
  int colour = 0;
  std::string text;
};
// The runs of one line: the codes taken out (each sets the colour of what
// follows, black at the start), then the first [margin] characters dropped
// and at most [columns] kept; leading blanks, and blanks at the end of a
// run, are not drawn.
std::vector<ColouredRun> ColouredRuns(std::string_view line, int margin, int columns);

// What measuring a box's text finds. [text] has its control characters
// other than CR and LF made blanks.
struct BoxTextSize {
  int columns = 0;  // the longest line, at least 3
  int rows = 0;     // the lines (a final line end opens none)
};
BoxTextSize MeasureBoxText(std::string& text, bool colourCodes, bool endsWithLineEnd);

// The first line shown: [offset] > 0 counts from the top (already 0-based),
// < 0 from the end (-1 shows the last rows); the last page stays full and
// the answer is never negative.
int FirstShownLine(int offset, int totalLines, int rows);

// A box's text laid out: the printed text, the box's columns and rows (the
// requested size where one is given, else the text's, within 80 x 25), its
// mode and the first line shown.
struct BoxLayout {
  std::string text;
  int columns = 0;
  int rows = 0;
  int mode = 0;
  int offset = 0;
  int totalLines = 0;
};

// Prints [value] as the box [box] shows it (the memory output, in the sink
// mode of its box mode) and lays it out. Nothing the interpreter prints
// elsewhere is touched: the sink is put back afterwards.
BoxLayout LayoutBoxText(core::Interp& L, core::Node value, const TurtleRecord& box, bool colourCodes);

// The value the text of a box's editor gives in box [mode]: output boxes
// (4, 5) one list a line, the blanks that lead a word kept, and an empty
// last line after a final line break; the other modes the whole text as one
// value (mode 1 read as Logo, mode 2 as plain words, 3 and 6 as one word),
// an empty text giving the empty word and a single element itself. The
// text's final line break is not part of it. False, with the error state
// as it was, when the text does not read.
bool ReadBoxText(core::Interp& L, std::string_view text, int mode, core::Node& value);

}  // namespace kestrawn::graphics
