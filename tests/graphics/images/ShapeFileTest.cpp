// Shape files: fixtures from the test-side writer read by loadimage and the dialog readers, broken files refused, and saveimage read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/text/Texts.h"
#include "graphics/World.h"
#include "graphics/images/ImageState.h"
#include "graphics/images/ShapeFiles.h"
#include "platform/raster/StandardColors.h"
#include "tests/graphics/images/ImageSession.h"

namespace kestrawn::graphics {
namespace {

using testing::Bmp1;
using testing::Bmp24;
using testing::ImageSession;
using testing::Phase;
using testing::Record;
using testing::ShapeFileBytes;

constexpr raster::ColorRef kRed = raster::Rgb(255, 0, 0);
constexpr raster::ColorRef kBlue = raster::Rgb(0, 0, 255);

// Tests that load a picture keep it in the Logo variable p, which TearDown erases before it
// counts. A test that makes another variable erases it itself, as the ones using n and q do;
// bitmaps handed out by a preview must also be gone by then.
class ShapeFiles : public ::testing::Test {
 protected:
  ImageSession s;
  long baseline = 0;
  // The count is taken once the session stands, so objects that the session itself leaves unheld
  // belong to the baseline and only what the test adds can make a difference.
  void SetUp() override { baseline = s.Unheld(); }
  // Every test ends with no drawing object that no node holds.
  void TearDown() override {
    s.Run("ern \"p");
    EXPECT_EQ(s.Unheld(), baseline);
  }
};

TEST_F(ShapeFiles, TheDefaultTurtleWearsTheProgramsOwnShape) {
  core::Node turtle = FindTurtle(s.L, "0");
  ASSERT_NE(turtle, core::kNil);
  core::Node shape = TurtleAt(s.L, turtle)->shape;
  ASSERT_EQ(PictureLength(s.L, shape), 36);
  const core::Node templateShape = core::At<core::TurtleNode>(s.L, s.L.turtleTemplate)->shape;
  // The same node, not an equal copy: the turtle and the template share one shape.
  EXPECT_EQ(templateShape, shape);
  // The 36 phases are 10 degrees apart and indexed from 0, so index i shows heading 10 * i. The
  // hot spot (12, 12) is the middle of pixels 0 to 24 on both axes.
  for (int i = 0; i < 36; ++i) {
    ImageView v = ReadImage(s.L, PictureImage(s.L, shape, i));
    EXPECT_EQ(v.width, 25);
    EXPECT_EQ(v.height, 25);
    EXPECT_EQ(v.hotX, 12);
    EXPECT_EQ(v.hotY, 12);
    ASSERT_TRUE(s.gdi.Get(v.mask));
    // The centre is shell, the corners are transparent and black.
    EXPECT_EQ(s.MaskBit(v, 12, 12), 0);
    EXPECT_EQ(s.MaskBit(v, 0, 0), 1);
    EXPECT_EQ(s.PixelOf(v, 0, 0), raster::kBlack);
  }
  // Phase 1 points north: the head is above the centre, not below it.
  ImageView north = ReadImage(s.L, PictureImage(s.L, shape, 0));
  // A mask bit of 0 is an opaque pixel and 1 a transparent one. Rows count downward, so row 3 lies
  // above the centre and row 24 is the bottom edge.
  EXPECT_EQ(s.MaskBit(north, 12, 3), 0);
  EXPECT_EQ(s.MaskBit(north, 12, 24), 1);
  // Phase 10 (90 degrees) points east.
  ImageView east = ReadImage(s.L, PictureImage(s.L, shape, 9));
  EXPECT_EQ(s.MaskBit(east, 21, 12), 0);
  EXPECT_EQ(s.MaskBit(east, 0, 12), 1);
}

TEST_F(ShapeFiles, ARecordBeginningWithZeroSwitchesTheRestToLongLengths) {
  std::vector<Record> records = {Phase(3, 2, kRed, false, 1, -2), Phase(4, 4, kBlue, true, -128, 127),
                                 Phase(5, 6, kRed, true, 300, -400), Phase(2, 2, kBlue, false, 40000, 2)};
  // The first two hot spots, down to -128 and up to 127, fit a signed byte; 300 and -400 do not.
  // The fourth record sets no flag of its own, because the switch holds for the records after it
  // too.
  records[2].switchToLong = true;
  s.WriteFile("long.lgw", ShapeFileBytes(records));
  ASSERT_EQ(s.Run("make \"p loadimage \"long []"), 0);
  ASSERT_EQ(PictureLength(s.L, s.Value("p")), 4);
  // The fourth hot spot is written as 40000 and comes back as a signed 16-bit number: 40000 -
  // 65536 = -25536.
  struct Want {
    int hotX, hotY, w, h;
  } want[] = {{1, -2, 3, 2}, {-128, 127, 4, 4}, {300, -400, 5, 6}, {std::int16_t(40000), 2, 2, 2}};
  for (int i = 0; i < 4; ++i) {
    ImageView v = s.ImageOf("p", i);
    EXPECT_EQ(v.hotX, want[i].hotX) << i;
    EXPECT_EQ(v.hotY, want[i].hotY) << i;
    EXPECT_EQ(v.width, want[i].w) << i;
    EXPECT_EQ(v.height, want[i].h) << i;
  }
  EXPECT_EQ(s.PixelOf(s.ImageOf("p", 2), 3, 3), kRed);
  EXPECT_EQ(s.MaskBit(s.ImageOf("p", 2), 0, 5), 1);
}

TEST_F(ShapeFiles, ARecordWithoutMaskBytesIsOpaque) {
  s.WriteFile("plain.lgw", ShapeFileBytes({Phase(4, 3, kBlue, false)}));
  ASSERT_EQ(s.Run("make \"p loadimage \"plain []"), 0);
  ImageView v = s.ImageOf("p", 0);
  // An opaque phase has an empty mask handle, not a mask full of zeros, so code that uses a mask
  // must test for it first.
  EXPECT_FALSE(v.mask);
  EXPECT_EQ(s.PixelOf(v, 3, 2), kBlue);
}

TEST_F(ShapeFiles, AMaskStoredAsAColourImageTakesItsWhitePixels) {
  Record r = Phase(3, 1, kRed, false);
  // Only pure white counts as transparent: the neighbours at 250, 250, 250 are nearly white and
  // still have to give mask bit 0.
  r.mask = Bmp24(3, 1, [](int x, int) { return x == 1 ? raster::kWhite : raster::Rgb(250, 250, 250); });
  s.WriteFile("colmask.lgw", ShapeFileBytes({r}));
  ASSERT_EQ(s.Run("make \"p loadimage \"colmask []"), 0);
  ImageView v = s.ImageOf("p", 0);
  EXPECT_EQ(s.MaskBit(v, 0, 0), 0);
  EXPECT_EQ(s.MaskBit(v, 1, 0), 1);
  EXPECT_EQ(s.MaskBit(v, 2, 0), 0);
}

TEST_F(ShapeFiles, ThreeHundredRecordsGiveTwoHundredFiftyPhases) {
  std::vector<Record> records(300, Phase(2, 2, kRed, true));
  // The hot spot tells the records apart after loading: index 249 carries 249 % 100 = 49.
  for (int i = 0; i < 300; ++i) records[std::size_t(i)].hotX = i % 100;
  s.WriteFile("many.lgw", ShapeFileBytes(records));
  ASSERT_EQ(s.Run("make \"p loadimage \"many []"), 0);
  EXPECT_EQ(PictureLength(s.L, s.Value("p")), 250);
  EXPECT_EQ(s.ImageOf("p", 249).hotX, 49);
  // From phase 100 the file still has 201: at most 250 are read.
  ASSERT_EQ(s.Run("make \"p loadimage \"many [100]"), 0);
  // Phases count from 1 and both ends are included: 300 - 100 + 1 = 201. The first one picked is
  // records[99], whose hot spot is 99.
  EXPECT_EQ(PictureLength(s.L, s.Value("p")), 201);
  EXPECT_EQ(s.ImageOf("p", 0).hotX, 99);

  PhaseArray phases(s.gdi);
  ASSERT_TRUE(LoadShapeFileToPhases(s.L, "many", phases, false));
  EXPECT_EQ(phases.Count(), 250);
  // Ranges joined past 250 images are refused.
  EXPECT_EQ(s.Run("make \"p loadimage \"many [[1 200] [1 51]]"), 0x0202);
  ASSERT_EQ(s.Run("make \"p loadimage \"many [[1 200] [1 50]]"), 0);
  EXPECT_EQ(PictureLength(s.L, s.Value("p")), 250);
}

TEST_F(ShapeFiles, PhaseRangesPickPhases) {
  std::vector<Record> records;
  for (int i = 1; i <= 4; ++i) records.push_back(Phase(i, 1, kRed, false, i, 0));
  s.WriteFile("four.lgw", ShapeFileBytes(records));
  // Joins the hot spots without a separator, which stays readable because each is a single digit
  // equal to the phase number in the file.
  auto hots = [&] {
    std::string out;
    core::Node p = s.Value("p");
    for (int i = 0; i < PictureLength(s.L, p); ++i) out += std::to_string(ReadImage(s.L, PictureImage(s.L, p, i)).hotX);
    return out;
  };
  // A range is a first phase and a count, or a list of such pairs. [3 2] takes phases 3 and 4, [2]
  // runs from 2 to the end, a pair with count 0 adds nothing and a third number is ignored. [5 1]
  // is well formed but starts past the fourth phase, so it has an error of its own, apart from the
  // numbers out of range.
  struct Case {
    const char* range;
    std::uint16_t error;
    const char* hots;
  } cases[] = {
      {"[]", 0, "1234"},          {"[3 2]", 0, "34"},        {"[2]", 0, "234"},
      {"[[1 1] [4 1]]", 0, "14"}, {"[[2 0] [3 1]]", 0, "3"}, {"[1 2 99]", 0, "12"},
      {"[5 1]", 0x051A, ""},      {"[0]", 6, ""},            {"[32001]", 6, ""},
      {"[1 251]", 6, ""},         {"[1 -1]", 6, ""},         {"[x]", 6, ""},
      {"\"x", 0x0602, ""},
  };
  for (const Case& c : cases) {
    // p is reset for each case, so the phases compared come from this load and not from the one
    // before.
    s.Run("make \"p emptyimage");
    EXPECT_EQ(s.Run(std::string("make \"p loadimage \"four ") + c.range), c.error) << c.range;
    if (c.error == 0) {
      EXPECT_EQ(hots(), c.hots) << c.range;
    }
  }
  // A count of 0 answers the empty image without opening the file.
  ASSERT_EQ(s.Run("make \"p loadimage \"nosuchfile [2 0]"), 0);
  // The answer is the shared empty image node itself. The next line shows that the same name fails
  // as soon as phases are really wanted.
  EXPECT_EQ(s.Value("p"), TurtleSetOf(s.L).emptyImage);
  EXPECT_EQ(s.Run("make \"p loadimage \"nosuchfile []"), 0x041A);
  // "*" is the file named last.
  ASSERT_EQ(s.Run("make \"p loadimage \"four [4 1]"), 0);
  // Only the file name is remembered, not the range: phase 4 was read last, yet this gives phase
  // 2.
  ASSERT_EQ(s.Run("make \"p loadimage \"* [2 1]"), 0);
  EXPECT_EQ(hots(), "2");
}

TEST_F(ShapeFiles, BrokenRecordsAreRefusedWithTheFileError) {
  // Writes one broken file and tries both readers on it. loadimage refuses the file as a whole,
  // while LoadShapeFileToPhases returns false but keeps the phases read before the fault, so its
  // caller has to look at the result and not just at the count.
  auto broken = [&](const char* what, std::vector<std::uint8_t> bytes) {
    s.WriteFile("bad.lgw", bytes);
    EXPECT_EQ(s.Run("make \"p loadimage \"bad []"), 0x041A) << what;
    // The error names the file with its extension, although the command gave only "bad".
    EXPECT_EQ(core::WordText(s.L, s.L.errors.datum), "bad.lgw") << what;
    PhaseArray phases(s.gdi);
    EXPECT_FALSE(LoadShapeFileToPhases(s.L, "bad", phases, false)) << what;
    EXPECT_EQ(phases.Count(), 1) << what << ": the good first record stays";
  };
  const Record good = Phase(3, 3, kRed, true);
  // r is built anew before each case, so that every file has a single fault.
  Record r = Phase(3, 3, kBlue, true);
  // lengthDelta changes the length stored for the record while its bytes stay as they are.
  r.lengthDelta = -40;  // shorter than its image
  broken("length shorter than the image", ShapeFileBytes({good, r}));
  r = Phase(3, 3, kBlue, true);
  // Taking off the image and the mask leaves just the header's length, and 4 more makes it too
  // short even for that.
  r.lengthDelta = -int(r.image.size() + r.mask.size()) - 4;  // shorter than its header
  broken("length shorter than the header", ShapeFileBytes({good, r}));
  r = Phase(3, 3, kBlue, true);
  r.lengthDelta = 5000;  // past the end of the file
  broken("length past the file", ShapeFileBytes({good, r}));
  r = Phase(3, 3, kBlue, true);
  r.imageLength = 0x7FFF;  // the image claims more than the record
  broken("image longer than the record", ShapeFileBytes({good, r}));
  r = Phase(3, 3, kBlue, false);
  // The mask is 4 x 3 against an image of 3 x 3; the two must agree in size.
  r.mask = Bmp1(4, 3, [](int, int) { return false; });
  broken("a mask of another size", ShapeFileBytes({good, r}));
  r = Phase(3, 3, kBlue, false);
  r.image[0] = 'X';
  broken("no bitmap in the record", ShapeFileBytes({good, r}));
  // The file holds one whole record but its count says 2, so reading fails where the second should
  // begin.
  broken("fewer records than counted", ShapeFileBytes({good}, {}, 2));
  // A single record that claims 60000 bytes in a small file.
  r = Phase(3, 3, kBlue, true);
  r.lengthDelta = 60000;
  s.WriteFile("bad.lgw", ShapeFileBytes({r}));
  EXPECT_EQ(s.Run("make \"p loadimage \"bad []"), 0x041A);
}

TEST_F(ShapeFiles, AHeaderLargerThanTheBitmapIsCutToIt) {
  Record r = Phase(3, 2, kRed, true);
  // Each axis takes the smaller of header and bitmap: width 200 against 3 gives 3, height 1
  // against 2 gives 1.
  r.width = 200;
  r.height = 1;
  s.WriteFile("big.lgw", ShapeFileBytes({r}));
  ASSERT_EQ(s.Run("make \"p loadimage \"big []"), 0);
  ImageView v = s.ImageOf("p", 0);
  EXPECT_EQ(v.width, 3);
  EXPECT_EQ(v.height, 1);
}

TEST_F(ShapeFiles, TheTitleIsReadWithinTheBytesThatFollowTheLastRecord) {
  // The trailer is a length byte followed by the characters. The title takes the least of that
  // length, the bytes present and the room for 7 characters: a claim of 255 with three bytes
  // behind it gives "abc", and nine digits are cut to seven.
  struct Case {
    std::vector<std::uint8_t> trailer;
    std::string title;
  } cases[] = {
      {{5, 'b', 'a', 'l', 'l', 's'}, "balls"},
      {{}, ""},
      // The length byte claims more than follows, and more than fits.
      {{255, 'a', 'b', 'c'}, "abc"},
      {{9, '1', '2', '3', '4', '5', '6', '7', '8', '9'}, "1234567"},
  };
  for (const Case& c : cases) {
    // With two records, the title is found only if the reader also gets past the second one, which
    // the preview does not show.
    s.WriteFile("titled.lgw", ShapeFileBytes({Phase(2, 2, kRed, true), Phase(3, 1, kBlue, false)}, c.trailer));
    ShapePreview preview;
    ASSERT_TRUE(PeekShapeFile(s.L, "titled", preview, true));
    EXPECT_EQ(preview.count, 2);
    EXPECT_EQ(preview.first.width, 2);
    const auto& t = World(s.L).images.shapeFile.title;
    EXPECT_EQ(std::string(t.begin() + 1, t.begin() + 1 + t[0]), c.title);
    // The bytes behind the title must be zero. The second case, with no trailer, follows "balls"
    // in the same session, so leftovers of the earlier title would show here.
    EXPECT_TRUE(std::all_of(t.begin() + 1 + t[0], t.end(), [](std::uint8_t b) { return b == 0; }));
    // A preview read from a file hands its bitmaps to the caller, who must delete them; otherwise
    // the count in TearDown would be off.
    s.gdi.Delete(preview.first.bitmap);
    s.gdi.Delete(preview.first.mask);
  }
}

TEST_F(ShapeFiles, PhasesAsCursorPlanes) {
  // A 64 x 64 phase: white left half, black right half, masked bottom rows.
  Record r;
  r.width = r.height = 64;
  r.image = Bmp24(64, 64, [](int x, int y) { return y >= 60 ? raster::kBlack : x < 32 ? raster::kWhite : raster::kBlack; });
  r.mask = Bmp1(64, 64, [](int, int y) { return y >= 60; });
  s.WriteFile("cur.lgw", ShapeFileBytes({r}));
  PhaseArray phases(s.gdi);
  // With true as the last argument the phases become cursor planes: mask holds the AND plane and
  // cursorXor the XOR plane, both scaled from 64 x 64 to 32 x 32.
  ASSERT_TRUE(LoadShapeFileToPhases(s.L, "cur", phases, true));
  ASSERT_EQ(phases.Count(), 1);
  auto andPlane = s.gdi.Get(phases.entries[0].mask);
  auto xorPlane = s.gdi.Get(phases.entries[0].cursorXor);
  ASSERT_TRUE(andPlane && xorPlane);
  EXPECT_EQ(andPlane->Width(), 32);
  // White shows white (AND 0, XOR 1), black black (0, 0), masked is
  // transparent (1, 0).
  EXPECT_EQ(andPlane->Bit(3, 3), false);
  EXPECT_EQ(xorPlane->Bit(3, 3), true);
  EXPECT_EQ(andPlane->Bit(20, 3), false);
  EXPECT_EQ(xorPlane->Bit(20, 3), false);
  // The masked rows 60 to 63 shrink to rows 30 and 31, so row 31 is transparent, whereas row 3
  // comes from the unmasked part near row 6.
  EXPECT_EQ(andPlane->Bit(3, 31), true);
  EXPECT_EQ(xorPlane->Bit(3, 31), false);
}

TEST_F(ShapeFiles, APictureVariableLendsItsPhasesWithoutGivingThemAway) {
  s.WriteFile("two.lgw", ShapeFileBytes({Phase(2, 3, kRed, true, 1, 1), Phase(4, 1, kBlue, false)}));
  ASSERT_EQ(s.Run("make \"p loadimage \"two []"), 0);
  {
    // The array lives in its own block so that it is destroyed before the picture's bitmap is
    // looked up again below.
    PhaseArray phases(s.gdi);
    ASSERT_TRUE(PhasesFromVariable(s.L, "p", phases, false));
    ASSERT_EQ(phases.Count(), 2);
    // The same handle as in the picture: the phases are borrowed, not copied.
    EXPECT_EQ(phases.entries[0].bitmap, s.ImageOf("p", 0).bitmap);
    EXPECT_EQ(phases.entries[1].width, 4);
  }
  // The array did not delete the picture's bitmaps.
  EXPECT_TRUE(s.gdi.Get(s.ImageOf("p", 0).bitmap));
  ShapePreview preview;
  // This preview is borrowed as well, so unlike one from PeekShapeFile its bitmaps must not be
  // deleted here.
  ASSERT_TRUE(PeekShapeVariable(s.L, "p", preview));
  EXPECT_EQ(preview.count, 2);
  EXPECT_EQ(preview.first.height, 3);
  PhaseArray none(s.gdi);
  EXPECT_FALSE(PhasesFromVariable(s.L, "nothing", none, false));
  ASSERT_EQ(s.Run("make \"n 5"), 0);
  EXPECT_FALSE(PeekShapeVariable(s.L, "n", preview));
  s.Run("ern \"n");
}

// The parameter is the colour depth in bits at which saveimage may write.
class SaveImage : public ShapeFiles, public ::testing::WithParamInterface<int> {};

TEST_P(SaveImage, WhatIsSavedReadsBackTheSame) {
  const int bits = GetParam();
  s.L.workspace.options.maxImageColorBits = std::uint8_t(bits);
  // Colours the depth holds: black and white at 1 bit, the standard colours
  // at 4, a few hundred at 8 (up to 240 besides the standard ones), any at 24.
  auto colour = [bits](int x, int y) -> raster::ColorRef {
    if (bits == 1) return (x + y) % 2 ? raster::kWhite : raster::kBlack;
    if (bits == 4) return raster::StandardColor(x + y);
    // x stays below 14 and y below 9, so there are at most 14 * 9 = 126 colours and no product
    // overflows a byte.
    if (bits == 8) return raster::Rgb(std::uint8_t(x * 10), std::uint8_t(y * 10), 7);
    return raster::Rgb(std::uint8_t(x * 37 + y), std::uint8_t(y * 91), std::uint8_t(x ^ y));
  };
  std::vector<Record> records;
  for (int n = 0; n < 3; ++n) {
    Record r;
    r.width = 12 + n;
    r.height = 9;
    r.hotX = n == 1 ? 200 : -n;  // the second record needs long lengths
    r.hotY = 5;
    r.image = Bmp24(r.width, 9, colour);
    // The third record has no mask, to check that an opaque phase is still opaque after saving.
    if (n != 2) r.mask = Bmp1(r.width, 9, [](int x, int y) { return x == y; });
    records.push_back(r);
  }
  records[1].switchToLong = true;
  s.WriteFile("src.lgw", ShapeFileBytes(records));
  // One phase is saved with short lengths only; from two on, the hot spot of 200 makes the writer
  // need long ones as well.
  for (int phases = 1; phases <= 3; ++phases) {
    ASSERT_EQ(s.Run("make \"p loadimage \"src [1 " + std::to_string(phases) + "]"), 0);
    ASSERT_EQ(s.Run("saveimage \"copy :p"), 0);
    ASSERT_EQ(s.Run("make \"q loadimage \"copy []"), 0) << bits;
    core::Node p = s.Value("p"), q = s.Value("q");
    ASSERT_EQ(PictureLength(s.L, q), phases);
    for (int i = 0; i < phases; ++i) {
      ImageView a = ReadImage(s.L, PictureImage(s.L, p, i)), b = ReadImage(s.L, PictureImage(s.L, q, i));
      EXPECT_EQ(b.hotX, a.hotX);
      EXPECT_EQ(b.hotY, a.hotY);
      EXPECT_EQ(b.width, a.width);
      EXPECT_EQ(b.height, a.height);
      // Compares the bitmaps themselves, not the handles, which differ because q was loaded
      // separately.
      EXPECT_EQ(*s.gdi.Get(b.bitmap), *s.gdi.Get(a.bitmap)) << bits << " bits, phase " << i;
      EXPECT_EQ(bool(b.mask), bool(a.mask));
      if (a.mask) EXPECT_EQ(*s.gdi.Get(b.mask), *s.gdi.Get(a.mask));
    }
  }
  // TearDown erases only p; the bitmaps of q would otherwise stay held by its node.
  s.Run("ern \"q");
}

INSTANTIATE_TEST_SUITE_P(Depths, SaveImage, ::testing::Values(1, 4, 8, 24));

TEST_F(ShapeFiles, SaveimageRefusesWhatItCannotWrite) {
  s.WriteFile("one.lgw", ShapeFileBytes({Phase(2, 2, kRed, true)}));
  ASSERT_EQ(s.Run("make \"p loadimage \"one []"), 0);
  const std::string dir = s.L.files.imagePath;
  s.L.files.imagePath = dir + "/missing";
  EXPECT_EQ(s.Run("saveimage \"x :p"), 0x011A);
  EXPECT_EQ(core::WordText(s.L, s.L.errors.datum), "x.lgw");
  // The path is put back first, so that the next two refusals come from the inputs and not from
  // the missing directory.
  s.L.files.imagePath = dir;
  EXPECT_EQ(s.Run("saveimage \"x \"word"), 0x0702);
  EXPECT_EQ(s.Run("saveimage [x] :p"), 0x0802);
  // Two pictures are written as one.
  ASSERT_EQ(s.Run("(saveimage \"two :p :p)"), 0);
  ASSERT_EQ(s.Run("make \"p loadimage \"two []"), 0);
  EXPECT_EQ(PictureLength(s.L, s.Value("p")), 2);
}

// The names of the temporary files of shape data now in the temporary
// directory.
int ShapeTempFiles() {
  int n = 0;
  // An unset or empty TMPDIR falls back to /tmp. Other programs may use the same directory, so the
  // test compares with a count taken beforehand instead of expecting zero.
  const char* dir = std::getenv("TMPDIR");
  for (const auto& e : std::filesystem::directory_iterator(dir && *dir ? dir : "/tmp"))
    if (e.path().filename().string().rfind("LGW", 0) == 0) ++n;
  return n;
}

TEST_F(ShapeFiles, TheClipboardIsReadThroughATemporaryFileThatIsGoneAfterwards) {
  // The word that stands for the clipboard comes from the program's text table, so the test
  // fetches it rather than spelling it out. Were it empty, the commands below would name no source
  // at all.
  const std::string keyword = core::FetchText(s.L, 530);
  ASSERT_FALSE(keyword.empty());
  const int before = ShapeTempFiles();
  s.host.clipboardOn = true;
  auto bytes = [](const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); };
  s.host.clipboard.data["lgw"] = bytes(ShapeFileBytes({Phase(2, 2, kRed, true), Phase(3, 3, kBlue, false)}));
  ASSERT_EQ(s.Run("make \"p loadimage \"" + keyword + " []"), 0);
  EXPECT_EQ(PictureLength(s.L, s.Value("p")), 2);
  EXPECT_EQ(ShapeTempFiles(), before);
  // "*" reads the clipboard again, not the copy that is gone.
  s.host.clipboard.data["lgw"] = bytes(ShapeFileBytes({Phase(5, 1, kBlue, false)}));
  // The new data is one phase of width 5, so a result of two phases would mean that the earlier
  // contents were used.
  ASSERT_EQ(s.Run("make \"p loadimage \"* []"), 0);
  ASSERT_EQ(PictureLength(s.L, s.Value("p")), 1);
  EXPECT_EQ(s.ImageOf("p", 0).width, 5);
  // Broken data and no data: the file error, and still no file left.
  s.host.clipboard.data["lgw"] = "xyz";
  EXPECT_EQ(s.Run("make \"p loadimage \"* []"), 0x041A);
  s.host.clipboard.data.clear();
  EXPECT_EQ(s.Run("make \"p loadimage \"" + keyword + " []"), 0x041A);
  // Checked after both failures, because a reader that stops at an error still has to remove its
  // temporary file.
  EXPECT_EQ(ShapeTempFiles(), before);
}

}  // namespace
}  // namespace kestrawn::graphics
