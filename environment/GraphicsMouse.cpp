// The graphics window's mouse: recorded events, slider gestures, dragging
// turtles, the right button's pan and popup menu; and scrolling the canvas.
//
// Every handler runs nested in the message pump, possibly in the middle of
// a primitive. Whatever draws while a turtle batch is open is deferred by
// the batch; a turtle drag opens batches of its own, so it starts only
// while the interpreter is idle and no batch is open.
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/Interp.h"
#include "core/errors/Errors.h"
#include "core/text/Texts.h"
#include "environment/GraphicsWindow.h"
#include "environment/MainWindow.h"
#include "graphics/boxes/Boxes.h"
#include "graphics/boxes/Sliders.h"
#include "graphics/canvas/TurtleBatch.h"
#include "graphics/turtles/TurtleEngine.h"
#include "graphics/turtles/TurtleRecord.h"
#include "graphics/turtles/TurtleSet.h"
#include "platform/system/Clipboard.h"
#include "platform/window/MenuView.h"

namespace kestrawn::environment {

using namespace platform;
using core::kNil;
using core::Node;

namespace {

// Turns the window's mouse messages into recorded events for the program, box gestures, turtle
// drags, panning and menu commands. A press chooses one gesture and sets its state (boxGesture_,
// dragging_, panning_ or leftDown_), moves act on that state, and the release ends it. The turtle
// that was hit is kept by name in hitName_ and looked up again when a later message needs it,
// because it may be gone by then. Recorded positions are canvas pixels, that is client points plus
// scrollX_ and scrollY_; OnSize and ScrollTo keep those two offsets within rangeX_ and rangeY_.
constexpr std::uint32_t kRepeatTimer = 4;
constexpr int kFirstRepeatDelay = 700;
constexpr int kRepeatDelay = 100;

// The popup menu's commands and texts.
constexpr std::uint16_t kCmSplitScreen = 301;
constexpr std::uint16_t kCmGraphicScreen = 302;
constexpr std::uint16_t kCmTogglePen = 351;
constexpr std::uint16_t kCmMoveTurtle = 352;
constexpr std::uint16_t kTextPenDown = 38;
constexpr std::uint16_t kTextPenUp = 39;
constexpr std::uint16_t kTextGraphicScreen = 40;

Point ClientPoint(const Message& m) { return {PointX(m.lParam), PointY(m.lParam)}; }

}  // namespace

// ---- points and state ----

Point TGraphWindow::CanvasPoint(Point client) const {
  // A captured mouse reports points outside the window, so the client point is clamped before the
  // scroll offset is added. With a client area 400 wide and scrollX_ 50, x = -20 gives 50 and x =
  // 430 gives 450. The inner max keeps the upper bound from falling below 0, which std::clamp does
  // not allow.
  const Rect c = ClientRect();
  return {std::clamp(client.x, 0, std::max(c.Width(), 0)) + scrollX_,
          std::clamp(client.y, 0, std::max(c.Height(), 0)) + scrollY_};
}

bool TGraphWindow::Idle() const {
  const TMainWindow* main = MainWindow();
  return main != nullptr && main->RunState() == core::RunState::Idle;
}

bool TGraphWindow::RightClicksOn() const { return L_ != nullptr && L_->workspace.options.rightClicks; }

// Records hold canvas pixels with y growing downwards; turtle coordinates count from the world's
// origin with y growing upwards. With the origin at (400, 300), a record at (450, 250) gives the
// turtle point (50, 50). Without a world only the canvas point is filled in.
std::optional<core::MouseEvent> TGraphWindow::TakeMouseEvent() {
  std::optional<MouseRecord> r = events_.Take();
  if (!r) return std::nullopt;
  core::MouseEvent e;
  e.kind = r->kind;
  e.x = r->x;
  e.y = r->y;
  if (L_ != nullptr) {
    if (graphics::TurtleWorld* w = graphics::FindWorld(*L_)) {
      e.turtleX = r->x - w->geometry.originX;
      e.turtleY = w->geometry.originY - r->y;
    }
  }
  return e;
}

void TGraphWindow::ShowCursorOf(bool down) {
  if (QWidget* w = Widget()) w->setCursor(down && downCursor_ ? *downCursor_ : upCursor_ ? *upCursor_ : QCursor(Qt::ArrowCursor));
}

// ---- the left button ----

LResult TGraphWindow::OnLeftDown(Message& m) {
  // The press is offered in turn to a pending turtle move, a running drag, a box under the pointer
  // and last to the program's events; the first that takes it ends the handler.
  buttonBits_ = m.wParam | MK_LBUTTON;
  if (L_ == nullptr || graphics::FindWorld(*L_) == nullptr) return 0;
  const Point p = CanvasPoint(ClientPoint(m));
  lastPoint_ = p;
  clickPoint_ = p;
  if (moveMode_) {
    Node t = graphics::TurtleAtPoint(*L_, p.x, p.y);
    // StartTurtleDrag clears moveMode_ itself. A press on empty canvas, or while a program runs or
    // a batch is open, cancels the move instead.
    if (t != kNil && Idle() && !graphics::BatchOpen(*L_)) {
      hitName_ = std::string(graphics::TurtleName(graphics::TurtleAt(*L_, t)));
      StartTurtleDrag(p);
    } else {
      moveMode_ = false;
      ReleaseCapture();
      if (QWidget* w = Widget()) w->setCursor(Qt::ArrowCursor);
    }
    return 0;
  }
  if (dragging_) return 0;
  int part = graphics::kPartNone;
  Node box = graphics::BoxHitTest(*L_, p.x, p.y, part);
  if (box != kNil && part != graphics::kPartTitle) {
    hitName_ = std::string(graphics::TurtleName(graphics::TurtleAt(*L_, box)));
    SetCapture();
    if (part == graphics::kPartThumb) {
      // boxGesture_ is 0 for none, 1 while the thumb is dragged and 2 while a press on another
      // part of the box repeats.
      boxGesture_ = 1;
    } else {
      KillTimer(kRepeatTimer);
      repeatTimer_ = 0;
      if (graphics::BoxArrowClick(*L_, box, p.x, p.y)) events_.Record(kMouseBoxChanged, p.x, p.y);
      boxGesture_ = 2;
      // The first click was made above, and OnTimer repeats it. repeatTimer_ is 0 without a timer,
      // 1 during the long first delay of 700 and 2 once OnTimer has changed to the delay of 100.
      if (SetTimer(kRepeatTimer, kFirstRepeatDelay)) repeatTimer_ = 1;
    }
    return 0;
  }
  if (downCursor_ != upCursor_) ShowCursorOf(true);
  leftDown_ = true;
  // ResetMouse can clear this while the button is still held; leftDown_ stays set until the
  // release. Moves are recorded only while both are set.
  eventActive_ = true;
  events_.Record(kMousePress, p.x, p.y);
  SetCapture();
  return 0;
}

void TGraphWindow::EndBoxGesture() {
  KillTimer(kRepeatTimer);
  repeatTimer_ = 0;
  hitName_.clear();
  boxGesture_ = 0;
  ReleaseCapture();
}

LResult TGraphWindow::OnLeftUp(Message& m) {
  buttonBits_ = m.wParam;
  const Point p = CanvasPoint(ClientPoint(m));
  lastPoint_ = p;
  if (boxGesture_ != 0) {
    EndBoxGesture();
    return 0;
  }
  if (dragging_) {
    EndTurtleDrag(p);
    return 0;
  }
  if (downCursor_ != upCursor_) ShowCursorOf(false);
  leftDown_ = false;
  if (eventActive_) {
    eventActive_ = false;
    events_.Record(kMouseRelease, p.x, p.y);
  }
  ReleaseCapture();
  return 0;
}

LResult TGraphWindow::OnLeftDouble(Message& m) {
  buttonBits_ = m.wParam | MK_LBUTTON;
  if (L_ == nullptr || graphics::FindWorld(*L_) == nullptr) return 0;
  const Point p = CanvasPoint(ClientPoint(m));
  Node t = graphics::TurtleAtPoint(*L_, p.x, p.y);
  if (t == kNil) return 0;
  if (graphics::BatchOpen(*L_)) {
    // The click comes again once the batch is flushed.
    const Message again = m;
    const WindowId self = Id();
    graphics::RequestBoxMessage(*L_, [self, again] { PostMessage(self, again.id, again.wParam, again.lParam); });
    return 0;
  }
  const graphics::TurtleRecord* r = graphics::TurtleAt(*L_, t);
  // On a box of this kind with a slider range, a double click outside the thumb and the title
  // stops here and opens no editor.
  if ((r->boxByte & 0x0F) == 6 && r->sliderMin != r->sliderMax) {
    int part = graphics::kPartNone;
    graphics::BoxHitTest(*L_, p.x, p.y, part);
    if (part != graphics::kPartThumb && part != graphics::kPartTitle) return 0;
  }
  if (graphics::BoxEditRequest(*L_, t) == kNil) return 0;
  if (boxEditor_ && boxEditor_(t)) {
    const graphics::TurtleRecord* b = graphics::TurtleAt(*L_, t);
    events_.Record(kMouseBoxChanged, b->bounds.left, b->bounds.top);
  }
  return 0;
}

LResult TGraphWindow::OnTimer(Message& m) {
  if (m.wParam != kRepeatTimer) return 0;
  if (boxGesture_ != 2 || L_ == nullptr) {
    KillTimer(kRepeatTimer);
    repeatTimer_ = 0;
    return 0;
  }
  // The program may have erased the box between two ticks, so it is found by name. OnMouseMove
  // keeps lastPoint_ current, and the repeated click follows the pointer.
  Node box = graphics::FindTurtle(*L_, hitName_);
  if (box != kNil && graphics::BoxArrowClick(*L_, box, lastPoint_.x, lastPoint_.y))
    events_.Record(kMouseBoxChanged, lastPoint_.x, lastPoint_.y);
  if (repeatTimer_ == 1) {
    KillTimer(kRepeatTimer);
    repeatTimer_ = SetTimer(kRepeatTimer, kRepeatDelay) ? 2 : 0;
  }
  return 0;
}

LResult TGraphWindow::OnMouseMove(Message& m) {
  buttonBits_ = m.wParam;
  if (L_ == nullptr || graphics::FindWorld(*L_) == nullptr) return DefaultHandler(m);
  const Point client = ClientPoint(m);
  const Point p = CanvasPoint(client);
  lastPoint_ = p;
  if (boxGesture_ == 1) {
    Node box = graphics::FindTurtle(*L_, hitName_);
    // A result of 0 ends the drag, as does a box that no longer exists; 1 lets it go on without an
    // event, and 2 or more records one.
    const int r = box == kNil ? 0 : graphics::BoxThumbDrag(*L_, box, p.x, p.y);
    if (r == 0) EndBoxGesture();
    else if (r >= 2) events_.Record(kMouseBoxChanged, p.x, p.y);
    return 0;
  }
  if (panning_) {
    int x = scrollX_, y = scrollY_;
    // Panning compares client points, because canvas points shift with the scrolling itself. With
    // scrollX_ 100, a move from x = 200 to 180 asks for 120, so the canvas follows the pointer.
    if (dragStart_.x < 0 || client.x != dragStart_.x) x = scrollX_ + dragStart_.x - client.x;
    if (dragStart_.y < 0 || client.y != dragStart_.y) y = scrollY_ + dragStart_.y - client.y;
    // The start moves along even when ScrollTo stops at the end of a range, so turning back
    // scrolls at once.
    dragStart_ = client;
    ScrollTo(x, y);
    return 0;
  }
  if (dragging_ && (m.wParam & (MK_LBUTTON | MK_RBUTTON))) {
    DragTurtleTo(true, p);
    return 0;
  }
  if (leftDown_ && eventActive_) {
    events_.Record(kMouseMove, p.x, p.y);
    return 0;
  }
  return DefaultHandler(m);
}

// ---- turtle drags ----

void TGraphWindow::BeginTurtleMove() {
  // No turtle is chosen yet: the next left press picks the one under the pointer. The workspace
  // counts as modified from here on, even if that press finds none.
  moveMode_ = true;
  if (QWidget* w = Widget()) w->setCursor(Qt::OpenHandCursor);
  SetCapture();
  hitName_.clear();
  if (L_ != nullptr) L_->workspace.environmentModified = true;
}

void TGraphWindow::StartTurtleDrag(Point canvas) {
  Node t = graphics::FindTurtle(*L_, hitName_);
  if (t == kNil) return;
  const graphics::TurtleWorld& W = graphics::World(*L_);
  const graphics::TurtleRecord* r = graphics::TurtleAt(*L_, t);
  dragging_ = true;
  moveMode_ = false;
  // The offset from the press to the turtle keeps the turtle from jumping to the pointer. With the
  // origin at (400, 300), a turtle at (10, 20) stands at pixel (410, 280), so a press at (405,
  // 285) stores (5, -5).
  const int px = static_cast<int>(graphics::RoundHalfEven(graphics::Get(r->x)));
  const int py = static_cast<int>(graphics::RoundHalfEven(graphics::Get(r->y)));
  mousePoint_ = {W.geometry.originX + px - canvas.x, W.geometry.originY - py - canvas.y};
  dragStartX_ = graphics::Get(r->x);
  dragStartY_ = graphics::Get(r->y);
  if (QWidget* w = Widget()) w->setCursor(Qt::CrossCursor);
  SetCapture();
}

void TGraphWindow::DragTurtleTo(bool penUp, Point canvas) {
  core::Interp& L = *L_;
  Node t = graphics::FindTurtle(L, hitName_);
  // A batch opened by a primitive that is running is not ours to flush.
  if (t == kNil || graphics::BatchOpen(L)) return;
  core::Rooted root(L, t);
  const graphics::GraphGeometry& g = graphics::World(L).geometry;
  // Adds the stored offset back and takes off the origin. With the origin (400, 300) and the
  // offset (5, -5), the pointer at (505, 185) gives x = 505 + 5 - 400 = 110 and y = 300 - 185 + 5
  // = 120.
  const long double x = graphics::ClampToReal6(canvas.x + mousePoint_.x - g.originX);
  const long double y = graphics::ClampToReal6(g.originY - canvas.y - mousePoint_.y);
  graphics::BeginTurtleBatch(L);
  graphics::EraseTurtleImage(L, t);
  graphics::TurtleRecord* r = graphics::TurtleAt(L, t);
  // During the drag the pen is lifted for the move and then put back as it was. At the release, a
  // pen that is not up has the turtle set back to its start, so that this one move draws the line;
  // with the pen up, the turtle stays where the last mouse move left it.
  if (penUp) {
    const std::uint8_t pen = r->penState;
    r->penState = graphics::kPenUp;
    graphics::MoveAndDraw(L, t, x, y);
    graphics::TurtleAt(L, t)->penState = pen;
  } else if (r->penState != graphics::kPenUp) {
    // One line from where the drag began to where it ended.
    graphics::ToReal6(dragStartX_, r->x);
    graphics::ToReal6(dragStartY_, r->y);
    graphics::MoveAndDraw(L, t, x, y);
  }
  // A drag runs between lines: a move it cut short is no error of the
  // program's.
  if (L.errors.code != 0) core::ClearErrorState(L);
  graphics::DrawTurtleImage(L, t);
  graphics::FlushTurtleBatch(L);
}

void TGraphWindow::EndTurtleDrag(Point canvas) {
  if (!dragging_) return;
  DragTurtleTo(false, canvas);
  dragging_ = false;
  ReleaseCapture();
  ShowCursorOf(false);
}

// ---- the right button ----

LResult TGraphWindow::OnRightDown(Message& m) {
  buttonBits_ = m.wParam | MK_RBUTTON;
  if (boxGesture_ != 0 || L_ == nullptr || graphics::FindWorld(*L_) == nullptr) return 0;
  if (!RightClicksOn() || moveMode_) return 0;
  const Point client = ClientPoint(m);
  clickPoint_ = CanvasPoint(client);
  // Panning changes no turtle, so it is decided before the idle check and works while a program
  // runs.
  panning_ = (m.wParam & MK_CONTROL) != 0;
  if (panning_) {
    dragStart_ = client;
    if (QWidget* w = Widget()) w->setCursor(Qt::SizeAllCursor);
    SetCapture();
    return 0;
  }
  // Drags and the menu change turtles: only between lines.
  if (dragging_ || !Idle() || graphics::BatchOpen(*L_)) return 0;
  const Point p = CanvasPoint(client);
  lastPoint_ = p;
  Node t = graphics::TurtleAtPoint(*L_, p.x, p.y);
  hitName_ = t == kNil ? std::string() : std::string(graphics::TurtleName(graphics::TurtleAt(*L_, t)));
  if (m.wParam & MK_SHIFT) {
    if (t != kNil) StartTurtleDrag(p);
    return 0;
  }
  ShowPopupMenu(client, t != kNil);
  return 0;
}

LResult TGraphWindow::OnRightUp(Message& m) {
  buttonBits_ = m.wParam;
  if (boxGesture_ != 0 || !RightClicksOn()) return 0;
  if (panning_) {
    ReleaseCapture();
    ShowCursorOf(false);
    panning_ = false;
  }
  EndTurtleDrag(CanvasPoint(ClientPoint(m)));
  return 0;
}

void TGraphWindow::ShowPopupMenu(Point client, bool overTurtle) {
  TMainWindow* main = MainWindow();
  if (main == nullptr) return;
  // The submenu is a plain pointer into this resource, which must live until the tracking call has
  // used it.
  std::unique_ptr<Menu> resource = BlockLoadMenu(overTurtle ? "GRMENU1" : "GRMENU");
  Menu* menu = resource ? resource->SubMenu(0) : nullptr;
  if (menu == nullptr) return;
  if (overTurtle) {
    Node t = graphics::FindTurtle(*L_, hitName_);
    const bool down = t != kNil && graphics::TurtleAt(*L_, t)->penState != graphics::kPenUp;
    menu->SetText(kCmTogglePen, core::FetchText(*L_, down ? kTextPenUp : kTextPenDown));
  }
  if (main->Layout() != ScreenLayout::Graphic)
    menu->Modify(kCmSplitScreen, kCmGraphicScreen, core::FetchText(*L_, kTextGraphicScreen));
  TrackPopupMenu(*menu, ClientToScreen(client), *main);
}

void TGraphWindow::PopupCommand(std::uint16_t command) {
  if (L_ == nullptr || graphics::FindWorld(*L_) == nullptr) return;
  switch (command) {
    case kCmTogglePen: {
      if (graphics::BatchOpen(*L_)) return;
      Node t = graphics::FindTurtle(*L_, hitName_);
      if (t == kNil) return;
      graphics::TurtleRecord* r = graphics::TurtleAt(*L_, t);
      // A state other than up turns to up, and up turns to kPenDown, so two toggles do not bring
      // back a third state.
      r->penState = r->penState == graphics::kPenUp ? graphics::kPenDown : graphics::kPenUp;
      L_->workspace.environmentModified = true;
      return;
    }
    case kCmMoveTurtle:
      BeginTurtleMove();
      return;
    default:
      return;
  }
}

LResult TGraphWindow::OnSetCursor(Message& m) {
  if (LowWord(static_cast<std::uintptr_t>(m.lParam)) != HTCLIENT) return DefaultHandler(m);
  if (moveMode_) {
    platform::SetCursor(QCursor(Qt::OpenHandCursor));
    return 1;
  }
  if (panning_ || dragging_) {
    platform::SetCursor(QCursor(panning_ ? Qt::SizeAllCursor : Qt::CrossCursor));
    return 1;
  }
  if (!upCursor_ && !downCursor_) return DefaultHandler(m);
  const bool down = (buttonBits_ & MK_LBUTTON) != 0;
  platform::SetCursor(down && downCursor_ ? *downCursor_ : upCursor_ ? *upCursor_ : QCursor(Qt::ArrowCursor));
  return 1;
}

// ---- fitting and scrolling ----

void TGraphWindow::FitGraphWindow(int availableWidth, int availableHeight, bool center, bool allowScrollBars,
                                  int top) {
  scrollBarsOn_ = allowScrollBars;
  GraphicsView::FitGraphWindow(availableWidth, availableHeight, center, allowScrollBars, top);
  // The ranges are worked out again even when the move left the size as it was, since the canvas
  // or the setting may have changed. An lParam of 0 makes OnSize skip the default handler.
  Message size{WM_SIZE, 0, 0};
  OnSize(size);
}

LResult TGraphWindow::OnSize(Message& m) {
  if (m.lParam != 0) DefaultHandler(m);
  // A bar that appears or goes changes the client area: the ranges follow
  // it (twice at most, since the bars only grow the ranges they need).
  for (int pass = 0; pass < 3; ++pass) {
    const Rect client = ClientRect();
    rangeX_ = std::max(0, CanvasWidth() - client.Width());
    rangeY_ = std::max(0, CanvasHeight() - client.Height());
    const Rect outer = WindowRect();
    // When the whole window holds the canvas and a border pixel on each side, no bar is needed.
    // Without this test two bars could each take the room that makes the other necessary: a canvas
    // of 800 x 600 fits a window of 802 x 602, but not beside bars.
    if (outer.Width() >= CanvasWidth() + 2 && outer.Height() >= CanvasHeight() + 2) rangeX_ = rangeY_ = 0;
    scrollX_ = std::min(scrollX_, rangeX_);
    scrollY_ = std::min(scrollY_, rangeY_);
    UpdateScrollBars();
    if (ClientRect() == client) break;
  }
  return 0;
}

void TGraphWindow::UpdateScrollBars() {
  // An empty range hides its bar. rangeX_ and rangeY_ keep their values, so panning still scrolls
  // a window without bars.
  if (scrollBarsOn_) {
    SetScrollRange(ScrollBar::Horizontal, 0, rangeX_);
    SetScrollRange(ScrollBar::Vertical, 0, rangeY_);
    SetScrollPos(ScrollBar::Horizontal, scrollX_);
    SetScrollPos(ScrollBar::Vertical, scrollY_);
  } else {
    SetScrollRange(ScrollBar::Horizontal, 0, 0);
    SetScrollRange(ScrollBar::Vertical, 0, 0);
  }
}

void TGraphWindow::ScrollTo(int x, int y) {
  graphics::TurtleWorld* world = L_ != nullptr ? graphics::FindWorld(*L_) : nullptr;
  if (world != nullptr && !world->canvas.drawingEnabled) return;
  x = std::clamp(x, 0, rangeX_);
  y = std::clamp(y, 0, rangeY_);
  if (x == scrollX_ && y == scrollY_) return;
  if (scrollBarsOn_) {
    if (x != scrollX_) SetScrollPos(ScrollBar::Horizontal, x);
    if (y != scrollY_) SetScrollPos(ScrollBar::Vertical, y);
  }
  const int dx = scrollX_ - x, dy = scrollY_ - y;
  scrollX_ = x;
  scrollY_ = y;
  // The device context's pixels follow the backing image's.
  pixels_.reset();
  // Shifts the pixels already shown, and Update paints the uncovered strip at once. The next
  // FollowClientSize builds a new bitmap from the shifted surface.
  Scroll(dx, dy);
  Update();
}

void TGraphWindow::ScrollBy(ScrollBar bar, WParam w) {
  const bool horizontal = bar == ScrollBar::Horizontal;
  const int pos = horizontal ? scrollX_ : scrollY_;
  const int page = horizontal ? ClientRect().Width() / 2 : ClientRect().Height();
  const auto next = ScrollTarget(w, pos, page, horizontal ? rangeX_ : rangeY_);
  if (!next) return;
  if (horizontal) ScrollTo(*next, scrollY_);
  else ScrollTo(scrollX_, *next);
}

LResult TGraphWindow::OnHScroll(Message& m) {
  ScrollBy(ScrollBar::Horizontal, m.wParam);
  return DefaultHandler(m);
}

LResult TGraphWindow::OnVScroll(Message& m) {
  ScrollBy(ScrollBar::Vertical, m.wParam);
  return DefaultHandler(m);
}

}  // namespace kestrawn::environment
