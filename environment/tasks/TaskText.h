// Task files as text: the title line with its header, the flowed body
// wrapped into display lines, the picture ("#") and shape ("$") lines, and
// the names those lines give, resolved inside the task file's directory.
//
// Everything here is plain data and arithmetic, so the window only paints
// what these functions lay out. Text is Windows-1252 bytes throughout.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrawn::environment {

// What line 1 of a task file says: "#", then optionally "!" (thin border),
// "%" (fixed place), the width in characters, "," the height in lines,
// "," x and "," y; then, after blanks, the title. Absent numbers are
// nullopt; a header only exists when the line starts with "#".
struct TaskHeader {
  bool thinBorder = false;
  bool fixedPlace = false;
  std::optional<int> width;
  std::optional<int> height;
  std::optional<int> x;
  std::optional<int> y;
  std::string title;
};

// Line 1 is read up to this many characters.
inline constexpr std::size_t kTaskTitleLineMost = 253;

TaskHeader ParseTaskTitleLine(std::string_view line);

// The limits a header's numbers are held to: width 10..maxColumns
// (absent or 0: 50), height 1..maxRows (absent or 0: 15), x 0..screenWidth,
// y 0..screenHeight.
struct TaskLimits {
  int maxColumns = 0;
  int maxRows = 0;
  int screenWidth = 0;
  int screenHeight = 0;
};
inline constexpr int kTaskDefaultColumns = 50;
inline constexpr int kTaskDefaultRows = 15;
void LimitTaskHeader(TaskHeader& header, const TaskLimits& limits);

// The window title: the header's, or "prefix" and the file name without
// its directory when the line gives none.
std::string TaskWindowTitle(const TaskHeader& header, std::string_view fileName, std::string_view prefix);

// Line 1 of the file's bytes (without its line end), at most
// kTaskTitleLineMost characters.
std::string TaskTitleLine(std::string_view fileBytes);

// The body: every line after the first, the text ending at a Ctrl+Z or
// the end; zero bytes are dropped.
std::string TaskBody(std::string_view fileBytes);

// The body wrapped into display lines of fewer than [width] characters
// (a single word wider than the line is cut at [width]). A line break is a
// blank, an empty line ends a paragraph (n empty lines in a row give n - 1
// empty display lines), and an at sign joins two words with a space that
// never breaks. A width below 1 is taken as 1.
std::vector<std::string> WrapTaskBody(std::string_view body, int width);

// The wrap width of a client area: (client width + 1) div the cell width,
// at most 500 and at least 1.
int TaskWrapWidth(int clientWidth, int cellWidth);

// A picture line: "#" and a bitmap file's name.
struct TaskPictureLine {
  std::string name;
};
// A shape line: "$", a shape file's name and up to three numbers.
struct TaskShapeLine {
  std::string name;
  int first = 1;
  int count = 250;
  int gap = 0;
};
// What a display line beginning with "#" or "$" names; nothing for other
// lines and for a mark without a name.
std::optional<TaskPictureLine> ParsePictureLine(std::string_view line);
std::optional<TaskShapeLine> ParseShapeLine(std::string_view line);

// The file that a picture or shape line names, inside the directory of
// [taskFile]: the name with "/" for "\" and [extension] added when its last
// part has none. A name that is empty, absolute, begins with "%" (the
// default directory) or has a ".." part is refused: a task file may only
// show the files beside it and below.
std::optional<std::string> ResolveTaskFile(std::string_view taskFile, std::string_view name,
                                           std::string_view extension);

// One display line placed in the layout: its text, the y of its top
// (pixels from the top of the text) and its height (a whole number of
// lines); [picture] marks a picture or shape line that was drawn as one.
struct TaskLayoutLine {
  std::string text;
  int y = 0;
  int height = 0;
  bool picture = false;
};

// Places the display lines one below the other. [pictureHeight] answers
// the pixel height of a picture or shape line that can be shown, and
// nothing for one that cannot (it is then text); it is not asked about
// other lines. Pictures take their height rounded up to whole lines.
std::vector<TaskLayoutLine> LayOutTaskLines(
    const std::vector<std::string>& lines, int cellHeight,
    const std::function<std::optional<int>(const std::string& line)>& pictureHeight);

// The layout's height in whole lines.
int TaskTotalLines(const std::vector<TaskLayoutLine>& layout, int cellHeight);

}  // namespace kestrawn::environment
