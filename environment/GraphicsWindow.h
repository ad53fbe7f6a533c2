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

#include <QCursor>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/host/InputDevice.h"
#include "core/startup/TopLevel.h"
#include "environment/GraphicsView.h"
#include "environment/MouseEvents.h"
#include "environment/Ruler.h"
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
  raster::Point ScrollOrigin() const override { return {scrollX_, scrollY_}; }
  void InvalidateAndUpdate() override;
  void Changed(const raster::Rect& rect) override;
  void CanvasSizeChanged() override;
  void CanvasReplaced() override;

  // The device context's bitmap, for tests: the pixels the canvas drew on
  // the window, before they reach the backing image.
  const raster::ColorBitmap* DcBitmap() const { return pixels_.get(); }

  // ---- the mouse ----
  // The recorded mouse events as readkey takes them (in canvas pixels and
  // turtle coordinates).
  std::optional<core::MouseEvent> TakeMouseEvent();
  bool MouseEventPending() const { return events_.Count() > 0; }
  void ClearMouseEvents() { events_.Clear(); }
  const MouseEventBuffer& MouseEvents() const { return events_; }
  // The turtle the last right click or move pick worked on ("" for none).
  const std::string& HitTurtleName() const { return hitName_; }
  // The popup menu's commands: the pen of the turtle under the right click
  // (351) and the move mode (352).
  void PopupCommand(std::uint16_t command) override;
  std::optional<platform::Point> ClickedPoint() const override { return clickPoint_; }
  // Move mode: the next left press picks the turtle under it and drags it.
  void BeginTurtleMove();
  bool InMoveMode() const { return moveMode_; }
  // The box editor a double click on an editable box opens; it answers
  // whether the box's variable was set. Unset, a double click does nothing.
  void SetBoxEditor(std::function<bool(core::Node box)> editor) { boxEditor_ = std::move(editor); }
  // The cursors shown while no button is down and while the left one is;
  // nullopt for the window's default.
  void SetCursors(std::optional<QCursor> up, std::optional<QCursor> down);
  // One cursor of the table of kinds for both: 0 (and any other number)
  // the default, 1..10 the system's, 11..15 the program's own.
  void SetGraphCursor(int kind);
  const std::optional<QCursor>& UpCursor() const { return upCursor_; }
  const std::optional<QCursor>& DownCursor() const { return downCursor_; }
  // After a graphics reset: the default cursor, and no press open.
  void ResetMouse();
  bool DraggingTurtle() const { return dragging_; }

  // ---- the distance picker's ruler ----
  // Lays the ruler along the current turtle's heading ([sign] 0 or less:
  // turned round) and shows it; false when there is no current turtle.
  bool PlaceRulerAtTurtle(int sign);
  void HideRuler();
  bool RulerShown() const override { return rulerShown_; }
  const RulerPlacement& Ruler() const { return ruler_; }
  // The reading under a screen point: nothing when the point is not in the
  // window or not on the ruler.
  std::optional<int> RulerReadingAt(platform::Point screen) const;

  // ---- scrolling ----
  void FitGraphWindow(int availableWidth, int availableHeight, bool center, bool allowScrollBars,
                      int top) override;
  // Scrolls the canvas so that its point (x, y) is at the top-left corner.
  void ScrollTo(int x, int y);
  int ScrollRangeX() const { return rangeX_; }
  int ScrollRangeY() const { return rangeY_; }

 protected:
  platform::LResult OnDestroy(platform::Message& m);
  platform::LResult OnLeftDown(platform::Message& m);
  platform::LResult OnLeftUp(platform::Message& m);
  platform::LResult OnLeftDouble(platform::Message& m);
  platform::LResult OnRightDown(platform::Message& m);
  platform::LResult OnRightUp(platform::Message& m);
  platform::LResult OnMouseMove(platform::Message& m);
  platform::LResult OnTimer(platform::Message& m);
  platform::LResult OnSetCursor(platform::Message& m);
  platform::LResult OnSize(platform::Message& m);
  platform::LResult OnHScroll(platform::Message& m);
  platform::LResult OnVScroll(platform::Message& m);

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

  // The mouse.
  platform::Point CanvasPoint(platform::Point client) const;
  bool Idle() const;
  bool RightClicksOn() const;
  void StartTurtleDrag(platform::Point canvas);
  void DragTurtleTo(bool penUp, platform::Point canvas);
  void EndTurtleDrag(platform::Point canvas);
  void EndBoxGesture();
  void ShowPopupMenu(platform::Point client, bool overTurtle);
  void ShowCursorOf(bool down);
  MouseEventBuffer events_;
  platform::WParam buttonBits_ = 0;
  // The turtle of the gesture, by name: the collector moves nodes, names
  // stay.
  std::string hitName_;
  platform::Point mousePoint_;  // a drag: the turtle's pixel less the mouse
  long double dragStartX_ = 0, dragStartY_ = 0;
  platform::Point dragStart_{-1, -1};
  platform::Point lastPoint_;  // the canvas point of the last mouse message
  std::optional<platform::Point> clickPoint_;  // the canvas point of the last press
  int panStartScrollX_ = 0, panStartScrollY_ = 0;
  bool panning_ = false;
  bool leftDown_ = false;
  bool dragging_ = false;
  bool moveMode_ = false;
  int boxGesture_ = 0;  // 1 thumb drag, 2 arrow repeat
  int repeatTimer_ = 0;
  bool eventActive_ = false;
  std::function<bool(core::Node)> boxEditor_;
  std::optional<QCursor> upCursor_;
  std::optional<QCursor> downCursor_;

  bool rulerShown_ = false;
  RulerPlacement ruler_;

  // Scrolling.
  void UpdateScrollBars();
  // After the canvas was replaced or resized: the ranges again, and the
  // view at the middle of the top.
  void CentreAfterCanvasChange();
  void ScrollBy(platform::ScrollBar bar, platform::WParam w);
  int scrollX_ = 0, scrollY_ = 0;
  int rangeX_ = 0, rangeY_ = 0;
  bool scrollBarsOn_ = false;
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
