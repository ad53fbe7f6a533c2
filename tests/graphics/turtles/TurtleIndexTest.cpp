// The grid of turtle images finds, in drawing order, every turtle under a
// rectangle that a walk of the whole list finds, while turtles move, hide,
// change places in the list and the collector moves their nodes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "core/heap/Collector.h"
#include "graphics/canvas/DirtyRects.h"
#include "graphics/canvas/TurtleIndex.h"
#include "tests/graphics/turtles/TurtleSession.h"

namespace kestrawn::graphics {
namespace {

using testing::TurtleSession;

// The turtles a flush stamps for [rect], by walking the list.
std::vector<std::string> ByWalk(TurtleSession& s, const PixelRect& rect) {
  std::vector<std::string> names;
  for (core::Node t = s.L.turtleList; t != core::kNil; t = TurtleAt(s.L, t)->next) {
    const TurtleRecord* r = TurtleAt(s.L, t);
    const PixelRect b{r->bounds.left, r->bounds.top, r->bounds.right, r->bounds.bottom};
    if (r->phase != 0 && r->visible && RectsMeet(rect, b)) names.emplace_back(TurtleName(r));
  }
  return names;
}

std::vector<std::string> ByIndex(TurtleSession& s, const PixelRect& rect) {
  std::vector<std::pair<std::uint32_t, core::Node>> found;
  World(s.L).batch.index.Candidates(s.L, rect, found);
  std::vector<std::string> names;
  for (const auto& [rank, t] : found) {
    const TurtleRecord* r = TurtleAt(s.L, t);
    const PixelRect b{r->bounds.left, r->bounds.top, r->bounds.right, r->bounds.bottom};
    if (r->phase != 0 && r->visible && RectsMeet(rect, b)) names.emplace_back(TurtleName(r));
  }
  return names;
}

TEST(TurtleIndex, FindsWhatAWalkOfTheListFinds) {
  TurtleSession s(300, 200);
  // The index is kept while something composes turtles.
  World(s.L).canvas.printing = true;
  ASSERT_EQ(s.Run("repeat 60 [maketurtle word \"t repcount (list (random 300) - 150 (random 200) - 100 (random 360) \"showturtle)]"), 0);
  std::mt19937 random(7);
  const char* moves[] = {"tell allturtles fd 3 rt 17", "tell \"t5 fd 40", "tell [t7 t9] ht", "tell [t7 t9] st",
                         "reorder [t30 t2 t11]", "maketurtle \"t4 [20 20 showturtle]", "eraseturtle \"t12 maketurtle \"t12 [1 1 showturtle]",
                         "maketurtle \"u [0 0 showturtle]", "tell \"t3 setxy 500 500", "tell \"t3 setxy 140 90",
                         "recycle", "tell allturtles bk 11 lt 40", "tell \"t8 setshape emptyimage"};
  for (int round = 0; round < 120; ++round) {
    const char* line = moves[random() % std::size(moves)];
    if (std::string(line) == "recycle") {
      core::BigClean(s.L);
    } else {
      ASSERT_EQ(s.Run(line), 0) << line;
    }
    for (int q = 0; q < 6; ++q) {
      // Dirty rectangles are always cut to the canvas.
      const int x = int(random() % 300), y = int(random() % 200);
      const PixelRect rect{x, y, std::min(299, x + int(random() % 90)), std::min(199, y + int(random() % 70))};
      ASSERT_EQ(ByIndex(s, rect), ByWalk(s, rect)) << "after " << line << ", round " << round;
    }
  }
}

}  // namespace
}  // namespace kestrawn::graphics
