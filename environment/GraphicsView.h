// The graphics window's place in the main window: a bordered child that
// shows the turtle world's canvas, handed to it as a surface, and fits
// itself into the area that the main window's layout gives it.
//
// The turtle world plugs in by handing over its canvas (SetCanvas) and
// asking for repaints of what it drew (RepaintCanvas), or by deriving its
// own window from this one. Without a canvas the window shows a white one
// of the default size.
#pragma once

#include <optional>
#include <string>

#include "platform/system/Surface.h"
#include "platform/window/WindowBases.h"

namespace kestrawn::environment {

class GraphicsView : public platform::TPaletteWindow {
 public:
  GraphicsView(platform::Window* parent, std::string title, platform::Rect rect);

  platform::WindowClass GetWindowClass() const override;
  void Paint(platform::PaintContext& pc) override;

  // The canvas to show, not owned; nullptr for none. It must stay alive
  // while it is set.
  void SetCanvas(const platform::Surface* canvas);
  const platform::Surface* Canvas() const { return canvas_; }
  // The canvas pixels of [canvasRect] changed.
  virtual void RepaintCanvas(const platform::Rect& canvasRect);

  // The canvas size: the canvas's own, or the default graphics size (the
  // screen less the caption and the menu bar).
  virtual int CanvasWidth() const;
  virtual int CanvasHeight() const;

  // Places the window in an area of [availableWidth] x [availableHeight]
  // that starts [top] pixels below the main window's client top: centred
  // or at (-1, -1), with scroll bars when they are allowed and needed.
  virtual void FitGraphWindow(int availableWidth, int availableHeight, bool center, bool allowScrollBars, int top);

  // The menu's command that clears the graphics screen.
  virtual void ClearScreen() {}
  // The commands of the window's own popup menu, which the main window
  // receives (the plain view has no popup menu).
  virtual void PopupCommand(std::uint16_t command) {}
  // The canvas point of the last mouse press, which the make-turtle
  // command of the popup menu works at (the plain view takes no clicks).
  virtual std::optional<platform::Point> ClickedPoint() const { return std::nullopt; }
  // Whether the ruler is shown over the graphics (the plain view has none).
  virtual bool RulerShown() const { return false; }

 private:
  const platform::Surface* canvas_ = nullptr;
};

}  // namespace kestrawn::environment
