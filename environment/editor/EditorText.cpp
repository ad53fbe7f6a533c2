// The editor's reading of a line: delimiters, the primitive mask and the runs.
#include "environment/editor/EditorText.h"

#include <algorithm>

namespace kestrawn::environment {

// The zero byte is in the list so that word scans stop at a line's end. Characters not listed
// belong to words: "a.b" is one word.
bool IsDelimiter(char c) {
  switch (c) {
    case '\0': case ' ': case '"': case '(': case ')': case '*': case '+': case '-':
    case '/': case ';': case '<': case '=': case '>': case '[': case ']': case '~':
      return true;
    default:
      return false;
  }
}

// Works byte for byte and keeps the length, so a position found in the lowered text also fits the
// original, which Search relies on.
std::string AnsiLower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) ch = static_cast<char>(c + 0x20);
    else if (c == 0x8A || c == 0x8C || c == 0x8E) ch = static_cast<char>(c + 0x10);
    else if (c == 0x9F) ch = static_cast<char>(0xFF);
  }
  return out;
}

// The mask is as long as the line, with primitive names at their own columns and spaces elsewhere:
// if just "foo" is primitive, "(foo bar)" gives a space, "foo" and five spaces.
std::string PrimitiveMask(std::string_view line, const PrimitiveTest& isPrimitive) {
  std::string mask(line.size(), ' ');
  if (!isPrimitive) return mask;
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsDelimiter(line[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && !IsDelimiter(line[end])) ++end;
    const std::string_view word = line.substr(i, end - i);
    if (isPrimitive(word)) std::copy(word.begin(), word.end(), mask.begin() + static_cast<std::ptrdiff_t>(i));
    i = end;
  }
  return mask;
}

namespace {

void AddRun(std::vector<TextRun>& runs, int from, int to, RunKind kind, int scrollX, const std::string* mask) {
  // Columns scrolled out on the left are cut off; a stretch wholly in front of scrollX leaves no
  // run.
  from = std::max(from, scrollX);
  if (to <= from) return;
  if (kind == RunKind::Selected || mask == nullptr) {
    runs.push_back({from, to - from, kind});
    return;
  }
  // Alternating stretches of plain text and primitive names.
  int start = from;
  auto primitiveAt = [&](int c) { return c < static_cast<int>(mask->size()) && (*mask)[c] != ' '; };
  while (start < to) {
    const bool primitive = primitiveAt(start);
    int end = start + 1;
    while (end < to && primitiveAt(end) == primitive) ++end;
    runs.push_back({start, end - start, primitive ? RunKind::Primitive : RunKind::Plain});
    start = end;
  }
}

}  // namespace

std::vector<TextRun> LineRuns(std::string_view line, int row, const EditorSelection* selection, int scrollX,
                              const std::string* mask) {
  const int length = static_cast<int>(line.size());
  std::vector<TextRun> runs;
  // Without a selection in this row both stay at the end, so the first stretch covers the line and
  // the other two are empty.
  int selFrom = length, selTo = length;
  if (selection != nullptr && row >= selection->startRow && row <= selection->endRow) {
    selFrom = row == selection->startRow ? std::min(selection->startCol, length) : 0;
    // selFrom is at most the length, as clamp requires. A line of 10 selected from 3 to 6 gives
    // 0..3, 3..6 and 6..10; scrolled by 4, the first disappears and the second starts at 4.
    selTo = row == selection->endRow ? std::clamp(selection->endCol, selFrom, length) : length;
  }
  AddRun(runs, 0, selFrom, RunKind::Plain, scrollX, mask);
  AddRun(runs, selFrom, selTo, RunKind::Selected, scrollX, mask);
  AddRun(runs, selTo, length, RunKind::Plain, scrollX, mask);
  return runs;
}

}  // namespace kestrawn::environment
