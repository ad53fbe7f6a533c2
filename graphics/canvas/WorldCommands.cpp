// Commands on the whole turtle world: clearscreen, the graphics reset, redrawing, resizing and savescreen.
#include "graphics/canvas/WorldCommands.h"

#include "graphics/images/BitmapFiles.h"

#include <string>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/files/FileNames.h"
#include "core/values/Checks.h"
#include "core/values/Words.h"
#include "graphics/World.h"
#include "graphics/bmp/Bmp.h"
#include "graphics/images/BitmapFiles.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"

namespace kestrawn::graphics {

using core::Interp;
using core::kNil;
using core::Node;

namespace {

// savescreen's failure: the file error with the name as the user gave it.
constexpr std::uint16_t kErrScreenFile = 768 + 26;

}  // namespace

void ClearScreen(Interp& L) {
  TurtleWorld& W = World(L);
  // The flag is lowered before the new geometry is set, and both steps stand ahead of the batch
  // test, so a pending change is taken up even when an open batch makes the rest of clearscreen
  // return.
  if (W.engine.geometryChanged) {
    // The turtles are refitted below, not by the geometry change.
    W.engine.geometryChanged = false;
    SetGraphWindowGeometry(L);
    WorldTransform(L);
  }
  if (W.batch.open) return;
  BeginTurtleBatch(L);
  W.canvas.ClearCanvas();
  Node t = L.turtleList;
  // A collection moves nodes, so the loop variable is rooted for the whole walk.
  core::Rooted rooted(L, t);
  for (; t != kNil; t = TurtleAt(L, t)->next) {
    TurtleRecord* rec = TurtleAt(L, t);
    rec->x = rec->homeX;
    rec->y = rec->homeY;
    rec->heading = rec->homeHeading;
    RefitTurtle(L, t);
    // The record is looked up again because a pointer taken before RefitTurtle would dangle if a
    // collection moved the node meanwhile.
    rec = TurtleAt(L, t);
    rec->phase = 1;
    // A lifted pen stays up; every other pen state falls back to plain down.
    if (rec->penState != kPenUp) rec->penState = kPenDown;
    DrawTurtleImage(L, t);
  }
  FlushTurtleBatch(L);
}

void ResetGraphics(Interp& L) {
  TurtleWorld& W = World(L);
  if (W.beforeGraphicsReset) W.beforeGraphicsReset(L);
  ApplyGeometryChange(L);
  BeginTurtleBatch(L);
  ClearAllTurtles(L);
  MakeDefaultTurtle(L);
  // The default size comes with its options: centred, without scroll bars.
  SetGraphicsSize(L, DefaultGraphicsSize(L));
  Canvas& canvas = W.canvas;
  // SetGraphicsSize redraws nothing when the size is already the default one. Raising the flag
  // makes ClearScreen set the geometry and the transform in that case too.
  W.engine.geometryChanged = true;
  if (canvas.GetBackground() != kDefaultBackgroundValue) canvas.SetBackground(kDefaultBackgroundValue);
  ClearScreen(L);
  canvas.grabMaskMode = 0;
  L.workspace.options.showTurtle = false;
  L.workspace.options.polygon = false;
  if (W.afterGraphicsReset) W.afterGraphicsReset(L);
}

void RedrawAllTurtles(Interp& L) {
  BeginTurtleBatch(L);
  Node t = L.turtleList;
  core::Rooted rooted(L, t);
  // Three separate passes: all images are erased while the old geometry still holds, then all
  // turtles are refitted to the new one, and only then is any image drawn.
  for (t = L.turtleList; t != kNil; t = TurtleAt(L, t)->next) EraseTurtleImage(L, t);
  SetGraphWindowGeometry(L);
  WorldTransform(L);
  for (t = L.turtleList; t != kNil; t = TurtleAt(L, t)->next) RefitTurtle(L, t);
  for (t = L.turtleList; t != kNil; t = TurtleAt(L, t)->next) DrawTurtleImage(L, t);
  FlushTurtleBatch(L);
}

bool ResizeGraphics(Interp& L, int width, int height) {
  Canvas& canvas = World(L).canvas;
  if (width == canvas.Width() && height == canvas.Height()) return true;
  // The sides are tested first, so ResizeCanvas never sees one below 1. On failure no turtle has
  // been touched.
  if (width < 1 || height < 1 || !canvas.ResizeCanvas(width, height, false)) return false;
  RedrawAllTurtles(L);
  canvas.ClearCanvas();
  return true;
}

void ShowTurtles(Interp& L, bool show, bool all) {
  if (show) {
    ShowAll(L, all);
  } else {
    HideAll(L, all);
  }
}

bool AnyTurtleVisible(Interp& L) {
  for (Node t = L.turtleList; t != kNil; t = TurtleAt(L, t)->next) {
    if (TurtleAt(L, t)->visible) return true;
  }
  return false;
}

void ResetPalette(Interp& L, bool repaint) {
  TurtleWorld& w = World(L);
  w.palette.ResetLogicalPalette();
  w.canvas.PaletteWasReset();
  // Window() is null where the canvas draws on its own bitmap only, as in the console.
  if (repaint && w.palette.PaletteDisplay() && w.canvas.Window()) w.canvas.Window()->InvalidateAndUpdate();
}

void SaveScreenFile(Interp& L, Node name) {
  // CheckName answers true when it refuses the name.
  if (core::CheckName(L, name)) return;
  core::Rooted rooted(L, name);
  // The name is kept as the user wrote it, letter case and length: file
  // names on this system tell cases apart.
  std::string text = core::WordText(L, name);
  TurtleWorld& W = World(L);
  if (!PictureName(L, text, core::CompletePictureOrProjectName)) {
    core::SetError(L, kErrScreenFile, name);
    return;
  }
  Canvas& canvas = W.canvas;
  // The bitmap is taken out of the canvas while it is written, so every path from here must reach
  // SelectCanvasBitmap; do not return in between. Without a bitmap to read, written stays 0 and
  // the file error follows.
  const raster::BitmapHandle bitmap = canvas.TakeCanvasBitmap();
  std::int64_t written = 0;
  if (auto pixels = W.gdi.Get(bitmap)) {
    written = SavePictureFile(L, text, *pixels) ? 1 : 0;
  }
  canvas.SelectCanvasBitmap(bitmap);
  if (written == 0) core::SetError(L, kErrScreenFile, name);
}

}  // namespace kestrawn::graphics
