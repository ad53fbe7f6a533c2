// What the editor reads out of a line without a window: the delimiter
// characters, the mask of primitive names for colouring, and the runs a
// line is drawn in (plain, primitive name, selected), cut at the first
// visible column.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrawn::environment {

// The sixteen characters that end a word for colouring, word moves, word
// selection and the chooser word: the zero byte, space, " ( ) * + - / ; < =
// > [ ] and ~.
bool IsDelimiter(char c);

// The Windows-1252 lower case of [text] (A-Z, the accented capitals, and
// the capitals of 0x8A, 0x8C, 0x8E and 0x9F).
std::string AnsiLower(std::string_view text);

// The selection in rows and columns: the start is never after the end; the
// anchor is the end that stays put while the selection is extended.
struct EditorSelection {
  int startRow = 0, endRow = 0;
  int startCol = 0, endCol = 0;
  int anchorRow = 0, anchorCol = 0;
};

// Answers whether a word names a primitive.
using PrimitiveTest = std::function<bool(std::string_view word)>;

// The line with every word that names a primitive in its place and a space
// everywhere else.
std::string PrimitiveMask(std::string_view line, const PrimitiveTest& isPrimitive);

enum class RunKind { Plain, Primitive, Selected };

// Columns [column, column + length) of a line, drawn one way.
struct TextRun {
  int column = 0;
  int length = 0;
  RunKind kind = RunKind::Plain;
  bool operator==(const TextRun&) const = default;
};

// The runs of [line] at [row]: split by the selection (when [selection] is
// not null), the unselected ones split again by [mask] (when not null) into
// plain text and primitive names, and everything left of [scrollX] cut away.
std::vector<TextRun> LineRuns(std::string_view line, int row, const EditorSelection* selection, int scrollX,
                              const std::string* mask);

}  // namespace kestrawn::environment
