// The program palette: growth, nearest matching, half tones, reset and selection, on both display models.
#include <gtest/gtest.h>

#include "platform/raster/DcPaletteStack.h"
#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::raster {
namespace {

// The palette creates its object through gdi, and gdi works on objects, so the members must keep
// this order. There is no collection, which means a failed creation gets no help here.
struct PaletteFixture {
  GdiObjects objects;
  GuardedGdi gdi{objects, nullptr};
  ProgramPalette palette;
  PaletteFixture(bool paletteDisplay, int size)
      : palette(gdi, paletteDisplay, size, kStandardColors) {}
};

// Even a colour that is in the table, such as 191,0,0 at entry 4, is answered as an RGB reference
// and not as an index. The palette object exists all the same.
TEST(ProgramPalette, OnTrueColourAnswersPaletteRgbAndNeverGrows) {
  PaletteFixture f(kPaletteDisplay, kDevicePaletteSize);
  EXPECT_EQ(f.palette.EntryCount(), 16);
  EXPECT_EQ(f.palette.ColorToPalette(1, 2, 3), PaletteRgb(1, 2, 3));
  EXPECT_EQ(f.palette.ColorRefToPalette(Rgb(191, 0, 0)), PaletteRgb(191, 0, 0));
  EXPECT_EQ(f.palette.EntryCount(), 16);
  ASSERT_NE(f.palette.Object(), nullptr);
  EXPECT_EQ(f.palette.Object()->Entry(4).Color(), Rgb(191, 0, 0));
}

// The 16 standard colours take indices 0 to 15, so the first new colour gets 16. Asking again
// finds it by its value and adds nothing. Since growth replaces the object, a handle kept from
// before must not be used afterwards.
TEST(ProgramPalette, OnA256ColourDisplayAppendsNewColoursOnce) {
  PaletteFixture f(true, 256);
  const PaletteHandle before = f.palette.Handle();
  EXPECT_EQ(f.palette.ColorToPalette(1, 2, 3), PaletteIndex(16));
  EXPECT_EQ(f.palette.EntryCount(), 17);
  // The palette object was made again from the grown table; the old handle is gone.
  EXPECT_EQ(f.objects.Get(before), nullptr);
  EXPECT_EQ(f.palette.Object()->Size(), 17);
  EXPECT_EQ(f.palette.ColorToPalette(1, 2, 3), PaletteIndex(16));
  EXPECT_EQ(f.palette.EntryCount(), 17);
  EXPECT_EQ(f.palette.ColorToPalette(0, 191, 0), PaletteIndex(2));
}

// The standard colours already fill all 16 places, so no request can append.
TEST(ProgramPalette, OnA16ColourDisplayMapsToTheNearestStandardColour) {
  PaletteFixture f(true, 16);
  EXPECT_EQ(f.palette.ColorToPalette(250, 10, 10), PaletteIndex(12));
  EXPECT_EQ(f.palette.ColorToPalette(100, 100, 110), PaletteIndex(8));
  EXPECT_EQ(f.palette.EntryCount(), 16);
}

TEST(ProgramPalette, WithoutGrowthMapsToTheNearestEntry) {
  PaletteFixture f(true, 256);
  f.palette.SetPaletteGrowth(false);
  EXPECT_EQ(f.palette.ColorToPalette(0, 0, 180), PaletteIndex(1));
  EXPECT_EQ(f.palette.EntryCount(), 16);
  // Growth is switched on again to show that a palette not in use is enough by itself to prevent
  // it. The answer then is an RGB reference, not the nearest index.
  f.palette.SetPaletteGrowth(true);
  f.palette.SetPaletteInUse(false);
  EXPECT_EQ(f.palette.ColorToPalette(0, 0, 180), PaletteRgb(0, 0, 180));
  EXPECT_EQ(f.palette.EntryCount(), 16);
}

// Two places are free after the standard colours. The third colour differs from entry 16 by one in
// each channel, so that is its nearest match.
TEST(ProgramPalette, StopsGrowingAtTheDevicePaletteSize) {
  PaletteFixture f(true, 18);
  EXPECT_EQ(f.palette.ColorToPalette(10, 20, 30), PaletteIndex(16));
  EXPECT_EQ(f.palette.ColorToPalette(200, 20, 30), PaletteIndex(17));
  EXPECT_EQ(f.palette.ColorToPalette(11, 21, 29), PaletteIndex(16));  // nearest, no room
  EXPECT_EQ(f.palette.EntryCount(), 18);
}

// Files with 4-bit colour use 128 for the half tones where the standard table has 191, so 128,0,0
// is answered as entry 4. Once the mapping is off, the same colour is new and gets appended.
TEST(ProgramPalette, HalfTonesOfFourBitFilesBecomeStandardColours) {
  PaletteFixture f(true, 256);
  f.palette.SetMapHalfTones(true);
  EXPECT_EQ(f.palette.ColorToPalette(128, 0, 0), PaletteIndex(4));
  EXPECT_EQ(f.palette.ColorToPalette(0, 128, 128), PaletteIndex(3));
  EXPECT_EQ(f.palette.ColorToPalette(128, 128, 128), PaletteIndex(8));  // grey stays grey
  EXPECT_EQ(f.palette.EntryCount(), 16);
  f.palette.SetMapHalfTones(false);
  EXPECT_EQ(f.palette.ColorToPalette(128, 0, 0), PaletteIndex(16));
}

TEST(ProgramPalette, ResetCutsTheTableBackToTheStandardColours) {
  PaletteFixture f(true, 256);
  // The red values run from 0 to 117 in steps of 3, so all 40 colours differ and 16 + 40 gives 56.
  for (int i = 0; i < 40; ++i) f.palette.ColorToPalette(std::uint8_t(i * 3), 7, 9);
  EXPECT_EQ(f.palette.EntryCount(), 56);
  f.palette.ResetLogicalPalette();
  EXPECT_EQ(f.palette.EntryCount(), 16);
  EXPECT_EQ(f.palette.Object()->Size(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(f.palette.Table()[i].Color(), kStandardColors[i]);
}

TEST(ProgramPalette, StartsWithAsManyStandardColoursAsTheDeviceHolds) {
  PaletteFixture f(true, 2);
  EXPECT_EQ(f.palette.EntryCount(), 2);
  EXPECT_EQ(f.palette.ColorToPalette(255, 255, 255), PaletteIndex(1));  // blue is the nearer
}

// A value with 0x01 in its top byte is an index into the program's table, on both display models:
// 0x0E is entry 14, yellow. An index past the end gives black, as 0x20 does with 16 entries and
// 0x11 with 17.
TEST(ProgramPalette, TurnsColourValuesIntoRgb) {
  PaletteFixture trueColour(false, 256);
  EXPECT_EQ(trueColour.palette.ColorValueToRGB(Rgb(9, 8, 7)), Rgb(9, 8, 7));
  EXPECT_EQ(trueColour.palette.ColorValueToRGB(0x0100000E), Rgb(255, 255, 0));
  EXPECT_EQ(trueColour.palette.ColorValueToRGB(0x01000020), kBlack);
  PaletteFixture display(true, 256);
  display.palette.ColorToPalette(1, 2, 3);
  EXPECT_EQ(display.palette.ColorValueToRGB(0x01000010), Rgb(1, 2, 3));
  EXPECT_EQ(display.palette.ColorValueToRGB(0x01000011), kBlack);
}

// A null result has two meanings: nothing was selected, as on true colour, or the context had no
// palette before. Handing it back to RestorePalette must therefore work and leave the context
// without one.
TEST(ProgramPalette, SelectionOnlyActsOnPaletteDisplays) {
  auto bitmap = testing::MakeColor(1, 1);
  DeviceContext dc(bitmap);
  PaletteFixture trueColour(false, 256);
  EXPECT_EQ(trueColour.palette.SelectProgramPalette(dc), nullptr);
  EXPECT_EQ(dc.CurrentPalette(), nullptr);

  PaletteFixture display(true, 256);
  display.palette.ColorToPalette(1, 2, 3);
  auto previous = display.palette.SelectProgramPalette(dc);
  EXPECT_EQ(previous, nullptr);
  EXPECT_EQ(dc.CurrentPalette(), display.palette.Object());
  EXPECT_TRUE(dc.PaletteIsBackground());
  // The index is resolved through the palette now selected in the context, where entry 16 is the
  // colour added above.
  EXPECT_EQ(dc.SetPixel(0, 0, PaletteIndex(16)), Rgb(1, 2, 3));
  display.palette.RestorePalette(dc, previous);
  EXPECT_EQ(dc.CurrentPalette(), nullptr);
}

// RealizePalette answers how many entries changed. SelectAndRealize has already done the work for
// the first palette, so 0 follows; the new one counts all its 25 entries once and then 0 again.
TEST(DeviceContextPalettes, RealisingAgainChangesNothing) {
  auto bitmap = testing::MakeColor(1, 1);
  DeviceContext dc(bitmap);
  auto palette = std::make_shared<Palette>(Palette::Default());
  SelectAndRealize(dc, palette);
  EXPECT_EQ(dc.RealizePalette(), 0);
  auto grown = std::make_shared<Palette>(std::vector<PaletteEntry>(25));
  dc.SelectPalette(grown, false);
  EXPECT_EQ(dc.RealizePalette(), 25);
  EXPECT_EQ(dc.RealizePalette(), 0);
}

}  // namespace
}  // namespace kestrawn::raster

namespace kestrawn::raster {
namespace {

// Pop searches for the latest entry of the given context, not just the top. With a, b, a pushed,
// the first pop takes the third entry and the second reaches beneath b. Pushing null reports
// success but adds no depth, so it needs no pop.
TEST(DcPaletteStack, NestedPushesPopInAnyOrderOfContexts) {
  PaletteFixture f(true, 256);
  DcPaletteStack stack(f.palette);
  MemoryDc a = f.objects.CreateCompatibleDC();
  MemoryDc b = f.objects.CreateCompatibleDC();
  ASSERT_TRUE(stack.Push(a.get()));
  ASSERT_TRUE(stack.Push(b.get()));
  ASSERT_TRUE(stack.Push(a.get()));
  // The most recent entry of a goes first, b's stays.
  EXPECT_TRUE(stack.Pop(a.get()));
  EXPECT_EQ(stack.Depth(), 2u);
  EXPECT_TRUE(stack.Pop(a.get()));
  EXPECT_TRUE(stack.Pop(b.get()));
  EXPECT_FALSE(stack.Pop(b.get()));  // a pop without its push
  EXPECT_TRUE(stack.Push(nullptr));   // a null context is no entry
  EXPECT_EQ(stack.Depth(), 0u);
}

// Entries are counted and not contexts: pushing one context over and over fills the stack. Beyond
// kCapacity, Push answers false.
TEST(DcPaletteStack, RefusesThe101stNestedPush) {
  PaletteFixture f(true, 256);
  DcPaletteStack stack(f.palette);
  MemoryDc dc = f.objects.CreateCompatibleDC();
  for (std::size_t i = 0; i < DcPaletteStack::kCapacity; ++i) ASSERT_TRUE(stack.Push(dc.get()));
  EXPECT_FALSE(stack.Push(dc.get()));
}

}  // namespace
}  // namespace kestrawn::raster
