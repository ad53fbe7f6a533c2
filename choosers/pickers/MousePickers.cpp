// The mouse pickers and the popup-menu host.
#include "choosers/pickers/MousePickers.h"

#include <QCursor>
#include <algorithm>
#include <memory>

#include "core/Interp.h"
#include "core/text/Texts.h"
#include "environment/GraphicsWindow.h"
#include "environment/MainWindow.h"
#include "graphics/World.h"
#include "graphics/turtles/TurtleGetters.h"
#include "platform/dialog/Control.h"
#include "platform/raster/DeviceContext.h"
#include "platform/system/Beep.h"
#include "platform/system/Menu.h"
#include "platform/system/MessageQueue.h"
#include "platform/system/SystemMetrics.h"
#include "platform/window/MenuView.h"

namespace kestrawn::choosers {

using namespace platform;

namespace {

// The code of the primitive changes what a picker measures or how it writes its answer: the
// distance picker treats every code but this one as backward, setpos gets brackets, and getimage
// measures its rectangle from the turtle.
constexpr std::uint16_t kCodeForward = 151;
constexpr std::uint16_t kCodeSetpos = 167;
constexpr std::uint16_t kCodeGetimage = 185;

// The picker's title: text 400 + n for -n, else text n.
std::string TitleText(core::Interp& L, int title) {
  return title < 0 ? core::MessageText(L, static_cast<std::uint16_t>(-title)) : core::FetchText(L, static_cast<std::uint16_t>(title));
}

// Above the right end of the graphics window, in screen coordinates; a
// negative top becomes 0.
Rect PickerPlace(environment::TMainWindow& main, int width, int height) {
  Window& g = main.Graphics();
  const Rect client = g.ClientRect();
  const Point topRight = g.ClientToScreen({client.right, 0});
  const Point topLeft = g.ClientToScreen({0, 0});
  // Half the difference between outer and client width is added: with the client's right edge at
  // 800 and an outer width 8 larger, right is 804, and a picker 110 wide starts at 694.
  const int right = topRight.x + (g.WindowRect().Width() - client.Width()) / 2;
  int top = topLeft.y - height;
  if (top < 0) top = 0;
  return Rect::FromSize(right - width, top, width, height);
}

std::string Number(long v) { return std::to_string(v); }

// Runs a modeless window modally: waits for events and lets them through
// until the run is done.
int Wait(PickerRun& run) {
  // The window's WM_DESTROY handler sets done and wakes the waiters; without that wake the loop
  // could sleep on after the window had gone.
  while (!run.done) {
    WaitForEvents();
    PumpPendingMessages();
  }
  return 0;
}

// The shared course of a pick. A move over the graphics window passes AcceptPoint, then
// ToTurtleCoords, then Repaint. A click posts a CR, so mouse and keyboard both end in Enter.
// Accept or Cancel posts WM_CLOSE, and OnDestroy ends the run. The run and result references
// belong to the caller and must outlive the window.
class TMousePicker : public TPaletteWindow {
 public:
  TMousePicker(core::Interp& L, environment::TMainWindow& main, PickerRun& run, std::string& result, int title,
               int width, int height)
      : TPaletteWindow(&main, TitleText(L, title), WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_CLIPSIBLINGS,
                       PickerPlace(main, width, height)),
        L_(L),
        main_(main),
        run_(run),
        result_(result) {
    ControlTemplate t;
    t.id = 100;
    t.kind = ControlKind::Static;
    t.style = SS_CENTER | WS_VISIBLE;
    caption_ = new StaticControl(this, t, Rect::FromSize(0, 0, ClientRect().Width(), ClientRect().Height()));
  }

  static const MessageTable& Table() {
    static const MessageTable table = MessageTable::Of<TMousePicker>(
        &TPaletteWindow::Table(), {{WM_MOUSEMOVE, &TMousePicker::OnMouseMove},
                                   {WM_LBUTTONDOWN, &TMousePicker::OnLButtonDown},
                                   {WM_LBUTTONUP, &TMousePicker::OnLButtonUp},
                                   {WM_KEYDOWN, &TMousePicker::OnKeyDown},
                                   {WM_CHAR, &TMousePicker::OnChar},
                                   {WM_NCACTIVATE, &TMousePicker::OnNcActivate},
                                   {WM_DESTROY, &TMousePicker::OnDestroy}});
    return table;
  }
  const MessageTable& Messages() const override { return Table(); }

  void SetupWindow() override {
    TPaletteWindow::SetupWindow();
    // With the capture, the small picker window receives mouse moves made over the graphics
    // window; with the focus, it receives the keys.
    SetCapture();
    SetFocus();
    BringToTop();
    PushCursor(QCursor(Qt::CrossCursor));
    cursorPushed_ = true;
    // The first text is set here and not in the constructor, because Text is pure virtual and the
    // derived picker must be fully built before it is called.
    Repaint();
  }

 protected:
  // Decides whether a point counts, and may also record what it finds there, as the distance
  // picker does with its ruler reading.
  virtual bool AcceptPoint(Point screen) { return true; }
  virtual void ToTurtleCoords(Point screen) {}
  virtual std::string Text() const = 0;
  virtual std::string Answer() const { return Text(); }
  virtual void Enter() { Accept(); }
  virtual void Escape() { Cancel(); }
  virtual void Tab() {}
  virtual void Release(Point screen) {}

  void Repaint() { caption_->SetControlText(Text()); }

  // The answer is stored while the picker still exists. The close is posted, not carried out here,
  // so the calling handler can return before the window and its object go.
  void Accept() {
    ReleaseCapture();
    result_ = Answer();
    Post(WM_CLOSE);
  }
  void Cancel() {
    run_.cancelled = true;
    ReleaseCapture();
    Post(WM_CLOSE);
  }

  bool OverGraphics(Point screen) const {
    Window& g = main_.Graphics();
    return g.IsVisible() && g.ClientRect().Contains(g.ScreenToClient(screen));
  }
  // The canvas pixel under a screen point.
  Point CanvasPoint(Point screen) const {
    // A hidden graphics window accepts no point, wherever the pointer is.
    Window& g = main_.Graphics();
    const Point p = g.ScreenToClient(screen);
    return {p.x + g.GetScrollPos(ScrollBar::Horizontal), p.y + g.GetScrollPos(ScrollBar::Vertical)};
  }
  Point TurtlePoint(Point screen) const {
    const Point c = CanvasPoint(screen);
    const graphics::GraphGeometry& geometry = graphics::World(L_).geometry;
    // Turtle y grows upward and canvas y downward: with the origin at (500, 500), canvas point
    // (520, 470) is turtle point (20, 30).
    return {c.x - geometry.originX, geometry.originY - c.y};
  }
  Point ScreenOfTurtle(Point t) const {
    Window& g = main_.Graphics();
    const graphics::GraphGeometry& geometry = graphics::World(L_).geometry;
    // The reverse of TurtlePoint, with the scroll position taken off: turtle point (20, 30), the
    // origin at (500, 500) and scrolling of (100, 50) give client point (420, 420).
    return g.ClientToScreen({t.x + geometry.originX - g.GetScrollPos(ScrollBar::Horizontal),
                             geometry.originY - t.y - g.GetScrollPos(ScrollBar::Vertical)});
  }

  LResult OnMouseMove(Message& m) {
    // The capture delivers positions relative to the picker, so they go through screen coordinates
    // first. Outside the graphics window the last accepted reading stays on show.
    const Point screen = ClientToScreen({PointX(m.lParam), PointY(m.lParam)});
    if (OverGraphics(screen) && AcceptPoint(screen)) {
      ToTurtleCoords(screen);
      Repaint();
    }
    return 0;
  }
  LResult OnLButtonDown(Message& m) {
    const Point screen = ClientToScreen({PointX(m.lParam), PointY(m.lParam)});
    if (OverGraphics(screen) && AcceptPoint(screen)) Post(WM_CHAR, '\r');
    else MessageBeep(0);
    return 0;
  }
  LResult OnLButtonUp(Message& m) {
    Release(ClientToScreen({PointX(m.lParam), PointY(m.lParam)}));
    return 0;
  }
  LResult OnKeyDown(Message& m) {
    // An arrow key moves the real pointer by one pixel, or by ten with Control. These are screen
    // coordinates, so Up subtracts from y.
    const int step = IsKeyDown(vk::Control) ? 10 : 1;
    Point d{0, 0};
    switch (m.wParam) {
      case vk::Left: d.x = -step; break;
      case vk::Up: d.y = -step; break;
      case vk::Right: d.x = step; break;
      case vk::Down: d.y = step; break;
      default: return DefaultHandler(m);
    }
    const Point now = GetCursorPos();
    const Point to{now.x + d.x, now.y + d.y};
    SetCursorPos(to);
    // The virtual pointer sends no move of its own: the picker follows it
    // as it follows the real one.
    const Point client = ScreenToClient(to);
    Post(WM_MOUSEMOVE, 0, PointLParam(client.x, client.y));
    return 0;
  }
  LResult OnChar(Message& m) {
    if (m.wParam == '\r') Enter();
    else if (m.wParam == 27) Escape();
    else if (m.wParam == '\t') Tab();
    return 0;
  }
  LResult OnNcActivate(Message& m) {
    // Losing activation cancels the pick only when the pointer is outside both the graphics window
    // and the main window. The test of done keeps the window's own closing from turning a finished
    // pick into a cancelled one.
    if (m.wParam == 0 && !run_.done) {
      const Point p = GetCursorPos();
      if (!OverGraphics(p) && !main_.WindowRect().Contains(p)) Cancel();
    }
    return DefaultHandler(m);
  }
  LResult OnDestroy(Message& m) {
    if (Capture() == this) ReleaseCapture();
    // Balances the PushCursor in SetupWindow; the flag avoids a pop when setup never got that far.
    if (cursorPushed_) PopCursor();
    cursorPushed_ = false;
    // The ruler or rubber band is removed before done is set, so the screen is restored by the
    // time the waiting caller continues.
    Done();
    run_.done = true;
    WakeWaitersNow();
    return DefaultHandler(m);
  }
  virtual void Done() {}

  static void WakeWaitersNow() { MessageQueue::Instance().WakeWaiters(); }

  core::Interp& L_;
  environment::TMainWindow& main_;
  PickerRun& run_;
  std::string& result_;
  StaticControl* caption_ = nullptr;
  bool cursorPushed_ = false;
};

class TPointPicker : public TMousePicker {
 public:
  TPointPicker(core::Interp& L, environment::TMainWindow& main, PickerRun& run, std::string& result)
      : TMousePicker(L, main, run, result, 481, 110, 40) {}

 protected:
  // Until the first accepted move the point is (0, 0), and the picker shows "0 0".
  void ToTurtleCoords(Point screen) override { point_ = TurtlePoint(screen); }
  std::string Text() const override { return Number(point_.x) + " " + Number(point_.y); }

  Point point_{0, 0};
};

// Reads the distance off the graphics window's ruler, laid along the
// current turtle's heading (turned round for back).
class TDistancePicker : public TMousePicker {
 public:
  TDistancePicker(core::Interp& L, environment::TMainWindow& main, PickerRun& run, std::string& result, int sign)
      : TMousePicker(L, main, run, result, 482, 120, 40), sign_(sign) {}

  void SetupWindow() override {
    result_.clear();
    graphics_ = dynamic_cast<environment::TGraphWindow*>(&main_.Graphics());
    // The ruler is laid before the base takes the capture, so the first move can already be read.
    // If the window is not a TGraphWindow or the ruler cannot be placed, AcceptPoint refuses each
    // point and clicks only beep.
    placed_ = graphics_ != nullptr && graphics_->PlaceRulerAtTurtle(sign_);
    TMousePicker::SetupWindow();
  }

 protected:
  bool AcceptPoint(Point screen) override {
    if (!placed_) return false;
    std::optional<int> reading = graphics_->RulerReadingAt(screen);
    if (!reading) return false;
    // The reading is kept here, so this picker needs no ToTurtleCoords of its own. A point without
    // a reading leaves the last distance unchanged.
    distance_ = *reading;
    return true;
  }
  std::string Text() const override { return Number(distance_); }
  void Done() override {
    if (placed_ && graphics_ != nullptr) graphics_->HideRuler();
    placed_ = false;
  }

 private:
  int sign_;
  environment::TGraphWindow* graphics_ = nullptr;
  bool placed_ = false;
  int distance_ = 0;
};

// Picks in two steps: while waiting_ is true the first corner follows the pointer; Enter fixes it
// and shows the band, and the next Enter accepts. The band is inverted pixels, so it must be
// removed with the same corners it was drawn with, before first_ or point_ changes.
class TRectPicker : public TPointPicker {
 public:
  TRectPicker(core::Interp& L, environment::TMainWindow& main, PickerRun& run, std::string& result,
              std::uint16_t code)
      : TPointPicker(L, main, run, result) {
    SetText(TitleText(L, 188));
    // The base constructor made a window 110 wide for a point; a rectangle's text needs more room.
    // SetupWindow then fits the caption control, which was sized for the old width.
    Move(PickerPlace(main, 190, 40));
    if (code == kCodeGetimage) {
      const graphics::IntegerPoint p = graphics::CurrentPosition(L);
      turtle_ = {static_cast<int>(p.x), static_cast<int>(p.y)};
      form_ = RectForm::FromTurtle;
    }
  }

  void SetupWindow() override {
    caption_->Move(Rect::FromSize(0, 0, ClientRect().Width(), ClientRect().Height()));
    if (form_ == RectForm::FromTurtle) {
      point_ = turtle_;
      SetCursorPos(ScreenOfTurtle(turtle_));
    }
    TPointPicker::SetupWindow();
  }

 protected:
  std::string Text() const override {
    // While waiting, first_ is not yet fixed, so the current point stands in for it.
    return RectangleText(form_, waiting_, waiting_ ? point_ : first_, point_, turtle_);
  }
  std::string Answer() const override { return "[" + Text() + "]"; }

  void ToTurtleCoords(Point screen) override {
    // Removed before point_ changes: with the new point the second drawing would invert other
    // pixels and leave the old band behind.
    if (shown_) Band();
    Point p = TurtlePoint(screen);
    if (shown_ && form_ == RectForm::FromTurtle) {
      const Point held = HoldWithinImage(first_, p);
      if (held.x != p.x || held.y != p.y) {
        // The pointer goes back by the same correction.
        const Point now = GetCursorPos();
        // Turtle y and screen y run in opposite directions, so the y correction is subtracted: a
        // held y 2 above the asked one moves the pointer 2 pixels up.
        SetCursorPos({now.x + held.x - p.x, now.y - (held.y - p.y)});
      }
      p = held;
    }
    point_ = p;
    if (shown_) Band();
  }

  void Release(Point screen) override {
    if (!OverGraphics(screen)) {
      MessageBeep(0);
      return;
    }
    // For the turtle form the point from the last move stays, because it has been through
    // HoldWithinImage and the raw release point has not.
    if (form_ != RectForm::FromTurtle) {
      if (shown_) Band();
      point_ = TurtlePoint(screen);
      if (shown_) Band();
    }
    // The press posts a CR as well, so pressing, dragging and releasing fixes both corners in one
    // gesture.
    Post(WM_CHAR, '\r');
  }

  void Enter() override {
    if (waiting_) {
      first_ = point_;
      waiting_ = false;
      Band();
      Repaint();
      return;
    }
    // A plain click sends two CRs at one spot, which would give an empty rectangle. In the size
    // form that is refused with a beep, and the picker stays open for the second corner.
    if (form_ == RectForm::Size && (point_.x == first_.x || point_.y == first_.y)) {
      MessageBeep(0);
      return;
    }
    if (shown_) Band();
    Accept();
  }

  void Escape() override {
    if (shown_) Band();
    Cancel();
  }

  void Tab() override {
    if (form_ == RectForm::FromTurtle) {
      // In the turtle form Tab goes back to choosing the first corner. The other forms only change
      // how the same rectangle is written, between size and opposite corners, so the band can
      // stay.
      if (!waiting_) {
        if (shown_) Band();
        waiting_ = true;
      }
    } else {
      form_ = form_ == RectForm::Size ? RectForm::Corners : RectForm::Size;
    }
    Repaint();
  }

  void Done() override {
    if (shown_) Band();
  }

 private:
  // Draws the rubber band, or removes it when it is shown: drawn twice
  // with the inverting mix, the graphics window is as it was.
  void Band() {
    Window& g = main_.Graphics();
    const graphics::GraphGeometry& geometry = graphics::World(L_).geometry;
    const int sx = g.GetScrollPos(ScrollBar::Horizontal), sy = g.GetScrollPos(ScrollBar::Vertical);
    const int left = geometry.originX + std::min(first_.x, point_.x) - sx;
    // A rectangle is drawn without its right and bottom edge, so 1 is added to include the last
    // pixel. With originY 500, no scrolling and y values of 20 and 50, top is 450 and bottom is
    // 481.
    const int right = geometry.originX + std::max(first_.x, point_.x) + 1 - sx;
    const int top = geometry.originY - std::max(first_.y, point_.y) - sy;
    const int bottom = geometry.originY - std::min(first_.y, point_.y) + 1 - sy;
    DrawIntoWindow(g, [&](raster::DeviceContext& dc) {
      dc.SetROP2(raster::Rop2::Not);
      dc.SelectBrush(raster::Brush::Null());
      dc.SelectPen(raster::Pen{raster::PenStyle::Dot, 1, raster::kBlack});
      dc.Rectangle(left, top, right, bottom);
    });
    shown_ = !shown_;
  }

  Point first_{0, 0};
  Point turtle_{0, 0};
  RectForm form_ = RectForm::Size;
  bool waiting_ = true;
  bool shown_ = false;
};

// Hidden and one pixel big: it only owns the popup menu while it is
// tracked.
class TMenuHost : public TPaletteWindow {
 public:
  TMenuHost(environment::TMainWindow& main, PickerRun& run, platform::Menu& menu, int& result)
      : TPaletteWindow(&main, "logo_menu", WS_POPUP, Rect::FromSize(0, 0, 1, 1)), run_(run), menu_(menu),
        result_(result) {
    // 0 stands for nothing chosen and remains unless a WM_COMMAND arrives.
    result_ = 0;
  }
  static const MessageTable& Table() {
    static const MessageTable table = MessageTable::Of<TMenuHost>(
        &TPaletteWindow::Table(), {{WM_COMMAND, &TMenuHost::OnCommand}, {WM_DESTROY, &TMenuHost::OnDestroy}});
    return table;
  }
  const MessageTable& Messages() const override { return Table(); }
  void SetupWindow() override {
    TPaletteWindow::SetupWindow();
    TrackPopupMenu(menu_, GetCursorPos(), *this);
    // Posted after the menu has been tracked, so a command queued before it is still handled while
    // the window exists.
    Post(WM_CLOSE);
  }

 private:
  LResult OnCommand(Message& m) {
    result_ = CommandId(m);
    return 0;
  }
  LResult OnDestroy(Message& m) {
    run_.done = true;
    MessageQueue::Instance().WakeWaiters();
    return DefaultHandler(m);
  }
  PickerRun& run_;
  platform::Menu& menu_;
  int& result_;
};

// Args must hand the picker the same run that is waited on here, or the wait would not end. After
// a successful Create the object is deleted with its window, so picker must not be used after
// Wait; only a failed Create leaves it to be deleted here.
template <class Picker, class... Args>
bool RunPicker(PickerRun& run, Args&&... args) {
  auto* picker = new Picker(std::forward<Args>(args)...);
  picker->DeleteOnDestroy();
  if (!picker->Create()) {
    delete picker;
    return false;
  }
  Wait(run);
  return true;
}

}  // namespace

std::string RectangleText(RectForm form, bool waiting, Point first, Point current, Point turtle) {
  switch (form) {
    case RectForm::Size:
      // For first (10, 50) and current (40, 20) this gives "10 50 30 30". The height is first
      // minus current, since y falls towards the bottom.
      return Number(first.x) + " " + Number(first.y) +
             (waiting ? " ? ?" : " " + Number(current.x - first.x) + " " + Number(first.y - current.y));
    case RectForm::Corners:
      return Number(first.x) + " " + Number(first.y) +
             (waiting ? " [? ?]" : " [" + Number(current.x) + " " + Number(current.y) + "]");
    case RectForm::FromTurtle:
      // The extents to the left, above, right and below the turtle: a turtle at (0, 0), first
      // (-10, 30) and current (20, -15) give "10 30 20 15".
      return Number(turtle.x - first.x) + " " + Number(first.y - turtle.y) +
             (waiting ? " ? ?" : " " + Number(current.x - turtle.x) + " " + Number(turtle.y - current.y));
  }
  return {};
}

Point HoldWithinImage(Point first, Point current) {
  // The second corner may lie only to the right of and below the first, at most 254 away: from (0,
  // 0), a point (300, 10) becomes (254, 0). With both ends counted that is 255 pixels.
  return {std::clamp(current.x, first.x, first.x + 254), std::clamp(current.y, first.y - 254, first.y)};
}

int RunPointPicker(core::Interp& L, environment::TMainWindow& main, std::uint16_t code, std::string& text,
                   bool okEnabled) {
  PickerRun run;
  std::string result;
  // A window that could not be made counts like a cancelled pick: the answer is 2 and text stays
  // as it was.
  if (!RunPicker<TPointPicker>(run, L, main, run, result) || run.cancelled) return 2;
  text = code == kCodeSetpos ? "[" + result + "]" : result;
  return okEnabled ? 1 : 107;
}

int RunDistancePicker(core::Interp& L, environment::TMainWindow& main, std::uint16_t code, std::string& text,
                      bool okEnabled) {
  PickerRun run;
  std::string result;
  const int sign = code == kCodeForward ? 1 : -1;
  if (!RunPicker<TDistancePicker>(run, L, main, run, result, sign) || run.cancelled) return 2;
  text = result;
  return okEnabled ? 1 : 107;
}

int RunRectPicker(core::Interp& L, environment::TMainWindow& main, std::uint16_t code, std::string& text) {
  PickerRun run;
  std::string result;
  if (!RunPicker<TRectPicker>(run, L, main, run, result, code) || run.cancelled) return 2;
  // The brackets are already in the result, added by the picker's own Answer, unlike the point
  // picker's, which are added by its runner.
  text = result;
  return 1;
}

int RunPopupMenu(environment::TMainWindow& main, platform::Menu& menu) {
  PickerRun run;
  int result = 0;
  // A caller cannot tell a host window that failed from a menu left without a choice, as both give
  // 0.
  if (!RunPicker<TMenuHost>(run, main, run, menu, result)) return 0;
  return result;
}

}  // namespace kestrawn::choosers
