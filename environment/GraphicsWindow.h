// The graphics window with the turtle world behind it: the view that the
// main window lays out, drawn through the surface the canvas draws on.
//
// The canvas draws on a device context over a bitmap of the client size
// (the raster core's own form) and reports what it changed; the window
// copies those pixels into its backing image and shows them. Painting runs
// through the world: the canvas at the scroll origin, then the turtles over
// the invalid part. Until a world is attached the window paints white, as
// the plain view does.
#pragma once

#include <memory>
#include <string>

#include "core/startup/TopLevel.h"
#include "environment/GraphicsView.h"
#include "graphics/World.h"
#include "platform/raster/ColorBitmap.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/GdiObjects.h"

namespace kestrawn::environment {

class TMainWindow;
class WindowHost;

class TGraphWindow : public GraphicsView, public graphics::WindowSurface {
 public:
  TGraphWindow(platform::Window* parent, std::string title, platform::Rect rect);

  static const platform::MessageTable& Table();
  const platform::MessageTable& Messages() const override { return Table(); }
  platform::WindowClass GetWindowClass() const override;
  void Paint(platform::PaintContext& pc) override;

  // The world of [L] draws through this window from now on; DetachWorld
  // ends it (the window then paints white again).
  void AttachWorld(core::Interp& L);
  void DetachWorld();
  core::Interp* Interpreter() const { return L_; }

  // GraphicsView: the size of the world's canvas once one is attached.
  int CanvasWidth() const override;
  int CanvasHeight() const override;
  void ClearScreen() override;

  // graphics::WindowSurface
  raster::DeviceContext& Dc() override;
  // The view is not scrolled yet: the canvas's top-left is at the window's.
  raster::Point ScrollOrigin() const override { return {}; }
  void InvalidateAndUpdate() override;
  void Changed(const raster::Rect& rect) override;
  void CanvasSizeChanged() override;
  void CanvasReplaced() override;

  // The device context's bitmap, for tests: the pixels the canvas drew on
  // the window, before they reach the backing image.
  const raster::ColorBitmap* DcBitmap() const { return pixels_.get(); }

 protected:
  platform::LResult OnDestroy(platform::Message& m);

 private:
  // The device context's bitmap follows the client size; a new one starts
  // from the backing image, which always shows the same pixels outside the
  // part waiting to be painted.
  void FollowClientSize();
  void ShowChanged(const platform::Rect& rect);
  TMainWindow* MainWindow() const;

  core::Interp* L_ = nullptr;
  std::shared_ptr<raster::ColorBitmap> pixels_;
  raster::DeviceContext dc_;
  // While Paint runs, what the world changed outside the painted part.
  bool painting_ = false;
  platform::Rect changedWhilePainting_;
  // The canvas size the main window last laid the window out for.
  int laidOutWidth_ = -1;
  int laidOutHeight_ = -1;
};

// The graphics factory of the main window that makes a TGraphWindow.
std::unique_ptr<GraphicsView> MakeGraphWindow(platform::Window& parent, std::string title, platform::Rect rect);

// The turtle world of the windowed program and its graphics window: while
// it lives the window paints through the world; its end detaches the
// window before the world goes, so the window never reaches a world or an
// interpreter that no longer exists.
class WindowedTurtleWorld {
 public:
  WindowedTurtleWorld(TGraphWindow* window, std::unique_ptr<graphics::TurtleWorld> world);
  ~WindowedTurtleWorld();
  WindowedTurtleWorld(const WindowedTurtleWorld&) = delete;
  WindowedTurtleWorld& operator=(const WindowedTurtleWorld&) = delete;

  graphics::TurtleWorld& World() { return *world_; }

 private:
  TGraphWindow* window_;
  std::unique_ptr<graphics::TurtleWorld> world_;
};

// Installs the turtle world of [L] over the main window's graphics window
// (graphics::InstallTurtleWorld with its surface and default size) and
// fills the main window's steps of a graphics reset. [gdi] and [main] must
// outlive the answer, and the answer must be destroyed before [L]. Null
// when the canvas cannot be made. A graphics window that is a plain view
// gets a world without a window: the drawing is on the canvas only.
std::unique_ptr<WindowedTurtleWorld> InstallWindowedTurtleWorld(core::Interp& L, TMainWindow& main,
                                                                raster::GdiObjects& gdi,
                                                                core::StartupHooks& hooks);

}  // namespace kestrawn::environment
