// The dirty-rectangle list: merging by least growth, cutting large rectangles, and staying within its room.
#include <gtest/gtest.h>

#include "graphics/canvas/DirtyRects.h"

namespace kestrawn::graphics {
namespace {

// Feeds rectangles to the dirty list and compares the entries, their order and the tile limit it
// ends with. A rectangle is cut to the bounds passed to Add, split if it is too large, then joined
// to an entry or kept as a new one. Edges are inclusive, so this canvas is 640 by 480 pixels. The
// tile limit carries over from one Add to the next until Clear, so the order of calls matters.
const PixelRect kCanvas{0, 0, 639, 479};

std::vector<PixelRect> EntriesOf(const DirtyRectList& list) {
  return {list.Entries().begin(), list.Entries().end()};
}

// Right and bottom are the last pixels inside, hence the minus one: Box(118, 0, 10, 10) covers
// columns 118 to 127.
PixelRect Box(int left, int top, int width, int height) {
  return PixelRect{left, top, left + width - 1, top + height - 1};
}

TEST(RectsMeet, SharedPixelOnEveryEdgeCountsAndEmptyNeverMeets) {
  const PixelRect a{10, 10, 20, 20};
  EXPECT_TRUE(RectsMeet(a, PixelRect{20, 20, 30, 30}));
  EXPECT_TRUE(RectsMeet(a, PixelRect{0, 0, 10, 10}));
  EXPECT_FALSE(RectsMeet(a, PixelRect{21, 10, 30, 20}));
  EXPECT_FALSE(RectsMeet(a, PixelRect{10, 0, 20, 9}));
  EXPECT_FALSE(RectsMeet(a, PixelRect{15, 15, 14, 16}));  // left > right
}

struct MergeCase {
  const char* what;
  std::vector<PixelRect> added;
  std::vector<PixelRect> expected;
  // The limit after the last Add, which shows whether a rectangle raised it.
  unsigned tileLimit;
};

class DirtyRectMerging : public ::testing::TestWithParam<MergeCase> {};

TEST_P(DirtyRectMerging, EndsWithTheExpectedEntries) {
  const MergeCase& c = GetParam();
  DirtyRectList list;
  for (const PixelRect& r : c.added) list.Add(r, kCanvas);
  EXPECT_EQ(EntriesOf(list), c.expected) << c.what;
  EXPECT_EQ(list.TileLimit(), c.tileLimit) << c.what;
}

// Columns 0 to 9 joined with 118 to 127 span 128 pixels and merge; with 119 to 128 they span 129
// and stay apart. In the least growth case, columns 60 to 69 would stretch the first entry to 70
// pixels but the second to 100, so the first takes them. In the case of equal growths both unions
// are 110 wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirtyRectMerging,
    ::testing::Values(
        MergeCase{"images of 10 and 20 pixels ten apart share one entry",
                  {Box(100, 100, 10, 10), Box(120, 100, 20, 20)},
                  {PixelRect{100, 100, 139, 119}},
                  128},
        MergeCase{"the same images 500 pixels apart stay two entries",
                  {Box(10, 100, 10, 10), Box(520, 100, 20, 20)},
                  {Box(10, 100, 10, 10), Box(520, 100, 20, 20)},
                  128},
        MergeCase{"a rectangle inside an entry adds nothing",
                  {Box(50, 50, 40, 40), Box(60, 60, 5, 5)},
                  {Box(50, 50, 40, 40)},
                  128},
        MergeCase{"a union as wide as the tile limit is refused",
                  {Box(0, 0, 10, 10), Box(119, 0, 10, 10)},
                  {Box(0, 0, 10, 10), Box(119, 0, 10, 10)},
                  128},
        MergeCase{"a union one pixel narrower than the limit merges",
                  {Box(0, 0, 10, 10), Box(118, 0, 10, 10)},
                  {PixelRect{0, 0, 127, 9}},
                  128},
        MergeCase{"the entry that grows least wins, not the newest",
                  {Box(0, 0, 10, 10), Box(150, 0, 10, 10), Box(60, 0, 10, 10)},
                  {PixelRect{0, 0, 69, 9}, Box(150, 0, 10, 10)},
                  128},
        MergeCase{"between equal growths the newer entry takes it",
                  {Box(0, 0, 10, 10), Box(200, 0, 10, 10), Box(100, 0, 10, 10)},
                  {Box(0, 0, 10, 10), PixelRect{100, 0, 209, 9}},
                  128},
        MergeCase{"a large rectangle raises the tile limit to its side plus 30",
                  {Box(0, 0, 200, 20)},
                  {Box(0, 0, 200, 20)},
                  230},
        MergeCase{"rectangles are cut to the canvas before anything else",
                  {PixelRect{-20, -20, 5, 5}},
                  {PixelRect{0, 0, 5, 5}},
                  128},
        MergeCase{"a rectangle wholly outside the canvas is dropped",
                  {PixelRect{640, 0, 700, 20}, PixelRect{0, -40, 20, -1}},
                  {},
                  128},
        MergeCase{"an empty rectangle is dropped",
                  {PixelRect{30, 10, 20, 20}, PixelRect{10, 30, 20, 20}},
                  {},
                  128}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return "Case" + std::to_string(info.index); });

TEST(DirtyRectCutting, SixHundredByHundredBecomesPiecesOf255And90) {
  DirtyRectList list;
  list.Add(Box(10, 20, 600, 100), kCanvas);
  // The parentheses keep the commas of the braced list from splitting the macro's arguments.
  // Neighbouring pieces are not joined again: two of 255 would span 510 columns, past the limit of
  // 285.
  EXPECT_EQ(EntriesOf(list), (std::vector<PixelRect>{Box(10, 20, 255, 100), Box(265, 20, 255, 100),
                                                     Box(520, 20, 90, 100)}));
  // The cut leaves the limit as it was before the large rectangle came, then
  // each piece raises it to 285.
  EXPECT_EQ(list.TileLimit(), 285u);
}

TEST(DirtyRectCutting, LargeSquareIsCutRowByRowIntoPiecesThatFitTheScratchBitmap) {
  DirtyRectList list;
  const PixelRect bounds{0, 0, 999, 999};
  list.Add(PixelRect{0, 0, 599, 599}, bounds);
  // 600 splits as 255 + 255 + 90 on both axes, and the order of the pieces is compared too.
  const std::vector<PixelRect> expected{
      PixelRect{0, 0, 254, 254},     PixelRect{255, 0, 509, 254},   PixelRect{510, 0, 599, 254},
      PixelRect{0, 255, 254, 509},   PixelRect{255, 255, 509, 509}, PixelRect{510, 255, 599, 509},
      PixelRect{0, 510, 254, 599},   PixelRect{255, 510, 509, 599}, PixelRect{510, 510, 599, 599}};
  EXPECT_EQ(EntriesOf(list), expected);
  for (const PixelRect& e : list.Entries()) {
    EXPECT_LE(e.Width(), kScratchSide);
    EXPECT_LE(e.Height(), kScratchSide);
  }
}

// Starts stay below 600 and 440 and sides are 25, so no box reaches the canvas edge and the sizes
// checked here come from merging alone.
TEST(DirtyRectCutting, MergedEntriesNeverOutgrowTheScratchBitmap) {
  DirtyRectList list;
  // A walk of turtle-sized rectangles across the canvas.
  for (int i = 0; i < 200; ++i) list.Add(Box((i * 7) % 600, (i * 13) % 440, 25, 25), kCanvas);
  for (const PixelRect& e : list.Entries()) {
    EXPECT_LE(e.Width(), kScratchSide);
    EXPECT_LE(e.Height(), kScratchSide);
  }
}

TEST(DirtyRectList, ClearEmptiesAndResetsTheLimit) {
  DirtyRectList list;
  // A side of 250 raises the limit to 280, so Clear has something to reset.
  list.Add(Box(0, 0, 250, 10), kCanvas);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.TileLimit(), 128u);
}

TEST(DirtyRectList, MoreEntriesThanItsRoomCoverTheWholeBounds) {
  DirtyRectList list;
  const PixelRect bounds{0, 0, 32000, 32000};
  std::size_t added = 0;
  for (int y = 0; y < 32000 && !list.CoversAll(); y += 300) {
    // Boxes 300 apart would need a union of 303 pixels, so none merge and each takes an entry. The
    // counter still steps after the Add that overflows, which is why it ends one above the
    // capacity.
    for (int x = 0; x < 32000 && !list.CoversAll(); x += 300, ++added) list.Add(Box(x, y, 3, 3), bounds);
  }
  EXPECT_TRUE(list.CoversAll());
  EXPECT_EQ(added, DirtyRectList::kCapacity + 1);
  // An overflowing list gives up its entries, so a count of zero means nothing is dirty only while
  // CoversAll is false.
  EXPECT_EQ(list.Count(), 0u);
  list.Add(Box(5, 5, 3, 3), bounds);  // nothing more is kept
  EXPECT_EQ(list.Count(), 0u);
  list.Clear();
  EXPECT_FALSE(list.CoversAll());
}

TEST(ScratchTiles, CoverTheBoundsRowByRowCutAtTheEdges) {
  // 640 is 300 + 300 + 40 and 480 is 300 + 180, so the last column and row of tiles are narrower.
  EXPECT_EQ(ScratchTiles(PixelRect{0, 0, 639, 479}),
            (std::vector<PixelRect>{PixelRect{0, 0, 299, 299}, PixelRect{300, 0, 599, 299},
                                    PixelRect{600, 0, 639, 299}, PixelRect{0, 300, 299, 479},
                                    PixelRect{300, 300, 599, 479}, PixelRect{600, 300, 639, 479}}));
  EXPECT_EQ(ScratchTiles(PixelRect{0, 0, 299, 299}), (std::vector<PixelRect>{PixelRect{0, 0, 299, 299}}));
}

}  // namespace
}  // namespace kestrawn::graphics
