// Task files as text: the title line, the flowed body and its display lines.
#include "environment/tasks/TaskText.h"

#include <algorithm>

namespace kestrawn::environment {

namespace {

constexpr char kCtrlZ = 26;
constexpr std::size_t kNameMost = 80;
// Digits beyond this many cannot change a number that every limit cuts.
constexpr int kNumberCap = 1000000;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool EndsName(char c) { return c == ' ' || c == '\t' || c == ','; }

// Decimal digits at [i]; nothing when there are none.
std::optional<int> ReadDigits(std::string_view s, std::size_t& i) {
  if (i >= s.size() || !IsDigit(s[i])) return std::nullopt;
  int value = 0;
  while (i < s.size() && IsDigit(s[i])) {
    // Cutting at each digit keeps the product in range: the largest value before a cut is 1000000
    // * 10 + 9, which fits an int however many digits follow.
    value = std::min(kNumberCap, value * 10 + (s[i] - '0'));
    ++i;
  }
  return value;
}

// The lower limit wins when the two cross: with least 10 and most 5, any value gives 10.
int Limited(int value, int least, int most) { return std::max(least, std::min(value, std::max(least, most))); }

// The name after the mark of a picture or shape line.
std::string MarkedName(std::string_view line, std::size_t& i) {
  // Starts behind the mark. Characters of the name past kNameMost are dropped but still stepped
  // over, so that i ends at the separator and the numbers after a long name are read from the
  // right place.
  i = 1;
  std::string name;
  while (i < line.size() && !EndsName(line[i]) && name.size() < kNameMost) name += line[i++];
  while (i < line.size() && !EndsName(line[i])) ++i;
  return name;
}

// One paragraph wrapped into lines of fewer than [width] characters. Each
// line remembers where its last word began; a word that brings the line to
// the width goes back to the next line, unless it is the line's only word,
// which is cut at the width.
void WrapParagraph(std::string_view p, std::size_t width, std::vector<std::string>& out) {
  // With width 10, "aaa bbb cccc" first builds "aaa bbb" (7). The blank and "cc" bring it to 10,
  // so the line is cut back to 7, pos returns to before "cccc", and that word starts the next
  // line.
  std::size_t pos = 0;
  const std::size_t n = p.size();
  for (;;) {
    while (pos < n && IsBlank(p[pos])) ++pos;
    if (pos >= n) return;
    std::string line;
    for (;;) {
      const std::size_t remembered = pos;
      const std::size_t before = line.size();
      const bool earlierWord = !line.empty();
      while (pos < n && IsBlank(p[pos])) ++pos;
      if (pos >= n) break;
      // The blank is added only once another word is known to follow, so no line ends in one.
      if (earlierWord) line += ' ';
      while (pos < n && !IsBlank(p[pos]) && line.size() < width) {
        // The at sign turns into a space only while it is copied. The search for word ends still
        // sees "@", which is why the two halves stay on one line.
        line += p[pos] == '@' ? ' ' : p[pos];
        ++pos;
      }
      // A single word "abcdef" at width 4 gives "abcd" and then "ef". Since pos has moved on in
      // that case, the outer loop always advances.
      if (line.size() >= width) {
        if (earlierWord) {
          line.resize(before);
          pos = remembered;
        }
        break;
      }
    }
    out.push_back(std::move(line));
  }
}

}  // namespace

// "#!%60,20 Notes" gives both flags, width 60, height 20 and the title "Notes". The "!" must stand
// before the "%". A number may be left out between commas: "#60,,5" sets width 60 and x 5 and
// leaves the height absent.
TaskHeader ParseTaskTitleLine(std::string_view line) {
  TaskHeader h;
  std::size_t i = 0;
  if (!line.empty() && line[0] == '#') {
    i = 1;
    if (i < line.size() && line[i] == '!') {
      h.thinBorder = true;
      ++i;
    }
    if (i < line.size() && line[i] == '%') {
      h.fixedPlace = true;
      ++i;
    }
    h.width = ReadDigits(line, i);
    std::optional<int>* rest[] = {&h.height, &h.x, &h.y};
    for (std::optional<int>* field : rest) {
      if (i >= line.size() || line[i] != ',') break;
      ++i;
      *field = ReadDigits(line, i);
    }
  }
  while (i < line.size() && IsBlank(line[i])) ++i;
  h.title = std::string(line.substr(i));
  return h;
}

// With maxColumns 79, a width of 200 becomes 79 and one of 3 becomes 10. After this call width and
// height hold values, while an absent x or y stays absent, so the caller can still choose the
// place.
void LimitTaskHeader(TaskHeader& h, const TaskLimits& limits) {
  h.width = Limited(h.width.value_or(0) == 0 ? kTaskDefaultColumns : *h.width, 10, limits.maxColumns);
  h.height = Limited(h.height.value_or(0) == 0 ? kTaskDefaultRows : *h.height, 1, limits.maxRows);
  if (h.x) h.x = Limited(*h.x, 0, limits.screenWidth);
  if (h.y) h.y = Limited(*h.y, 0, limits.screenHeight);
}

std::string TaskWindowTitle(const TaskHeader& header, std::string_view fileName, std::string_view prefix) {
  if (!header.title.empty()) return header.title;
  const std::size_t slash = fileName.find_last_of('/');
  return std::string(prefix) + std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

// Carriage returns and zero bytes are skipped and do not count towards the limit.
std::string TaskTitleLine(std::string_view bytes) {
  std::string line;
  for (char c : bytes) {
    if (c == '\n' || c == kCtrlZ || line.size() >= kTaskTitleLineMost) break;
    if (c != '\0' && c != '\r') line += c;
  }
  return line;
}

std::string TaskBody(std::string_view bytes) {
  const std::size_t end = std::min(bytes.find(kCtrlZ), bytes.size());
  const std::size_t first = bytes.substr(0, end).find('\n');
  std::string body;
  if (first == std::string_view::npos) return body;
  for (char c : bytes.substr(first + 1, end - first - 1)) {
    if (c != '\0') body += c;
  }
  return body;
}

// Lines are collected into one paragraph until an empty line or the end flushes it. A line of
// blanks alone is not empty here and does not end the paragraph.
std::vector<std::string> WrapTaskBody(std::string_view body, int width) {
  const auto w = static_cast<std::size_t>(std::max(1, width));
  std::vector<std::string> out;
  std::string paragraph;
  bool inParagraph = false;
  int emptyRun = 0;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view line = body.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) {
      if (inParagraph) WrapParagraph(paragraph, w, out);
      paragraph.clear();
      inParagraph = false;
      ++emptyRun;
      continue;
    }
    // Empty lines are held back as a count until text follows. For "a", two empty lines and "b",
    // the count is 2 and one empty display line comes out between them.
    for (; emptyRun > 1; --emptyRun) out.emplace_back();
    emptyRun = 0;
    if (inParagraph) paragraph += ' ';
    paragraph += line;
    inParagraph = true;
  }
  if (inParagraph) WrapParagraph(paragraph, w, out);
  for (; emptyRun > 1; --emptyRun) out.emplace_back();
  return out;
}

int TaskWrapWidth(int clientWidth, int cellWidth) {
  // The added pixel makes up for a client area one short of whole cells: 399 pixels with cells of
  // 8 give 400 / 8 = 50 columns, not 49.
  return std::max(1, std::min(500, (clientWidth + 1) / std::max(1, cellWidth)));
}

std::optional<TaskPictureLine> ParsePictureLine(std::string_view line) {
  if (line.empty() || line[0] != '#') return std::nullopt;
  std::size_t i = 0;
  std::string name = MarkedName(line, i);
  if (name.empty()) return std::nullopt;
  return TaskPictureLine{std::move(name)};
}

std::optional<TaskShapeLine> ParseShapeLine(std::string_view line) {
  if (line.empty() || line[0] != '$') return std::nullopt;
  std::size_t i = 0;
  TaskShapeLine shape;
  shape.name = MarkedName(line, i);
  if (shape.name.empty()) return std::nullopt;
  // Reads the numbers in order and stops at the first that is absent or runs into other text,
  // which leaves the defaults for the rest. "$bird 2,x" gives first 2, count 250 and gap 0.
  for (int* field : {&shape.first, &shape.count, &shape.gap}) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i < line.size() && line[i] == ',') ++i;
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::optional<int> value = ReadDigits(line, i);
    if (!value || (i < line.size() && !EndsName(line[i]))) break;
    *field = *value;
  }
  return shape;
}

// For the task file "demo/a.txt", the name "pics\tree" and ".bmp" this gives "demo/pics/tree.bmp".
// It works on the text alone and does not look whether the file exists.
std::optional<std::string> ResolveTaskFile(std::string_view taskFile, std::string_view name,
                                           std::string_view extension) {
  std::string n(name);
  std::replace(n.begin(), n.end(), '\\', '/');
  if (n.empty() || n[0] == '/' || n[0] == '%') return std::nullopt;
  std::size_t partStart = 0;
  for (;;) {
    const std::size_t slash = n.find('/', partStart);
    const std::string_view part = std::string_view(n).substr(partStart, slash == std::string::npos ? std::string::npos : slash - partStart);
    if (part == "..") return std::nullopt;
    if (slash == std::string::npos) {
      if (part.empty()) return std::nullopt;
      // Only the last part is searched for a dot, so "a.b/c" still gets the extension. Appending
      // may move the buffer that part points into, so part must not be used after this.
      if (part.find('.') == std::string_view::npos) n += extension;
      break;
    }
    partStart = slash + 1;
  }
  const std::size_t dirEnd = taskFile.find_last_of('/');
  const std::string directory = dirEnd == std::string_view::npos ? std::string(".") : std::string(taskFile.substr(0, dirEnd));
  return directory + "/" + n;
}

std::vector<TaskLayoutLine> LayOutTaskLines(
    const std::vector<std::string>& lines, int cellHeight,
    const std::function<std::optional<int>(const std::string& line)>& pictureHeight) {
  const int cell = std::max(1, cellHeight);
  std::vector<TaskLayoutLine> layout;
  layout.reserve(lines.size());
  int y = 0;
  for (const std::string& line : lines) {
    TaskLayoutLine placed{line, y, cell, false};
    if (!line.empty() && (line[0] == '#' || line[0] == '$') && pictureHeight) {
      if (std::optional<int> h = pictureHeight(line)) {
        // Rounds up: a picture of 40 pixels with cells of 16 takes (40 + 15) / 16 = 3 lines, 48
        // pixels. This keeps each y a multiple of the cell height, on which scrolling by lines and
        // TaskTotalLines depend.
        placed.height = (std::max(0, *h) + cell - 1) / cell * cell;
        placed.picture = true;
      }
    }
    y += placed.height;
    layout.push_back(std::move(placed));
  }
  return layout;
}

int TaskTotalLines(const std::vector<TaskLayoutLine>& layout, int cellHeight) {
  if (layout.empty()) return 0;
  return (layout.back().y + layout.back().height) / std::max(1, cellHeight);
}

}  // namespace kestrawn::environment
