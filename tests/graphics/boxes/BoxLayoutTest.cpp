// The arithmetic of boxes: colour codes, measuring, the first shown line,
// slider geometry, thumb drags and arrow steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/boxes/BoxLayout.h"
#include "graphics/boxes/Sliders.h"

namespace kestrawn::graphics {
namespace {

// A code is a number from 0 to 15 in brackets, right at the given position. Its length takes in
// one following blank, so "[007]  a" gives 5 + 1 = 6 and the second blank stays text.
TEST(ColourCodes, WhatCountsAsACode) {
  struct Case {
    const char* text;
    std::size_t length;
    int colour;
  } const cases[] = {
      {"[4]red", 3, 4},    {"[4] red", 4, 4},   {"[15]x", 4, 15}, {"[0]", 3, 0},
      {"[16]x", 0, -1},    {"[]x", 0, -1},      {"[4x]", 0, -1},  {"[4", 0, -1},
      {"x[4]", 0, -1},     {"[007]  a", 6, 7},
  };
  for (const Case& c : cases) {
    int colour = -1;
    EXPECT_EQ(ColourCodeAt(c.text, 0, colour), c.length) << c.text;
    // Length 0 means no code, so the -1 colours in the table only fill the row and are not
    // compared.
    if (c.length != 0) EXPECT_EQ(colour, c.colour) << c.text;
  }
}

TEST(ColourCodes, RunsDropTheCodesAndKeepTheirColours) {
  const std::vector<ColouredRun> runs = ColouredRuns("[4]red [2]green", 0, 80);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "red");
  EXPECT_EQ(runs[0].colour, 4);
  // Columns count the characters left without the codes: "red" takes 0 to 2 and the blank 3, so
  // "green" starts at 4.
  EXPECT_EQ(runs[0].column, 0);
  EXPECT_EQ(runs[1].text, "green");
  EXPECT_EQ(runs[1].colour, 2);
  EXPECT_EQ(runs[1].column, 4) << "the blank after a code is dropped, the one before it kept";

  // The margin and the width cut the characters left after the codes.
  const std::vector<ColouredRun> cut = ColouredRuns("ab[12]cdef", 1, 3);
  // Without its code the text is "abcdef". A margin of 1 skips "a" and a width of 3 keeps "bcd",
  // which the code splits into "b" at column 0 and "cd" at column 1.
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0].text, "b");
  EXPECT_EQ(cut[0].colour, 0);
  EXPECT_EQ(cut[1].text, "cd");
  EXPECT_EQ(cut[1].colour, 12);
  EXPECT_EQ(cut[1].column, 1);
  EXPECT_TRUE(ColouredRuns("[3]   ", 0, 80).empty()) << "blanks alone draw nothing";
}

// The width never falls below 3 columns, even for an empty text, which still takes one row. With
// endsWithLineEnd set, the last line end opens no further row.
TEST(BoxText, MeasuresLinesAndColumns) {
  struct Case {
    std::string text;
    bool codes;
    bool endsWithLineEnd;
    int columns, rows;
  } const cases[] = {
      {"", false, false, 3, 1},
      {"ab", false, false, 3, 1},
      {"abcdef\r\nxy", false, false, 6, 2},
      {"a\r\nb\r\n", false, true, 3, 2},
      {"[4]redder", true, false, 6, 1},
      {"[4]redder", false, false, 9, 1},
  };
  // Taken by value because MeasureBoxText rewrites the text it is given.
  for (Case c : cases) {
    const BoxTextSize size = MeasureBoxText(c.text, c.codes, c.endsWithLineEnd);
    EXPECT_EQ(size.columns, c.columns) << c.text;
    EXPECT_EQ(size.rows, c.rows) << c.text;
  }
  std::string controls = "a\tb\x01";
  MeasureBoxText(controls, false, false);
  EXPECT_EQ(controls, "a b ") << "control characters become blanks";
}

// An offset from 0 up counts from the first line, a negative one from the end: -1 shows the last
// page, 10 - 3 = 7, and -3 starts two lines earlier at 5. Results stay between 0 and that last
// page, or at 0 when all lines fit.
TEST(BoxText, FirstShownLine) {
  struct Case {
    int offset, total, rows, first;
  } const cases[] = {
      {0, 10, 3, 0},  {-1, 10, 3, 7}, {8, 10, 3, 7},  {2, 10, 3, 2},
      {-3, 10, 3, 5}, {-50, 10, 3, 0}, {5, 2, 3, 0},   {-1, 2, 3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FirstShownLine(c.offset, c.total, c.rows), c.first)
        << "offset " << c.offset << " of " << c.total << " lines in " << c.rows << " rows";
}

TEST(Sliders, Geometry) {
  const BoxMetrics m;  // 8 x 15 characters, title 19
  const SliderGeometry h = ComputeSliderGeometry(0, 0, 1, true, 1, 1, 10, m);
  EXPECT_FALSE(h.vertical);
  EXPECT_EQ(h.columns, 19);
  EXPECT_EQ(h.width, 19 * 8 + 3);
  EXPECT_EQ(h.bodyHeight, 19);
  EXPECT_TRUE(h.title);
  EXPECT_EQ(h.height, 19 + 19);
  EXPECT_EQ(h.thumbX, 2);
  EXPECT_EQ(h.thumbY, 19 + 2);
  const SliderGeometry end = ComputeSliderGeometry(0, 0, 1, true, 10, 1, 10, m);
  EXPECT_EQ(end.thumbX + end.thumbSide, end.width - 2) << "at the maximum the thumb meets the far groove";

  // One column by 30 rows gives a vertical slider: the rows are cut to 25 and no title is shown
  // although one is asked for.
  const SliderGeometry v = ComputeSliderGeometry(1, 30, 1, true, 5, 0, 10, m);
  EXPECT_TRUE(v.vertical);
  EXPECT_FALSE(v.title);
  EXPECT_EQ(v.rows, 25);
  EXPECT_EQ(v.width, 19);
  EXPECT_EQ(v.thumbSide, 15);
  EXPECT_EQ(v.thumbY, (v.bodyHeight - v.width) * 5 / 10 + 2);

  // Sizes that are too small are raised: 2 columns become 4, and below 1 row becomes 2.
  EXPECT_EQ(ComputeSliderGeometry(2, 0, 1, true, 1, 1, 10, m).columns, 4);
  EXPECT_FALSE(ComputeSliderGeometry(4, 0, 5, true, 1, 1, 10, m).title) << "a name longer than the slider";
  EXPECT_EQ(ComputeSliderGeometry(0, 1, 1, true, 1, 1, 10, m).rows, 2);
}

TEST(Sliders, ThumbDragCoversTheRangeAndStopsAtTheMaximum) {
  // A track from 10 to 110 for the values 1..10.
  EXPECT_EQ(ThumbDragValue(10, 10, 110, 1, 10), 1);
  EXPECT_EQ(ThumbDragValue(-500, 10, 110, 1, 10), 1);
  // Half way along the track is five of the ten values past 1, hence 6.
  EXPECT_EQ(ThumbDragValue(60, 10, 110, 1, 10), 6);
  EXPECT_EQ(ThumbDragValue(110, 10, 110, 1, 10), 10) << "the far end is the maximum, not one above";
  EXPECT_EQ(ThumbDragValue(900, 10, 110, 1, 10), 10);
  // This range spans 65534, more than a signed 16-bit number holds, and both ends must still be
  // hit exactly.
  EXPECT_EQ(ThumbDragValue(0, 0, 3, -32767, 32767), -32767);
  EXPECT_EQ(ThumbDragValue(3, 0, 3, -32767, 32767), 32767);
}

TEST(Sliders, HeldArrowStepsOneTenTimesThenATwentieth) {
  int count = 0;
  std::vector<int> steps;
  // ArrowStep advances count itself, so passing the same variable again is what makes the press a
  // held one.
  for (int i = 0; i < 13; ++i) steps.push_back(ArrowStep(count, 0, 100));
  EXPECT_EQ(steps, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 6, 6, 6}));
  // Starting past the ten single steps shows that the 1 comes from the small range and not from
  // the count.
  count = 10;
  EXPECT_EQ(ArrowStep(count, 1, 10), 1) << "a small range steps by one";
}

}  // namespace
}  // namespace kestrawn::graphics
