// How the editor reads a line for drawing: the delimiters, the mask of
// primitive names and the runs a row is drawn in.
#include "environment/editor/EditorText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestrawn::environment {
namespace {

const PrimitiveTest kPrimitives = [](std::string_view w) {
  static const std::set<std::string, std::less<>> names{"forward", "fd", "repeat", "rt", "print"};
  return names.contains(w);
};

TEST(EditorTextTest, OnlyTheSixteenDelimitersEndAWord) {
  const std::string delimiters = std::string(1, '\0') + " \"()*+-/;<=>[]~";
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    EXPECT_EQ(IsDelimiter(ch), delimiters.find(ch) != std::string::npos) << c;
  }
}

TEST(EditorTextTest, TheMaskHoldsOnlyWholePrimitiveNames) {
  struct Case {
    const char* line;
    const char* mask;
  } cases[] = {
      {"forward 100", "forward    "},
      {"forwards 100", "            "},
      {"repeat 4[fd 10 rt 90]", "repeat   fd    rt    "},
      {"print \"fd", "print  fd"},  // the quote is a delimiter
      {"sq :size", "        "},
      {"(fd)", " fd "},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PrimitiveMask(c.line, kPrimitives), c.mask) << c.line;
  EXPECT_EQ(PrimitiveMask("fd 1", {}), "    ");
}

TEST(EditorTextTest, RunsFollowTheSelectionTheMaskAndTheFirstVisibleColumn) {
  using K = RunKind;
  const std::string line = "forward 100";
  const std::string mask = PrimitiveMask(line, kPrimitives);
  EditorSelection oneRow{2, 2, 3, 9, 2, 3};
  EditorSelection rows{1, 3, 4, 2, 1, 4};
  struct Case {
    const char* what;
    int row;
    const EditorSelection* sel;
    int scrollX;
    const std::string* mask;
    std::vector<TextRun> runs;
  } cases[] = {
      {"plain", 0, nullptr, 0, nullptr, {{0, 11, K::Plain}}},
      {"coloured name only", 0, nullptr, 0, &mask, {{0, 7, K::Primitive}, {7, 4, K::Plain}}},
      {"selection never coloured", 2, &oneRow, 0, &mask,
       {{0, 3, K::Primitive}, {3, 6, K::Selected}, {9, 2, K::Plain}}},
      {"row outside the selection", 0, &oneRow, 0, nullptr, {{0, 11, K::Plain}}},
      {"first row of several", 1, &rows, 0, nullptr, {{0, 4, K::Plain}, {4, 7, K::Selected}}},
      {"row inside", 2, &rows, 0, nullptr, {{0, 11, K::Selected}}},
      {"last row", 3, &rows, 0, nullptr, {{0, 2, K::Selected}, {2, 9, K::Plain}}},
      // A selection that begins left of the first visible column is drawn
      // from that column with the right number of characters.
      {"cut at the scroll column", 2, &oneRow, 5, nullptr, {{5, 4, K::Selected}, {9, 2, K::Plain}}},
      {"run wholly left of the view", 2, &oneRow, 9, nullptr, {{9, 2, K::Plain}}},
      {"nothing visible", 0, nullptr, 11, nullptr, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(LineRuns(line, c.row, c.sel, c.scrollX, c.mask), c.runs) << c.what;

  // Columns beyond the line's end are cut to it.
  EditorSelection past{0, 0, 2, 40, 0, 2};
  EXPECT_EQ(LineRuns("abc", 0, &past, 0, nullptr), (std::vector<TextRun>{{0, 2, K::Plain}, {2, 1, K::Selected}}));
}

}  // namespace
}  // namespace kestrawn::environment
