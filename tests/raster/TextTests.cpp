// Text: the bundled fonts and their metrics, escapement, alignment, backgrounds and the current position.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::raster {
namespace {

using testing::CountPixels;
using testing::InkBounds;
using testing::MakeColor;
using testing::MakeMono;
using testing::Picture;

// Checks fonts by their metrics and by the pixels they leave in a bitmap. The fixture makes fonts
// from its library and draws a string into a new white bitmap; many tests draw the same text in
// two ways and require equal bitmaps, which pins down placement without listing glyph shapes. The
// Qt application has to exist before any font is made, so the suite creates it first. Several
// expected numbers follow from the fixed font's cell of 8 by 15 pixels.
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);

class Text : public ::testing::Test {
 protected:
  // Runs once, before the first fixture object and therefore before its font library is
  // constructed.
  static void SetUpTestSuite() { testing::EnsureGuiApplication(); }

  // A failed creation is recorded as a test failure and yields a default Font, so the test runs on
  // without dereferencing an empty result.
  Font Make(const LogFont& log) {
    auto font = fonts.CreateFont(log);
    EXPECT_TRUE(font);
    return font ? *font : Font();
  }
  // The escapement counts tenths of a degree anticlockwise, so 900 is a quarter turn upward. The
  // orientation gets the same value, so that the letters turn along with their line. A negative
  // height asks for a character height, a positive one for a cell height.
  Font Face(const char* face, int height, int escapement = 0) {
    LogFont log;
    log.faceName = face;
    log.height = height;
    log.escapement = escapement;
    log.orientation = escapement;
    return Make(log);
  }
  // [text] drawn in black on white with the font at (x, y).
  std::shared_ptr<ColorBitmap> Draw(const Font& font, int w, int h, int x, int y,
                                    std::string_view text, unsigned align = kTaTop | kTaLeft) {
    auto bitmap = MakeColor(w, h);
    DeviceContext dc(bitmap);
    dc.SelectFont(font);
    // Without this the text's cell would be painted too; now only the glyphs leave marks, which
    // the callers' ink bounds and pixel counts rely on.
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextAlign(align);
    dc.TextOut(x, y, text);
    // The context ends here, while the caller keeps the bitmap through the shared pointer.
    return bitmap;
  }

  // Googletest builds a new fixture for each test, so no test sees fonts made through another's
  // library.
  FontLibrary fonts;
};

TEST_F(Text, TheStockFontsHaveFixedMetrics) {
  const Font system = fonts.Stock(StockFont::System);
  EXPECT_EQ(system.FaceName(), "System");
  const TextMetrics& s = system.Metrics();
  EXPECT_EQ(s.height, 16);
  EXPECT_EQ(s.ascent, 13);
  EXPECT_EQ(s.descent, 3);
  EXPECT_EQ(s.internalLeading, 2);
  EXPECT_EQ(s.externalLeading, 0);
  EXPECT_EQ(s.aveCharWidth, 8);
  EXPECT_EQ(s.maxCharWidth, 20);
  EXPECT_EQ(s.weight, 700);
  EXPECT_EQ(s.pitchAndFamily, kFamilySwiss | kTmpfTrueType | kTmpfVector | kTmpfFixedPitch);
  EXPECT_EQ(system.TextExtent("Hello"), (Size{40, 16}));
  // The extent is the plain sum of the advances, with nothing added between letters.
  EXPECT_EQ(system.TextExtent("iiii").cx, 4 * system.Advance('i'));

  const Font fixed = fonts.Stock(StockFont::SystemFixed);
  EXPECT_EQ(fixed.FaceName(), "Fixedsys");
  const TextMetrics& f = fixed.Metrics();
  EXPECT_EQ(f.height, 15);
  EXPECT_EQ(f.ascent, 12);
  EXPECT_EQ(f.aveCharWidth, 8);
  EXPECT_EQ(f.maxCharWidth, 8);
  EXPECT_EQ(f.pitchAndFamily & kTmpfFixedPitch, 0);  // set would mean variable pitch
  // The counter is an int because a std::uint8_t would wrap from 0xFF to 0 and the loop would
  // never end.
  for (int ch = 0x20; ch <= 0xFF; ++ch) EXPECT_EQ(fixed.Advance(std::uint8_t(ch)), 8) << ch;
  EXPECT_EQ(fixed.TextExtent("X").cx, 8);
}

TEST_F(Text, TheSameRequestGivesTheSameMetricsAndPixelsEveryTime) {
  // A second library, so that equal results cannot come from both fonts being one object held by
  // the first.
  FontLibrary other;
  for (int escapement : {0, 900}) {
    LogFont log;
    log.faceName = "DejaVu Sans";
    log.height = -PointsToPixels(12);
    log.escapement = escapement;
    const Font a = Make(log), b = *other.CreateFont(log);
    EXPECT_EQ(a.Metrics(), b.Metrics());
    EXPECT_EQ(a.TextExtent("Kestrawn"), b.TextExtent("Kestrawn"));
    // The point (10, 100) suits both directions: flat, the 19 rows end above row 120, and turned
    // upward, the 74 pixels of length end near row 26.
    EXPECT_EQ(*Draw(a, 120, 120, 10, 100, "Kestrawn"), *Draw(b, 120, 120, 10, 100, "Kestrawn"));
    // The escapement turns the text, not its measures.
    EXPECT_EQ(a.TextExtent("Kestrawn"), (Size{74, 19}));
    EXPECT_EQ(a.Metrics().ascent, 15);
    EXPECT_EQ(a.Metrics().descent, 4);
  }
}

// The stems of the fixed font are all one pixel thick, as the grid fitting
// makes them. A stem is a column with a straight run of at least 5 ink
// pixels (a bar: a row with a run of at least 4); side by side, such columns
// (or rows) make one stem as wide as their number. The plain outlines gave
// d, g, i, k, q, E, F and S stems two pixels thick beside the one-pixel
// stems of the other letters.
TEST_F(Text, EveryLetterOfTheFixedFontHasStemsOfOnePixel) {
  const Font font = fonts.Stock(StockFont::SystemFixed);
  const int w = font.Advance('M');
  const int h = font.Metrics().height;
  // The run lengths of 5 and 4 used below are meant for a cell of this size, so the test stops if
  // it differs.
  ASSERT_EQ(w, 8);
  ASSERT_EQ(h, 15);
  // The widths of the stems along one axis: [line] answers whether line i
  // holds a long enough run.
  auto stemWidths = [](int lines, const std::function<bool(int)>& line) {
    std::vector<int> widths;
    int run = 0;
    for (int i = 0; i <= lines; ++i) {
      if (i < lines && line(i)) {
        ++run;
      } else if (run > 0) {
        widths.push_back(run);
        run = 0;
      }
    }
    return widths;
  };
  std::string thick, empty;
  for (const char* letters : {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
    for (const char* p = letters; *p != 0; ++p) {
      auto bitmap = Draw(font, w, h, 0, 0, std::string_view(p, 1));
      auto ink = [&](int x, int y) { return bitmap->Pixel(x, y) == kBlack; };
      // Whether [need] ink pixels follow each other without a gap; a blank pixel sets the count
      // back to zero.
      auto longRun = [](int length, int need, const std::function<bool(int)>& at) {
        int run = 0;
        for (int i = 0; i < length; ++i) {
          run = at(i) ? run + 1 : 0;
          if (run >= need) return true;
        }
        return false;
      };
      // Upright stems are sought column by column down the 15 rows, bars row by row across the 8
      // columns; both go into one list.
      std::vector<int> widths = stemWidths(w, [&](int x) { return longRun(h, 5, [&](int y) { return ink(x, y); }); });
      std::vector<int> heights = stemWidths(h, [&](int y) { return longRun(w, 4, [&](int x) { return ink(x, y); }); });
      widths.insert(widths.end(), heights.begin(), heights.end());
      if (std::any_of(widths.begin(), widths.end(), [](int width) { return width != 1; })) thick += *p;
      // A blank letter has no stems and would pass the check above, so letters with fewer than 6
      // ink pixels are noted separately.
      if (CountPixels(*bitmap, kBlack) < 6) empty += *p;
    }
  }
  // Gathering the letters in a string lets one failure name every offending letter.
  EXPECT_EQ(thick, "") << "letters whose stems are thicker than one pixel";
  EXPECT_EQ(empty, "") << "letters that lost their strokes";
}

TEST_F(Text, AnEscapementOf900TurnsTheTextAQuarterTurnUpward) {
  const Font flat = Face("DejaVu Sans", -20), up = Face("DejaVu Sans", -20, 900);
  const Size extent = flat.TextExtent("Logo");
  const int height = flat.Metrics().height;
  auto a = Draw(flat, 100, 100, 10, 10, "Logo");
  auto b = Draw(up, 100, 100, 10, 90, "Logo");
  // Turned about the reference point: text-space (u, v) lands at (x + v, y - u).
  const Rect inkA = InkBounds(*a), inkB = InkBounds(*b);
  // The turn swaps the axes: the distance from the top of the flat text becomes the distance from
  // the left of the turned text, and the distance from the left is now measured upward from row
  // 90.
  EXPECT_EQ(inkB.left - 10, inkA.top - 10);
  EXPECT_EQ(inkB.right - 10, inkA.bottom - 10);
  EXPECT_EQ(90 - inkB.bottom, inkA.left - 10);
  EXPECT_EQ(90 - inkB.top, inkA.right - 10);
  EXPECT_LE(inkB.right, 10 + height);
  EXPECT_GE(inkB.top, 90 - extent.cx);
  // Pixel for pixel the turned text is the flat text turned, except where an
  // outline passes exactly through a pixel centre and the filler's tie rule
  // falls the other way: a handful of pixels at most.
  int ink = 0, differing = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      const int u = x - 10, v = y - 10;  // a pixel of the flat text
      // The extra 1 is there because pixels have extent: flat column offset 0 covers 0 to 1, which
      // turns into the stretch from 90 up to 89, and that is row 89.
      const int tx = 10 + v, ty = 90 - u - 1;
      ink += a->Pixel(x, y) == kBlack;
      if (tx >= 0 && tx < 100 && ty >= 0 && ty < 100) differing += a->Pixel(x, y) != b->Pixel(tx, ty);
    }
  EXPECT_GT(ink, 100);
  // At most one pixel in fifty may differ. The check before it ensures at least 101 ink pixels, so
  // the whole-number division allows two or more.
  EXPECT_LE(differing, ink / 50);
}

TEST_F(Text, AnEscapementOf2700RunsDownward) {
  const Font down = Face("DejaVu Sans Mono", -16, 2700);
  auto bitmap = Draw(down, 40, 80, 30, 5, "Turtle");
  const Rect ink = InkBounds(*bitmap);
  // Downward text with its top alignment on x = 30 extends to the left of that column, so the ink
  // is tall, starts no higher than row 5 and goes no further right than column 30.
  EXPECT_GT(ink.Height(), ink.Width() * 2);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.right, 31);
}

TEST_F(Text, AnOpaqueBackgroundFillsTheCell) {
  const Font font = fonts.Stock(StockFont::SystemFixed);
  auto bitmap = MakeColor(40, 20, kBlue);
  DeviceContext dc(bitmap);
  dc.SelectFont(font);
  dc.SetTextColor(kRed);
  dc.SetBkColor(kWhite);
  dc.TextOut(3, 2, "Abc");
  // Three cells of 8 by 15 from (3, 2) end at column 27 and row 17. Blue counts as the background
  // here, so white cell pixels are part of the bounds.
  EXPECT_EQ(InkBounds(*bitmap, kBlue), (Rect{3, 2, 27, 17}));
  // White and red together account for the whole cell, so no pixel has a blended colour at the
  // glyph edges.
  EXPECT_EQ(CountPixels(*bitmap, kWhite) + CountPixels(*bitmap, kRed), 24 * 15);
  EXPECT_GT(CountPixels(*bitmap, kRed), 20);

  dc.SetBkMode(BkMode::Transparent);
  bitmap->Fill(kBlue);
  dc.TextOut(3, 2, "Abc");
  EXPECT_EQ(CountPixels(*bitmap, kWhite), 0);
  EXPECT_GT(CountPixels(*bitmap, kRed), 20);
}

TEST_F(Text, BaselineAlignmentPutsTheBaselineOnTheReferencePoint) {
  const Font font = fonts.Stock(StockFont::System);
  // Top alignment at 20 - 13 = 7 and bottom alignment at 20 + 3 = 23 both put the baseline at 20,
  // so all three drawings must agree.
  auto top = Draw(font, 60, 40, 5, 20 - font.Metrics().ascent, "gly");
  auto base = Draw(font, 60, 40, 5, 20, "gly", kTaBaseline | kTaLeft);
  auto bottom = Draw(font, 60, 40, 5, 20 + font.Metrics().descent, "gly", kTaBottom | kTaLeft);
  EXPECT_EQ(*top, *base);
  EXPECT_EQ(*bottom, *base);
  EXPECT_GT(InkBounds(*base).bottom, 20);  // the descenders reach below the baseline
}

TEST_F(Text, HorizontalAlignmentPlacesTheTextAroundThePoint) {
  const Font font = fonts.Stock(StockFont::SystemFixed);
  auto left = Draw(font, 80, 20, 10, 2, "ab");
  // Two cells are 16 wide: text from column 10 has its right end at 26 and its centre at 18.
  auto right = Draw(font, 80, 20, 26, 2, "ab", kTaTop | kTaRight);
  auto centre = Draw(font, 80, 20, 18, 2, "ab", kTaTop | kTaCenter);
  EXPECT_EQ(*left, *right);
  EXPECT_EQ(*left, *centre);
}

TEST_F(Text, UpdateCpStartsAtTheCurrentPositionAndMovesItByTheExtent) {
  const Font font = fonts.Stock(StockFont::System);
  auto once = Draw(font, 80, 20, 3, 2, "Hello");
  auto pieces = MakeColor(80, 20);
  DeviceContext dc(pieces);
  dc.SelectFont(font);
  dc.SetBkMode(BkMode::Transparent);
  // The flag alone still means top and left alignment, as the comparison with [once] shows.
  dc.SetTextAlign(kTaUpdateCp);
  dc.MoveTo(3, 2);
  dc.TextOut(50, 50, "He");  // the coordinates are ignored
  EXPECT_EQ(dc.CurrentPosition(), (Point{3 + font.TextExtent("He").cx, 2}));
  dc.TextOut(0, 0, "llo");
  // 3 plus the 40 pixels of "Hello": the two pieces must advance exactly as far as the whole word.
  EXPECT_EQ(dc.CurrentPosition(), (Point{43, 2}));
  EXPECT_EQ(*pieces, *once);
}

TEST_F(Text, UpdateCpFollowsTheEscapement) {
  // The position used below lies far outside this tiny bitmap, since only its movement matters,
  // not the ink.
  DeviceContext dc(MakeColor(10, 10));
  dc.SetTextAlign(kTaUpdateCp | kTaBaseline);
  dc.SelectFont(Face("DejaVu Sans", -20, 900));
  dc.MoveTo(5, 200);
  dc.TextOut(0, 0, "Go");
  EXPECT_EQ(dc.CurrentPosition(), (Point{5, 200 - dc.GetTextExtent("Go").cx}));
  dc.SelectFont(Face("DejaVu Sans", -20, 2700));
  dc.TextOut(0, 0, "Go");
  // The downward text covers the same length as the upward one did, which brings the position back
  // to where it began.
  EXPECT_EQ(dc.CurrentPosition(), (Point{5, 200}));
  dc.SetTextAlign(kTaUpdateCp | kTaRight);
  dc.SelectFont(Face("DejaVu Sans", -20));
  dc.TextOut(0, 0, "Go");
  // Right-aligned text ends at the current position, so the position moves left, to where the text
  // began.
  EXPECT_EQ(dc.CurrentPosition(), (Point{5 - dc.GetTextExtent("Go").cx, 200}));
}

TEST_F(Text, IgnoresTheMixAndHonoursTheClip) {
  const Font font = fonts.Stock(StockFont::SystemFixed);
  auto plain = Draw(font, 40, 20, 2, 2, "XYZ");
  auto bitmap = MakeColor(40, 20);
  DeviceContext dc(bitmap);
  dc.SelectFont(font);
  dc.SetBkMode(BkMode::Transparent);
  // If text obeyed this mix, black XORed onto white would leave white and no letters would appear.
  dc.SetROP2(Rop2::XorPen);
  // The edge at 18 falls between cells: X takes columns 2 to 9, Y 10 to 17, and Z, starting at 18,
  // is cut off entirely.
  const Region clip = Region::FromRect(0, 0, 18, 20);
  dc.SelectClipRgn(&clip);
  dc.TextOut(2, 2, "XYZ");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      EXPECT_EQ(bitmap->Pixel(x, y), x < 18 ? plain->Pixel(x, y) : kWhite) << x << "," << y;
}

TEST_F(Text, DrawsOnMonochrome) {
  // The mask starts as all ones, and the white background also writes ones, so zeros can come only
  // from the black letter.
  auto mask = MakeMono(30, 16, true);
  DeviceContext dc(mask);
  dc.SelectFont(fonts.Stock(StockFont::SystemFixed));
  dc.SetTextColor(kBlack);
  dc.SetBkColor(kWhite);
  dc.TextOut(0, 0, "M");
  int zeros = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 30; ++x) zeros += !mask->Bit(x, y);
  EXPECT_GT(zeros, 10);
  EXPECT_FALSE(mask->Bit(4, 7));
}

TEST_F(Text, FacesMatchWithoutRegardToCaseAndFallBackByPitchAndFamily) {
  EXPECT_EQ(Face("dejavu SERIF", -12).FaceName(), "DejaVu Serif");
  struct Case {
    std::uint8_t pitchAndFamily;
    const char* face;
  };
  for (const Case& c : {Case{kFixedPitch, "DejaVu Sans Mono"}, Case{kFamilyModern, "DejaVu Sans Mono"},
                        Case{kFamilyRoman, "DejaVu Serif"}, Case{kFamilySwiss, "DejaVu Sans"},
                        Case{0, "DejaVu Sans"}}) {
    LogFont log;
    // No font has this name, so the choice rests on the pitch and family alone. Fixed pitch and
    // the modern family both lead to the monospaced face, and no hint at all to the sans serif
    // one.
    log.faceName = "No Such Face Anywhere";
    log.pitchAndFamily = c.pitchAndFamily;
    EXPECT_EQ(Make(log).FaceName(), c.face) << int(c.pitchAndFamily);
  }
}

TEST_F(Text, HeightsAreCharacterOrCellHeights) {
  const Font em = Face("DejaVu Sans", -30);
  // A negative height excludes the internal leading, so the cell itself is taller than 30 whenever
  // there is leading.
  EXPECT_EQ(em.Metrics().height - em.Metrics().internalLeading, 30);
  const Font cell = Face("DejaVu Sans", 30);
  EXPECT_EQ(cell.Metrics().height, 30);
  EXPECT_EQ(cell.Metrics().ascent + cell.Metrics().descent, 30);
  const Font standard = Face("DejaVu Sans", 0);
  // A height of zero selects a default character height of 16 pixels.
  EXPECT_EQ(standard.Metrics().height - standard.Metrics().internalLeading, 16);
}

TEST_F(Text, BoldAndItalicChangeTheGlyphs) {
  LogFont log;
  log.faceName = "DejaVu Sans";
  log.height = -24;
  const Font regular = Make(log);
  log.weight = kWeightBold;
  const Font bold = Make(log);
  // The request is reused, so the bold weight has to be cleared, or the italic font would be bold
  // as well.
  log.weight = 0;
  log.italic = true;
  const Font italic = Make(log);
  EXPECT_EQ(bold.Metrics().weight, kWeightBold);
  EXPECT_GT(bold.TextExtent("mmm").cx, regular.TextExtent("mmm").cx);
  EXPECT_GT(CountPixels(*Draw(bold, 80, 40, 2, 2, "mmm"), kBlack),
            CountPixels(*Draw(regular, 80, 40, 2, 2, "mmm"), kBlack));
  EXPECT_TRUE(italic.Metrics().italic);
  // The slant changes the pixels but not the advance, so italic and regular text take the same
  // room.
  EXPECT_EQ(italic.TextExtent("l"), regular.TextExtent("l"));
  // The slanted stroke's top lies right of its foot.
  auto slanted = Draw(italic, 40, 40, 10, 5, "l");
  auto upright = Draw(regular, 40, 40, 10, 5, "l");
  // The column of the first black pixel in row y, or -1 if the row has none.
  auto firstInk = [](const ColorBitmap& b, int y) {
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) == kBlack) return x;
    return -1;
  };
  const Rect ink = InkBounds(*slanted), straight = InkBounds(*upright);
  // The bottom of the bounds is exclusive, hence the row above it. The top must start more than
  // two pixels further right, so a mere rounding step does not count as a slant.
  EXPECT_GT(firstInk(*slanted, ink.top), firstInk(*slanted, ink.bottom - 1) + 2);
  EXPECT_EQ(firstInk(*upright, straight.top), firstInk(*upright, straight.bottom - 1));
}

TEST_F(Text, CodePageCharactersHaveTheirGlyphs) {
  const Font font = fonts.Stock(StockFont::System);
  // Bytes above 0x7F follow Windows-1252: 0x80 is the euro sign, 0xE9 an accented e and 0x9C the
  // oe ligature.
  for (std::uint8_t ch : {std::uint8_t(0x80), std::uint8_t(0xE9), std::uint8_t(0x9C)}) {
    EXPECT_GT(font.Advance(ch), 0) << int(ch);
    EXPECT_GT(CountPixels(*Draw(font, 30, 20, 2, 2, std::string(1, char(ch))), kBlack), 5)
        << int(ch);
  }
  EXPECT_EQ(ToQString("\x80 caf\xE9"), QString::fromUtf8("\u20AC caf\u00E9"));
  // U+4E00 has no place in the code page and turns into a question mark, while the other
  // characters survive the way back.
  EXPECT_EQ(FromQString(QString::fromUtf8("\u20AC caf\u00E9 \u4E00")), "\x80 caf\xE9 ?");
}

TEST_F(Text, FamiliesAreEnumeratedAndFound) {
  const auto families = fonts.EnumFontFamilies();
  auto has = [&](const char* name) {
    for (const FontFamily& f : families)
      if (f.name == name) return true;
    return false;
  };
  for (const char* name : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "System", "Fixedsys"})
    EXPECT_TRUE(has(name)) << name;
  // Neighbours are compared without regard to case, so the list must be in that order; equal names
  // next to each other would pass.
  for (std::size_t i = 1; i < families.size(); ++i)
    EXPECT_LE(QString::fromLatin1(families[i - 1].name.c_str())
                  .compare(QString::fromLatin1(families[i].name.c_str()), Qt::CaseInsensitive),
              0);
  EXPECT_TRUE(fonts.HasFamily("dejavu sans mono"));
  EXPECT_TRUE(fonts.HasFamily("SYSTEM"));
  EXPECT_FALSE(fonts.HasFamily("No Such Face Anywhere"));
  EXPECT_FALSE(fonts.HasFamily(""));
}

// At the dialogs' sizes every printable character of the proportional face
// keeps its strokes: a hyphen thinner than a pixel still leaves a row of ink,
// so a negative number in an edit shows its minus sign.
TEST_F(Text, EveryCharacterOfTheDialogFaceAtSmallSizesLeavesInk) {
  for (int points : {8, 9, 10}) {
    LogFont log;
    // Adding half the divisor rounds to the nearest pixel: 8 points are 804 / 72 = 11, 9 points 12
    // and 10 points 13.
    log.height = -((points * 96 + 36) / 72);
    log.pitchAndFamily = kVariablePitch | kFamilySwiss;
    log.faceName = "DejaVu Sans";
    const Font font = Make(log);
    std::string empty;
    for (char c = '!'; c <= '~'; ++c) {
      // Twice the widest advance leaves room for the margin of 2 and for wide glyphs, so none lose
      // their ink at the right edge.
      auto bitmap = Draw(font, 2 * font.Metrics().maxCharWidth, font.Metrics().height, 2, 0, std::string_view(&c, 1));
      if (CountPixels(*bitmap, kBlack) == 0) empty += c;
    }
    EXPECT_EQ(empty, "") << "characters without ink at " << points << " points";
  }
}

TEST_F(Text, PointsBecomePixelsAt96PerInch) {
  EXPECT_EQ(PointsToPixels(12), 16);
  // 10 points are 13.33 pixels and round to 13; negative sizes keep their sign, so the result can
  // serve directly as a character height.
  EXPECT_EQ(PointsToPixels(10), 13);
  EXPECT_EQ(PointsToPixels(9), 12);
  EXPECT_EQ(PointsToPixels(-12), -16);
  EXPECT_EQ(PointsToPixels(0), 0);
}

TEST_F(Text, MemoryContextsStartWithTheSystemFont) {
  GdiObjects objects;
  MemoryDc dc = objects.CreateCompatibleDC();
  EXPECT_EQ(dc->GetTextFace(), "System");
  EXPECT_EQ(dc->GetTextMetrics().height, 16);
  const FontHandle h = objects.CreateFont(FontLibrary::StockLogFont(StockFont::SystemFixed));
  // The handle is looked up and dereferenced next, so the test has to stop here if there is none.
  ASSERT_TRUE(h);
  // This font comes from the description of the stock font and through other objects than the
  // fixture's library, yet it must measure the same.
  EXPECT_EQ(objects.Get(h)->Metrics(), fonts.Stock(StockFont::SystemFixed).Metrics());
}

}  // namespace
}  // namespace kestrawn::raster
