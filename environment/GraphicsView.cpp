// The graphics window's place in the main window.
#include "environment/GraphicsView.h"

#include "environment/ScreenLayout.h"

namespace kestrawn::environment {

using namespace platform;

// A child window paints a borrowed canvas on white and moves itself where the layout calculation
// puts it. SetCanvas sets the pointer that painting and the size methods read; without one the
// size comes from the screen metrics.
GraphicsView::GraphicsView(Window* parent, std::string title, Rect rect)
    : TPaletteWindow(parent, std::move(title), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER,
                     rect) {}

WindowClass GraphicsView::GetWindowClass() const {
  WindowClass c;
  c.name = "LogoGraphWindow2";
  c.background = Rgb(255, 255, 255);
  return c;
}

void GraphicsView::SetCanvas(const Surface* canvas) {
  canvas_ = canvas;
  Invalidate();
}

void GraphicsView::RepaintCanvas(const Rect& canvasRect) { Invalidate(canvasRect); }

int GraphicsView::CanvasWidth() const { return canvas_ != nullptr ? canvas_->Width() : GetSystemMetrics(SM_CXSCREEN); }

int GraphicsView::CanvasHeight() const {
  if (canvas_ != nullptr) return canvas_->Height();
  // A screen 1080 high with a menu of 20 and a caption of 23 gives 1037.
  return GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYMENU) - GetSystemMetrics(SM_CYCAPTION);
}

void GraphicsView::Paint(PaintContext& pc) {
  const ColorRef white = Rgb(255, 255, 255);
  // White goes first, so that what lies beyond the canvas keeps no old pixels.
  pc.surface.Fill(pc.rect, white);
  if (canvas_ != nullptr) pc.surface.Blit(pc.rect.left, pc.rect.top, *canvas_, pc.rect);
}

void GraphicsView::FitGraphWindow(int availableWidth, int availableHeight, bool center, bool allowScrollBars,
                                  int top) {
  // The size methods are virtual, so a derived window is fitted to its own canvas.
  GraphicsPlacement p = FitGraphics(availableWidth, availableHeight, CanvasWidth(), CanvasHeight(), center,
                                    allowScrollBars, top, LayoutMetrics::FromSystem());
  Move(p.rect);
}

}  // namespace kestrawn::environment
