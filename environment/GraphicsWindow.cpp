// The graphics window with the turtle world behind it.
#include "environment/GraphicsWindow.h"

#include "environment/dialogs/TurtleDialogs.h"
#include "environment/editor/BoxEditWindow.h"

#include "core/Interp.h"
#include "environment/BackingBitmap.h"
#include "environment/MainWindow.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/canvas/WorldCommands.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/system/Clipboard.h"

namespace kestrawn::environment {

using namespace platform;

namespace {

// Shows a turtle world in a window by way of a bitmap: the canvas draws on pixels_ through dc_,
// and changed parts are copied to the window's backing surface and presented. AttachWorld ties the
// window to an interpreter; DetachWorld and OnDestroy take it off the canvas again. Paint
// recomposes the exposed part and holds back changes reported meanwhile until its end.
// InstallWindowedTurtleWorld makes the world, connects its callbacks to the main and graphics
// windows, and returns the object that owns it.
constexpr ColorRef kWhite = Rgb(255, 255, 255);

}  // namespace

TGraphWindow::TGraphWindow(Window* parent, std::string title, Rect rect)
    : GraphicsView(parent, std::move(title), rect) {
  // The bars show only while their range is not empty.
  SetStyle(Style() | WS_HSCROLL | WS_VSCROLL);
}

// Built at the first call and then shared by the windows of this class. A new message handler has
// to be listed here; the base class's table is handed in for the rest.
const MessageTable& TGraphWindow::Table() {
  static const MessageTable table = MessageTable::Of<TGraphWindow>(&GraphicsView::Table(),
                                                                   {{WM_DESTROY, &TGraphWindow::OnDestroy},
                                                                    {WM_LBUTTONDOWN, &TGraphWindow::OnLeftDown},
                                                                    {WM_LBUTTONUP, &TGraphWindow::OnLeftUp},
                                                                    {WM_LBUTTONDBLCLK, &TGraphWindow::OnLeftDouble},
                                                                    {WM_RBUTTONDOWN, &TGraphWindow::OnRightDown},
                                                                    {WM_RBUTTONUP, &TGraphWindow::OnRightUp},
                                                                    {WM_MOUSEMOVE, &TGraphWindow::OnMouseMove},
                                                                    {WM_TIMER, &TGraphWindow::OnTimer},
                                                                    {WM_SETCURSOR, &TGraphWindow::OnSetCursor},
                                                                    {WM_SIZE, &TGraphWindow::OnSize},
                                                                    {WM_HSCROLL, &TGraphWindow::OnHScroll},
                                                                    {WM_VSCROLL, &TGraphWindow::OnVScroll}});
  return table;
}

void TGraphWindow::SetCursors(std::optional<QCursor> up, std::optional<QCursor> down) {
  upCursor_ = std::move(up);
  downCursor_ = std::move(down);
  // Shown at once when the pointer is over the window.
  if (IsCreated() && ClientRect().Contains(ScreenToClient(GetCursorPos())))
    ShowCursorOf((buttonBits_ & MK_LBUTTON) != 0);
}

WindowClass TGraphWindow::GetWindowClass() const {
  WindowClass c = GraphicsView::GetWindowClass();
  // Without this the window class gets no double-click messages, and OnLeftDouble would not run.
  c.doubleClicks = true;
  return c;
}

void TGraphWindow::AttachWorld(core::Interp& L) {
  L_ = &L;
  Invalidate(std::nullopt, false);
}

void TGraphWindow::DetachWorld() {
  // The canvas is released only if it still points to this window, since another may have taken it
  // over. L_ is cleared afterwards because finding the world needs it.
  if (L_ != nullptr) {
    if (graphics::TurtleWorld* world = graphics::FindWorld(*L_); world && world->canvas.Window() == this)
      world->canvas.AttachWindow(nullptr);
  }
  L_ = nullptr;
  Invalidate();
}

int TGraphWindow::CanvasWidth() const {
  if (L_ != nullptr) {
    if (graphics::TurtleWorld* world = graphics::FindWorld(*L_)) return world->canvas.Width();
  }
  return GraphicsView::CanvasWidth();
}

int TGraphWindow::CanvasHeight() const {
  if (L_ != nullptr) {
    if (graphics::TurtleWorld* world = graphics::FindWorld(*L_)) return world->canvas.Height();
  }
  return GraphicsView::CanvasHeight();
}

void TGraphWindow::ClearScreen() {
  if (L_ != nullptr && graphics::FindWorld(*L_) != nullptr) graphics::ClearScreen(*L_);
}

// ---- the surface ----

void TGraphWindow::FollowClientSize() {
  const Rect client = ClientRect();
  if (pixels_ && pixels_->Width() == client.Width() && pixels_->Height() == client.Height()) return;
  // A client area too large for a bitmap leaves the old one: the canvas then
  // draws on part of the window only, which the next paint puts right.
  std::optional<raster::ColorBitmap> bitmap = raster::ColorBitmap::Create(client.Width(), client.Height(), kWhite);
  if (!bitmap) {
    // An empty bitmap stands in when the very first one cannot be made, so that pixels_ is not
    // null after this method.
    if (!pixels_) pixels_ = std::make_shared<raster::ColorBitmap>();
  } else {
    pixels_ = std::make_shared<raster::ColorBitmap>(std::move(*bitmap));
    // The new bitmap starts with what the window shows; left white, it would wipe out parts that
    // are later copied back.
    CopySurfaceToBitmap(Backing(), client, *pixels_);
  }
  dc_.SelectBitmap(pixels_);
}

// Drawing has to fetch the context here, since a resize or ScrollTo may have made the old bitmap
// out of date.
raster::DeviceContext& TGraphWindow::Dc() {
  FollowClientSize();
  return dc_;
}

void TGraphWindow::ShowChanged(const Rect& rect) {
  const Rect r = rect.Intersect(ClientRect());
  if (r.IsEmpty() || !pixels_) return;
  CopyBitmapToSurface(*pixels_, r, Backing());
  Present(r);
}

void TGraphWindow::Changed(const raster::Rect& rect) {
  const Rect r = ToPlatformRect(rect);
  if (painting_) {
    // Changes are gathered in one enclosing rectangle: (0, 0, 10, 10) and (50, 50, 60, 60) give
    // (0, 0, 60, 60). Paint shows it once its own copy is done.
    changedWhilePainting_ = changedWhilePainting_.IsEmpty() ? r : changedWhilePainting_.Union(r);
    return;
  }
  ShowChanged(r);
}

void TGraphWindow::InvalidateAndUpdate() {
  Invalidate(std::nullopt, false);
  // An update asked for while painting would start a second paint inside the first.
  if (!painting_) Update();
}

TMainWindow* TGraphWindow::MainWindow() const { return dynamic_cast<TMainWindow*>(Parent()); }

void TGraphWindow::CanvasSizeChanged() {
  // Every clear reports the size; only a new one moves the window.
  const int width = CanvasWidth(), height = CanvasHeight();
  if (width == laidOutWidth_ && height == laidOutHeight_) return;
  // The first report is the canvas the window started with, not a change.
  const bool resized = laidOutWidth_ >= 0;
  // Stored before the layout runs, so that a report of the same size made during it returns at
  // once.
  laidOutWidth_ = width;
  laidOutHeight_ = height;
  if (TMainWindow* main = MainWindow(); main != nullptr && main->IsCreated()) main->ApplyScreenLayout();
  if (resized) CentreAfterCanvasChange();
}

void TGraphWindow::CanvasReplaced() {
  // Unlike CanvasSizeChanged, this lays out and centres the window even when the new canvas has
  // the old size.
  laidOutWidth_ = CanvasWidth();
  laidOutHeight_ = CanvasHeight();
  if (TMainWindow* main = MainWindow(); main != nullptr && main->IsCreated()) main->ApplyScreenLayout();
  CentreAfterCanvasChange();
}

void TGraphWindow::CentreAfterCanvasChange() {
  if (!IsCreated()) return;
  Message size{WM_SIZE, 0, 0};
  // The ranges must be fresh before they are halved. A canvas 1000 wide in a client area of 600
  // has the range 400 and scrolls to 200; vertically the view starts at the top.
  OnSize(size);
  ScrollTo(rangeX_ / 2, 0);
}

// ---- painting ----

void TGraphWindow::Paint(PaintContext& pc) {
  // A canvas that is attached to another window, or to none, is not painted here; the plain view
  // takes over.
  if (L_ == nullptr || graphics::FindWorld(*L_) == nullptr || graphics::FindWorld(*L_)->canvas.Window() != this) {
    GraphicsView::Paint(pc);
    return;
  }
  FollowClientSize();
  // What lies beyond the canvas shows white.
  FillBitmap(*pixels_, pc.rect, raster::kWhite);
  // While this is set, Changed only collects rectangles, so drawing does not reach the window
  // before the picture is complete.
  painting_ = true;
  changedWhilePainting_ = {};
  graphics::PaintGraphicsWindow(*L_, ToRasterRect(pc.rect));
  painting_ = false;
  // The ruler lies over everything, on the window only.
  if (rulerShown_) {
    raster::DeviceContext dc(pixels_);
    DrawRuler(dc, ruler_, ScrollOrigin(), graphics::FindWorld(*L_)->gdi.Fonts());
    ShowChanged(ClientRect());
  }
  CopyBitmapToSurface(*pixels_, pc.rect, pc.surface);
  // Turtles recomposed over the painted part may reach beyond it.
  if (!changedWhilePainting_.IsEmpty()) ShowChanged(changedWhilePainting_);
}

LResult TGraphWindow::OnDestroy(Message&) {
  // Drawing after the window has gone stays on the canvas.
  if (L_ != nullptr) {
    if (graphics::TurtleWorld* world = graphics::FindWorld(*L_); world && world->canvas.Window() == this) {
      // This also makes ScrollTo refuse from now on. L_ stays set, so a later DetachWorld finds a
      // canvas without this window and just clears the pointer.
      world->canvas.drawingEnabled = false;
      world->canvas.AttachWindow(nullptr);
    }
  }
  return 0;
}

void TGraphWindow::SetGraphCursor(int kind) {
  // The program's own cursors are the desktop's nearest shapes.
  static constexpr Qt::CursorShape kShapes[16] = {
      Qt::ArrowCursor,    Qt::WaitCursor,    Qt::CrossCursor,      Qt::IBeamCursor,      Qt::ArrowCursor,
      Qt::SizeAllCursor,  Qt::SizeBDiagCursor, Qt::SizeVerCursor,  Qt::SizeFDiagCursor,  Qt::SizeHorCursor,
      Qt::UpArrowCursor,  Qt::BlankCursor,   Qt::PointingHandCursor, Qt::WhatsThisCursor, Qt::WhatsThisCursor,
      Qt::CrossCursor};
  // Kinds 1 to 15 choose a shape, for instance 2 the cross; 0 and numbers out of range go back to
  // the default cursor. Kind 4 is drawn from an image, so its entry in the table is not used.
  if (kind <= 0 || kind >= 16) {
    SetCursors(std::nullopt, std::nullopt);
    return;
  }
  const QCursor cursor = kind == 4 ? raster::ToQCursor(raster::CursorImage::Standard(raster::StandardCursor::Icon))
                                   : QCursor(kShapes[kind]);
  SetCursors(cursor, cursor);
}

void TGraphWindow::ResetMouse() {
  SetGraphCursor(0);
  // A button still held from before the reset records no more moves and no release.
  eventActive_ = false;
}

// ---- the ruler ----

bool TGraphWindow::PlaceRulerAtTurtle(int sign) {
  if (L_ == nullptr || graphics::FindWorld(*L_) == nullptr) return false;
  core::Node t = graphics::FirstActiveTurtle(*L_);
  if (t == core::kNil) return false;
  const graphics::TurtleRecord* r = graphics::TurtleAt(*L_, t);
  const graphics::GraphGeometry& g = graphics::World(*L_).geometry;
  // The ruler is placed in canvas pixels from the first active turtle's position and heading, so
  // it scrolls with the canvas.
  ruler_ = RulerAtTurtle(graphics::Get(r->x), graphics::Get(r->y), graphics::Get(r->heading), sign, g.originX,
                         g.originY);
  rulerShown_ = true;
  Invalidate(std::nullopt, false);
  Update();
  return true;
}

void TGraphWindow::HideRuler() {
  rulerShown_ = false;
  Invalidate(std::nullopt, false);
  Update();
}

std::optional<int> TGraphWindow::RulerReadingAt(Point screen) const {
  const Point client = ScreenToClient(screen);
  if (!rulerShown_ || !ClientRect().Contains(client)) return std::nullopt;
  return RulerReading(ruler_, raster::Point{client.x + scrollX_, client.y + scrollY_});
}

// ---- making the window and the world ----

std::unique_ptr<GraphicsView> MakeGraphWindow(Window& parent, std::string title, Rect rect) {
  return std::make_unique<TGraphWindow>(&parent, std::move(title), rect);
}

WindowedTurtleWorld::WindowedTurtleWorld(TGraphWindow* window, std::unique_ptr<graphics::TurtleWorld> world)
    : window_(window), world_(std::move(world)) {}

WindowedTurtleWorld::~WindowedTurtleWorld() {
  // The body of a destructor runs before the members are destroyed, so the world still exists
  // while the window lets go of it. The window must still be alive here.
  if (window_ != nullptr) window_->DetachWorld();
}

std::unique_ptr<WindowedTurtleWorld> InstallWindowedTurtleWorld(core::Interp& L, TMainWindow& main,
                                                                raster::GdiObjects& gdi,
                                                                core::StartupHooks& hooks) {
  // Null when the main window holds a plain graphics view; the callbacks that use the window test
  // for this.
  auto* window = dynamic_cast<TGraphWindow*>(&main.Graphics());
  graphics::TurtleWorldConfig config;
  config.gdi = &gdi;
  config.window = window;
  // The default canvas covers the screen less the caption, the menu bar and
  // the button bar, as they are at start-up.
  config.canvasWidth = main.Graphics().CanvasWidth();
  // No world is attached yet, so these are the base class's screen sizes. A height of 1037 with a
  // button bar of 40 gives a canvas 997 high.
  config.canvasHeight = main.Graphics().CanvasHeight() - main.ButtonBarHeight();
  std::unique_ptr<graphics::TurtleWorld> world = graphics::InstallTurtleWorld(L, config, hooks);
  if (!world) return nullptr;
  // The callbacks below keep plain pointers to the main and graphics windows, so both must be
  // alive whenever the world calls them.
  TMainWindow* mainWindow = &main;
  world->beforeGraphicsReset = [mainWindow](core::Interp&) {
    mainWindow->MaximizeMainWindow();
    mainWindow->SetMainBackground(std::nullopt);
  };
  // The graphics size's two options belong to the main window's layout:
  // centred in the graphics area, scroll bars allowed.
  world->graphicsSizeChanged = [mainWindow](core::Interp& L, bool) {
    const graphics::TurtleWorld& w = graphics::World(L);
    mainWindow->centerGraphics = w.graphicsCentred;
    mainWindow->scrollGraphics = w.graphicsScrollBars;
    if (mainWindow->IsCreated()) mainWindow->ApplyScreenLayout();
  };
  world->buttonBarHeight = [mainWindow](core::Interp&) { return mainWindow->ButtonBarHeight(); };
  world->canvasButtonBarHeight = main.ButtonBarHeight();
  world->setMainBackground = [mainWindow](core::Interp&, std::optional<raster::ColorRef> colour) {
    mainWindow->SetMainBackground(colour);
  };
  world->afterGraphicsReset = [mainWindow, window](core::Interp&) {
    mainWindow->ShowSplitScreen();
    mainWindow->UpdateMainCaption();
    // A project's icon gives way to the program's own.
    mainWindow->SetIcon(std::nullopt);
    if (window != nullptr) window->ResetMouse();
  };
  world->setGraphCursor = [window](core::Interp&, int kind) {
    if (window != nullptr) window->SetGraphCursor(kind);
  };
  world->setImageCursor = [window](core::Interp&, std::optional<raster::CursorImage> up,
                                   std::optional<raster::CursorImage> down) {
    if (window == nullptr) return;
    // A missing image stays a missing cursor, which lets ShowCursorOf choose its fallback.
    auto q = [](const std::optional<raster::CursorImage>& c) {
      return c ? std::optional<QCursor>(raster::ToQCursor(*c)) : std::nullopt;
    };
    window->SetCursors(q(up), q(down));
  };
  InstallTurtleDialogs(L, main);
  world->setTextRows = [mainWindow](core::Interp&, int rows) { mainWindow->SetTextWindowRows(rows); };
  world->textRows = [mainWindow](core::Interp&) {
    TLogoTextWindow& text = mainWindow->TextWindow();
    return text.TextRowsForHeight(text.WindowRect().Height());
  };
  // Pictures go to the desktop's clipboard and come from it.
  world->putClipboardPicture = [](core::Interp&, const graphics::ClipboardPicture& picture) {
    return platform::SetClipboardBitmap(picture.bitmap, picture.palette.empty() ? nullptr : &picture.palette);
  };
  world->clipboardPicture = [](core::Interp&) -> std::optional<graphics::ClipboardPicture> {
    std::optional<raster::ColorBitmap> bitmap = platform::GetClipboardBitmap();
    if (!bitmap) return std::nullopt;
    std::vector<raster::ColorRef> palette = platform::GetClipboardPalette().value_or(std::vector<raster::ColorRef>{});
    return graphics::ClipboardPicture{std::move(*bitmap), std::move(palette)};
  };
  // mousestate reads the mouse now: the buttons and keys held and the
  // canvas pixel under the pointer.
  world->mouseNow = [window](core::Interp&, int& buttons, int& keys, int& x, int& y) {
    if (window == nullptr || !window->IsCreated()) return false;
    // The bits add up: keys 1 and 4 down give buttons 5, and Control with Shift gives keys 3.
    buttons = (platform::IsKeyDown(1) ? 1 : 0) | (platform::IsKeyDown(2) ? 2 : 0) | (platform::IsKeyDown(4) ? 4 : 0);
    keys = (platform::IsKeyDown(platform::vk::Control) ? 1 : 0) | (platform::IsKeyDown(platform::vk::Shift) ? 2 : 0);
    const platform::Point p = window->ScreenToClient(platform::GetCursorPos());
    const raster::Point s = window->ScrollOrigin();
    // Not clamped as in CanvasPoint: a pointer 20 pixels left of an unscrolled window reads x =
    // -20.
    x = p.x + s.x;
    y = p.y + s.y;
    return true;
  };
  if (window != nullptr) {
    // A double click on an editable box opens the box editor over it.
    core::Interp* interp = &L;
    window->SetBoxEditor([mainWindow, window, interp](core::Node box) {
      EditorOptions options;
      options.fonts = mainWindow->Fonts();
      return EditBoxObject(*mainWindow, *window, *interp, box, std::move(options));
    });
    // Attached after the callbacks are in place, so that painting and layout find a finished
    // world.
    window->AttachWorld(L);
    if (main.IsCreated()) main.ApplyScreenLayout();
  }
  // Moving the pointer does not move the world itself, so addresses of it taken earlier stay
  // valid.
  return std::make_unique<WindowedTurtleWorld>(window, std::move(world));
}

}  // namespace kestrawn::environment
