// Task files as text: the title line's header, the flowed body with its
// paragraphs, at signs and cut words, the picture and shape lines, the
// names they give, and the layout that gives pictures whole lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/tasks/TaskText.h"

namespace kestrawn::environment {
namespace {

using Lines = std::vector<std::string>;

TEST(TaskHeaderTest, ReadsEveryPartOfTheHeader) {
  struct Case {
    const char* line;
    bool thin, fixed;
    std::optional<int> width, height, x, y;
    const char* title;
  };
  const Case cases[] = {
      {"#!%60,20 Triangles", true, true, 60, 20, {}, {}, "Triangles"},
      {"#60,20,100,200   Squares and more", false, false, 60, 20, 100, 200, "Squares and more"},
      {"#%,5 Only a height", false, true, {}, 5, {}, {}, "Only a height"},
      {"#!", true, false, {}, {}, {}, {}, ""},
      {"  Plain title", false, false, {}, {}, {}, {}, "Plain title"},
      {"", false, false, {}, {}, {}, {}, ""},
      // A "!" after "%" is no longer the header's; it begins the title.
      {"#%! x", false, true, {}, {}, {}, {}, "! x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const TaskHeader h = ParseTaskTitleLine(c.line);
    EXPECT_EQ(h.thinBorder, c.thin);
    EXPECT_EQ(h.fixedPlace, c.fixed);
    EXPECT_EQ(h.width, c.width);
    EXPECT_EQ(h.height, c.height);
    EXPECT_EQ(h.x, c.x);
    EXPECT_EQ(h.y, c.y);
    EXPECT_EQ(h.title, c.title);
  }
}

TEST(TaskHeaderTest, NumbersAreHeldToTheirLimits) {
  const TaskLimits limits{100, 40, 1024, 768};
  struct Case {
    const char* line;
    int width, height;
    std::optional<int> x, y;
  };
  const Case cases[] = {
      {"#", 50, 15, {}, {}},
      {"#0,0", 50, 15, {}, {}},
      {"#3,0", 10, 15, {}, {}},
      {"#999999999999,99999,5000,9000", 100, 40, 1024, 768},
      {"#20,2,0,0", 20, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TaskHeader h = ParseTaskTitleLine(c.line);
    LimitTaskHeader(h, limits);
    EXPECT_EQ(h.width, c.width);
    EXPECT_EQ(h.height, c.height);
    EXPECT_EQ(h.x, c.x);
    EXPECT_EQ(h.y, c.y);
  }
}

TEST(TaskHeaderTest, TitleLineAndBodyOfTheFile) {
  EXPECT_EQ(TaskWindowTitle(ParseTaskTitleLine("#!"), "/tasks/first.txt", "Task "), "Task first.txt");
  EXPECT_EQ(TaskWindowTitle(ParseTaskTitleLine("# Given"), "/tasks/first.txt", "Task "), "Given");

  const char bytes[] = "#5 Ti\0tle\r\nbody one\r\nbody\0 two\x1A" "hidden";
  const std::string file(bytes, sizeof bytes - 1);
  EXPECT_EQ(TaskTitleLine(file), "#5 Title");
  EXPECT_EQ(TaskBody(file), "body one\r\nbody two");
  EXPECT_EQ(TaskBody("only a title"), "");
  EXPECT_EQ(TaskTitleLine(std::string(400, 'x')).size(), kTaskTitleLineMost);
}

TEST(TaskWrapTest, ParagraphsAndEmptyLines) {
  // Lines of one paragraph are joined; one empty line only ends the
  // paragraph, and each further one gives an empty display line.
  EXPECT_EQ(WrapTaskBody("one two\r\nthree\r\n\r\nfour\r\n\r\n\r\n\r\nfive\r\n", 40),
            (Lines{"one two three", "four", "", "", "five"}));
  EXPECT_EQ(WrapTaskBody("a  \t b\n", 40), (Lines{"a b"}));
  EXPECT_EQ(WrapTaskBody("", 40), Lines{});
}

TEST(TaskWrapTest, WordsMoveToTheNextLineBeforeTheWidth) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  };
  const Case cases[] = {
      // A line as long as the width gives its last word to the next line.
      {"aaa bbb ccc", 7, {"aaa", "bbb", "ccc"}},
      {"aaa bbb ccc", 8, {"aaa bbb", "ccc"}},
      // A word alone wider than the line is cut at the width.
      {"abcdefghij xy", 4, {"abcd", "efgh", "ij", "xy"}},
      {"abcd", 4, {"abcd"}},
      // The at sign is a space that never breaks.
      {"one two@three", 10, {"one", "two three"}},
      {"x@y", 40, {"x y"}},
      // A width of one (or less: a window narrower than a cell) still ends.
      {"ab c", 1, {"a", "b", "c"}},
      {"ab c", 0, {"a", "b", "c"}},
      {"ab c", -5, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.width));
    EXPECT_EQ(WrapTaskBody(c.text, c.width), c.lines);
  }
  EXPECT_EQ(TaskWrapWidth(0, 8), 1);
  EXPECT_EQ(TaskWrapWidth(79, 8), 10);
  EXPECT_EQ(TaskWrapWidth(100000, 8), 500);
}

TEST(TaskLinesTest, PictureAndShapeLines) {
  EXPECT_EQ(ParsePictureLine("#house.bmp rest of line")->name, "house.bmp");
  EXPECT_EQ(ParsePictureLine("#house,more")->name, "house");
  EXPECT_EQ(ParsePictureLine("#" + std::string(90, 'n'))->name.size(), 80u);
  EXPECT_FALSE(ParsePictureLine("# house"));
  EXPECT_FALSE(ParsePictureLine("house"));

  struct Case {
    const char* line;
    const char* name;
    int first, count, gap;
  };
  const Case cases[] = {
      {"$walk", "walk", 1, 250, 0},
      {"$walk 3 4 5", "walk", 3, 4, 5},
      {"$walk,3,\t4 , 5", "walk", 3, 4, 5},
      // A malformed number takes its default and ends the numbers.
      {"$walk 3 x4 5", "walk", 3, 250, 0},
      {"$walk 3 4x 5", "walk", 3, 250, 0},
      {"$walk 2 -1 9", "walk", 2, 250, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<TaskShapeLine> s = ParseShapeLine(c.line);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, c.name);
    EXPECT_EQ(s->first, c.first);
    EXPECT_EQ(s->count, c.count);
    EXPECT_EQ(s->gap, c.gap);
  }
  EXPECT_FALSE(ParseShapeLine("$ walk"));
}

TEST(TaskLinesTest, NamesResolveInsideTheTaskDirectory) {
  const char* task = "/home/pupil/tasks/week1.txt";
  struct Case {
    const char* name;
    std::optional<std::string> file;
  };
  const Case cases[] = {
      {"house", "/home/pupil/tasks/house.bmp"},
      {"house.dib", "/home/pupil/tasks/house.dib"},
      {"pics\\house", "/home/pupil/tasks/pics/house.bmp"},
      {"pics.d/house", "/home/pupil/tasks/pics.d/house.bmp"},
      {"a..b", "/home/pupil/tasks/a..b"},
      {"/etc/passwd", std::nullopt},
      {"\\etc\\passwd", std::nullopt},
      {"../secret", std::nullopt},
      {"pics/../../secret", std::nullopt},
      {"pics\\..\\x", std::nullopt},
      {"%house", std::nullopt},
      {"pics/", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolveTaskFile(task, c.name, ".bmp"), c.file);
  }
}

TEST(TaskLayoutTest, PicturesTakeWholeLines) {
  const Lines lines{"text", "#tall", "#missing", "$strip", "after"};
  const auto height = [](const std::string& line) -> std::optional<int> {
    if (line == "#tall") return 31;   // three lines of 15, rounded up
    if (line == "$strip") return 15;  // exactly one line
    return std::nullopt;              // missing: shown as text
  };
  const std::vector<TaskLayoutLine> layout = LayOutTaskLines(lines, 15, height);
  ASSERT_EQ(layout.size(), 5u);
  const int ys[] = {0, 15, 60, 75, 90};
  const int heights[] = {15, 45, 15, 15, 15};
  const bool pictures[] = {false, true, false, true, false};
  for (std::size_t i = 0; i < layout.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(layout[i].y, ys[i]);
    EXPECT_EQ(layout[i].height, heights[i]);
    EXPECT_EQ(layout[i].picture, pictures[i]);
  }
  EXPECT_EQ(TaskTotalLines(layout, 15), 7);
}

}  // namespace
}  // namespace kestrawn::environment
