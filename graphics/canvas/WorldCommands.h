// Commands on the whole turtle world: clearscreen, the graphics reset, redrawing after a geometry change, resizing, showing all turtles and saving the screen.
#pragma once

#include <functional>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// clearscreen: applies a pending geometry change; unless a batch is open,
// clears the canvas and sends every turtle home with phase 1 and a plain pen.
void ClearScreen(core::Interp& L);
// The graphics part of a workspace reset and of draw: one turtle "0", the
// default graphics size, a white background, a clear screen.
void ResetGraphics(core::Interp& L);
// After the canvas size or the geometry changed: every turtle refitted and
// redrawn in one batch.
void RedrawAllTurtles(core::Interp& L);
// Sets the canvas to [width] x [height]; false when it cannot be made.
// Resizing to the current size changes nothing and answers true.
bool ResizeGraphics(core::Interp& L, int width, int height);
// The menu commands: show or hide the active turtles, or all of them.
void ShowTurtles(core::Interp& L, bool show, bool all);
// Whether any turtle is visible.
bool AnyTurtleVisible(core::Interp& L);
// resetpalette and the palette's other resets: the program palette back to
// its standard colours, the canvas's colours matched again, and on a
// palette display with [repaint] the graphics window shown again.
void ResetPalette(core::Interp& L, bool repaint);
// savescreen without a rectangle: writes the canvas as a bitmap file named
// by the Logo word [name] (the name as the user wrote it, completed with the
// screen directory and ".bmp"), or to the clipboard for the clipboard word.
// Failures set the file error 794 with the name.
void SaveScreenFile(core::Interp& L, core::Node name);

}  // namespace kestrawn::graphics
