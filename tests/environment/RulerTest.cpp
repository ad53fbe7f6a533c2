// The distance picker's ruler: where it lies for a turtle, the angle of its
// labels, and the reading of a click.
#include <gtest/gtest.h>

#include "environment/Ruler.h"

namespace kestrawn::environment {
namespace {

TEST(Ruler, Placement) {
  struct Case {
    long double x, y, heading;
    int sign;
    raster::Point start, end, width;
    int angle;
  } const cases[] = {
      // At the origin heading east: +200 ahead, 30 pixels deep downwards.
      {0, 0, 90, 1, {520, 240}, {120, 240}, {0, 30}, 0},
      // Moving back turns it round: the positive readings lie behind.
      {0, 0, 90, -1, {120, 240}, {520, 240}, {0, -30}, 180},
      {0, 0, 0, 1, {320, 40}, {320, 440}, {30, 0}, 90},
      {10, -20, 180, 0, {330, 60}, {330, 460}, {30, 0}, 90},
      // Heading 33: the labels at 57 degrees are written at 60.
      {0, 0, 33, 1, {429, 72}, {211, 408}, {25, 16}, 60},
  };
  for (const Case& c : cases) {
    const RulerPlacement r = RulerAtTurtle(c.x, c.y, c.heading, c.sign, 320, 240);
    SCOPED_TRACE(testing::Message() << "heading " << double(c.heading) << " sign " << c.sign);
    EXPECT_EQ(r.start.x, c.start.x);
    EXPECT_EQ(r.start.y, c.start.y);
    EXPECT_EQ(r.end.x, c.end.x);
    EXPECT_EQ(r.end.y, c.end.y);
    EXPECT_EQ(r.width.x, c.width.x);
    EXPECT_EQ(r.width.y, c.width.y);
    EXPECT_EQ(r.angle, c.angle);
  }
  EXPECT_EQ(RulerLabelAngle(57), 60);
  EXPECT_EQ(RulerLabelAngle(54), 50);
  EXPECT_EQ(RulerLabelAngle(355), 0);
  EXPECT_EQ(RulerLabelAngle(-3), 0);
}

TEST(Ruler, ReadingOnAndOffTheRuler) {
  const RulerPlacement r = RulerAtTurtle(0, 0, 90, 1, 320, 240);  // (520,240)..(120,240), 30 deep
  struct Case {
    raster::Point p;
    std::optional<int> reading;
  } const cases[] = {
      {{520, 240}, 200},  {{320, 250}, 0},        {{420, 255}, 100},     {{120, 270}, -200},
      {{321, 240}, 1},    {{320, 239}, std::nullopt}, {{320, 271}, std::nullopt}, {{521, 250}, std::nullopt},
      {{119, 250}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RulerReading(r, c.p), c.reading) << c.p.x << "," << c.p.y;
}

}  // namespace
}  // namespace kestrawn::environment
