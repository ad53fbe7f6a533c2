// resetpalette on a display that keeps a hardware palette: the program
// palette loses the colours it gained, and the canvas keeps drawing in the
// colours the program asked for.
#include <gtest/gtest.h>

#include "core/workspace/Workspace.h"
#include "platform/raster/Color.h"
#include "tests/graphics/canvas/WorldSession.h"

namespace kestrawn::graphics {
namespace {

using testing::WorldSession;

TEST(PaletteReset, TheTableShrinksAndTheBackgroundKeepsItsColour) {
  WorldSession s(20, 10, false);
  TurtleWorld& w = *s.world;
  w.palette.SetPaletteDisplay(true);
  const raster::ColorRef odd = raster::Rgb(1, 2, 3);
  w.canvas.SetBackground(odd);
  w.palette.ColorToPalette(200, 100, 50);
  ASSERT_EQ(w.palette.EntryCount(), 18);
  EXPECT_EQ(s.Run("resetpalette"), 0);
  // The background's colour came back as the first new entry.
  EXPECT_EQ(w.palette.EntryCount(), 17);
  EXPECT_EQ(s.Run("clean"), 0);
  EXPECT_EQ(w.canvas.GetPixelColor(0, 0), odd);
  EXPECT_EQ(w.canvas.GetPixelColor(19, 9), odd);
}

TEST(PaletteReset, ATrueColourDisplayKeepsItsSixteenColours) {
  WorldSession s(20, 10, false);
  TurtleWorld& w = *s.world;
  w.canvas.SetBackground(raster::Rgb(1, 2, 3));
  EXPECT_EQ(s.Run("resetpalette fd 3"), 0);
  EXPECT_EQ(w.palette.EntryCount(), 16);
  EXPECT_EQ(w.canvas.GetPixelColor(0, 0), raster::Rgb(1, 2, 3));
  EXPECT_EQ(w.canvas.GetPixelColor(w.geometry.originX, w.geometry.originY - 2), raster::PaletteIndex(0));
}

TEST(PaletteReset, AWorkspaceResetResetsThePaletteOfAPaletteDisplay) {
  WorldSession s(20, 10, false);
  TurtleWorld& w = *s.world;
  w.palette.SetPaletteDisplay(true);
  w.palette.ColorToPalette(200, 100, 50);
  ASSERT_EQ(w.palette.EntryCount(), 17);
  core::ResetWorkspace(s.L, true);
  EXPECT_EQ(w.palette.EntryCount(), 16);
}

}  // namespace
}  // namespace kestrawn::graphics
