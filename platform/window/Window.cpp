// The library window and the widget that shows it.
#include "platform/window/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QPixmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <bitset>

#include "platform/system/Beep.h"
#include "platform/system/KeyTranslation.h"
#include "platform/window/MenuView.h"
#include "resources/Cp1252.h"
#include "resources/MessageBlock.h"

namespace kestrawn::platform {

namespace {

// Shows each window through a Qt widget and drives it with Windows-style messages. Qt events enter
// at WindowWidget, which posts them as messages, while the program's own calls, such as Move or
// Enable, send theirs at once. rect_ is the window's outer rectangle; the client area, the
// widget's geometry, the backing image and the places of the bars are derived from it through
// NonClient and WidgetInsets, so a change to them ends in ApplyGeometry and ResizeBacking.
// Painting goes into the backing image, and the widget's paintEvent copies that image to the
// screen. A Window can exist without a widget: Create makes it, Destroy removes it, and many
// methods then just update fields or return.
QString ToQt(const std::string& cp1252) { return QString::fromStdString(resources::Cp1252ToUtf8(cp1252)); }

bool IsMouseMessage(MessageId id) { return id >= WM_MOUSEMOVE && id <= WM_MBUTTONDBLCLK; }

// Left button held with Shift gives MK_LBUTTON | MK_SHIFT. Qt reports the buttons as they are
// after the event, so the release of a lone left button carries no MK_LBUTTON. Alt has no bit
// here.
WParam MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WParam keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (mods & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

// Holds the point given to SetCursorPos until WindowWidget::Mouse handles a mouse event, which
// resets it; GetCursorPos prefers it to lastPointer while it is set.
std::optional<Point> virtualPointer;
Point lastPointer;
// Ids are kept here, not pointers, and 0 stands for none, so a window that has gone leaves nothing
// dangling.
WindowId lastActive = 0;
WindowId lastFocus = 0;
WindowId cursorWindow = 0;  // the window whose WM_SETCURSOR runs
int cursorDepth = 0;

}  // namespace

// The key-state table: which keys the window system last reported pressed.
static std::bitset<256> keyStates;

// Shift, Ctrl, Alt and the mouse buttons (1, 2 and 4) are asked of Qt; other keys come from the
// table that NoteKeyState fills. A code of 256 or more reads as not pressed.
bool IsKeyDown(std::uint16_t virtualKey) {
  const bool modifierOrButton = virtualKey == vk::Shift || virtualKey == vk::Control || virtualKey == vk::Menu ||
                                virtualKey == 1 || virtualKey == 2 || virtualKey == 4;
  if (!modifierOrButton) return virtualKey < keyStates.size() && keyStates.test(virtualKey);
  // A plain QCoreApplication fails this cast as a missing one does; in both cases there is no
  // keyboard or mouse state to ask for, so the answer is false.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
  Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
  Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  switch (virtualKey) {
    case vk::Shift: return mods & Qt::ShiftModifier;
    case vk::Control: return mods & Qt::ControlModifier;
    case vk::Menu: return mods & Qt::AltModifier;
    case 1: return buttons & Qt::LeftButton;
    case 2: return buttons & Qt::RightButton;
    case 4: return buttons & Qt::MiddleButton;
    default: return false;
  }
}

// The range check comes first because std::bitset::set throws for an index past its end.
void NoteKeyState(std::uint16_t virtualKey, bool down) {
  if (virtualKey < keyStates.size()) keyStates.set(virtualKey, down);
}

// Unlike IsKeyDown, this reads the table for modifiers too, so it tells what the key events
// reported and not what Qt says now.
bool KeyNotedDown(std::uint16_t virtualKey) { return virtualKey < keyStates.size() && keyStates.test(virtualKey); }

// The table changes when key events reach the widget, so a loop that polls IsKeyDown without
// returning to Qt has to call this to see a key go up or down. The widget posts its key messages,
// so the events handled here mainly fill the queue.
void RefreshKeyState() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

Point GetCursorPos() { return virtualPointer ? *virtualPointer : lastPointer; }

// A desktop may refuse to move the real pointer; the stored point makes GetCursorPos return the
// requested place all the same.
void SetCursorPos(Point screen) {
  virtualPointer = screen;
  QCursor::setPos(screen.x, screen.y);
}

void InstallDesktopBeep() {
  SetBeepSink([](int) { QApplication::beep(); });
}

void PushCursor(const QCursor& cursor) {
  QGuiApplication::setOverrideCursor(cursor);
  ++cursorDepth;
}

// The count matches pops to PushCursor calls: an extra pop returns here and leaves alone an
// override cursor that was set directly through Qt.
void PopCursor() {
  if (cursorDepth == 0) return;
  QGuiApplication::restoreOverrideCursor();
  --cursorDepth;
}

int CursorStackDepth() { return cursorDepth; }

// While WM_SETCURSOR runs, AcceptQueued has put its window in cursorWindow, so a handler's cursor
// lands on the window under the pointer. Outside that message it goes to the window with the mouse
// capture, and with neither the call does nothing.
void SetCursor(const QCursor& cursor) {
  Window* w = Window::FromId(cursorWindow);
  if (w == nullptr) w = Window::Capture();
  if (w != nullptr && w->Widget() != nullptr) w->Widget()->setCursor(cursor);
}

// The result is the position asked for, not yet clamped: at pos 0 SB_LINEUP gives -1, and at pos
// 10 with a page of 5 SB_PAGEDOWN gives 15. SetScrollPos does the clamping. No value means there
// is nothing to move to, as for SB_ENDSCROLL or for tracking when followThumb is off.
std::optional<int> ScrollTarget(WParam w, int pos, int page, int bottom, bool followThumb) {
  switch (LowWord(w)) {
    case SB_LINEUP: return pos - 1;
    case SB_LINEDOWN: return pos + 1;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_THUMBTRACK:
      if (!followThumb) return std::nullopt;
      return HighWord(w);
    case SB_THUMBPOSITION: return HighWord(w);
    case SB_TOP: return 0;
    case SB_BOTTOM: return bottom;
    default: return std::nullopt;
  }
}

// The scroll bars of a window made with WS_HSCROLL or WS_VSCROLL. Windows
// move the thumb themselves in answer to the scroll messages, so the bars
// here never move on their own except while the thumb is dragged.
class ScrollBars {
 public:
  // The range and position are kept here and Sync copies them to the Qt bar, so they can be set
  // before the bar exists. A range such as 0 to 0 hides the bar, and NonClient then gives its
  // strip back to the client area.
  struct Bar {
    int min = 0, max = 0, pos = 0;
    QScrollBar* widget = nullptr;
    bool Shown() const { return widget != nullptr && max > min; }
  };

  ScrollBars(Window& w) : window_(w) {}

  Bar& Of(ScrollBar b) { return b == ScrollBar::Horizontal ? h_ : v_; }
  const Bar& Of(ScrollBar b) const { return b == ScrollBar::Horizontal ? h_ : v_; }

  void Create(QWidget* parent) {
    if (window_.Style() & WS_HSCROLL) h_.widget = Make(parent, ScrollBar::Horizontal);
    if (window_.Style() & WS_VSCROLL) v_.widget = Make(parent, ScrollBar::Vertical);
  }

  // The range must go in before the value, since Qt clamps a value to the range in force: with the
  // old range 0 to 10, a new position of 50 would end as 10. Signals are blocked so that listeners
  // don't take the program's own update for a change by the user. A max below min is treated as an
  // empty range.
  void Sync(Bar& b) {
    if (b.widget == nullptr) return;
    b.widget->blockSignals(true);
    b.widget->setRange(b.min, std::max(b.min, b.max));
    b.widget->setValue(b.pos);
    b.widget->blockSignals(false);
    b.widget->setVisible(b.Shown());
  }

  // The client rectangle starts at 0,0, so its right and bottom edges are where the bars begin;
  // left and top shift them by the widget's own insets, such as the menu bar's height.
  void Place(const Rect& client, int left, int top) {
    const int size = GetSystemMetrics(SM_CXVSCROLL);
    if (v_.widget) v_.widget->setGeometry(left + client.right, top, size, client.Height());
    if (h_.widget) h_.widget->setGeometry(left, top + client.bottom, client.Width(), size);
  }

 private:
  QScrollBar* Make(QWidget* parent, ScrollBar which) {
    auto* bar = new QScrollBar(which == ScrollBar::Horizontal ? Qt::Horizontal : Qt::Vertical, parent);
    // Without this a click on the bar could take the keyboard focus from the window it scrolls.
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
    const MessageId message = which == ScrollBar::Horizontal ? WM_HSCROLL : WM_VSCROLL;
    // The handlers below post by id, so they need no live Window pointer to reach the queue.
    WindowId id = window_.Id();
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar, which, message, id](int action) {
      std::uint16_t code = SB_ENDSCROLL;
      switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: return;
      }
      // Qt emits actionTriggered after it has moved the slider position but before that becomes
      // the bar's value, so this reads the proposed position. It travels in the message's 16-bit
      // high word, which holds 0 to 65535.
      int pos = bar->sliderPosition();
      PostMessage(id, message, CommandWParam(code, static_cast<std::uint16_t>(pos)), 0);
      // Putting the position back cancels Qt's step. From 10, a line down makes Qt propose 11; the
      // slider returns to 10 and moves when the program answers with SetScrollPos. Tracking is
      // left out so that the thumb follows the mouse.
      if (code != SB_THUMBTRACK) bar->setSliderPosition(Of(which).pos);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar, message, id]() {
      // The final position goes out even when the tracking messages were ignored, so a window that
      // doesn't follow the thumb still scrolls once it is let go. SB_ENDSCROLL follows it to close
      // the sequence.
      PostMessage(id, message, CommandWParam(SB_THUMBPOSITION, static_cast<std::uint16_t>(bar->sliderPosition())), 0);
      PostMessage(id, message, CommandWParam(SB_ENDSCROLL, 0), 0);
    });
    return bar;
  }

  Window& window_;
  Bar h_, v_;
};

// The widget of a window: it shows the backing image (and a child's frame)
// and turns Qt's events into queued messages. It runs no handler of the
// program's, except through GuardEventDispatch.
class WindowWidget : public QWidget {
 public:
  WindowWidget(Window& window, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), window_(&window) {
    // Tells Qt not to clear the widget before paintEvent, which would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Clicks and Tab then don't move Qt's focus here; it arrives through Window::SetFocus, since
    // setFocus works whatever the policy.
    setFocusPolicy(Qt::NoFocus);
    // Without tracking Qt sends moves just while a button is held, and WM_MOUSEMOVE would be
    // missing for a free pointer.
    setMouseTracking(true);
  }
  // Destroy calls this before it deletes the widget, so events that Qt delivers during the
  // deletion find no window and are not turned into messages.
  void Detach() { window_ = nullptr; }
  Window* Owner() const { return window_; }
  // True while the Window itself sets geometry; resizeEvent and moveEvent then don't report the
  // change back as one made by the user.
  bool applying = false;

 protected:
  bool event(QEvent* e) override {
    if (window_ != nullptr) {
      switch (e->type()) {
        case QEvent::KeyPress:  // before Qt takes Tab for focus moves
          keyPressEvent(static_cast<QKeyEvent*>(e));
          return true;
        case QEvent::WindowActivate:
          if (isWindow()) Activation(true);
          break;
        case QEvent::WindowDeactivate:
          if (isWindow()) Activation(false);
          break;
        // The desktop can maximize, minimize or restore a window without a call to Show, so the
        // two flags are taken from Qt here. A child has no such state in Qt; Show keeps its flags.
        case QEvent::WindowStateChange:
          if (isWindow()) {
            window_->maximized_ = windowState() & Qt::WindowMaximized;
            window_->minimized_ = windowState() & Qt::WindowMinimized;
          }
          break;
        default:
          break;
      }
    }
    return QWidget::event(e);
  }

  // The insets put the image at the client origin, below a menu bar or inside a child's frame.
  // Nothing is drawn by the program here; RunPaint has already filled the image.
  void paintEvent(QPaintEvent* e) override {
    if (window_ == nullptr) return;
    QPainter p(this);
    auto in = window_->WidgetInsets();
    p.drawImage(in.left, in.top, window_->backing_.Image());
    if (window_->IsChild()) {
      auto nc = window_->NonClient();
      QColor frame(QRgb(PixelOf(GetSysColor(COLOR_WINDOWFRAME))));
      QColor face(QRgb(PixelOf(GetSysColor(COLOR_ACTIVEBORDER))));
      const int w = width(), h = height();
      // A frame one pixel wide is just the line drawn below; a wider one gets the face colour
      // first. nc.right and nc.bottom include the strip of a shown scroll bar, and the bar, being
      // a child widget, is drawn over this fill.
      if (nc.left > 1) {
        p.fillRect(0, 0, w, nc.top, face);
        p.fillRect(0, h - nc.bottom, w, nc.bottom, face);
        p.fillRect(0, 0, nc.left, h, face);
        p.fillRect(w - nc.right, 0, nc.right, h, face);
      }
      if (nc.left > 0) {
        p.setPen(frame);
        // A one-pixel pen draws one pixel beyond the given size, so a width of 100 needs 99 to end
        // on column 99.
        p.drawRect(0, 0, w - 1, h - 1);
      }
    }
    (void)e;
  }

  void resizeEvent(QResizeEvent*) override {
    if (window_ != nullptr && !applying) window_->UserMovedOrResized(Geometry());
  }
  void moveEvent(QMoveEvent*) override {
    // A child's move is not reported: its place is set through Move, also when its frame is
    // dragged.
    if (window_ != nullptr && !applying && isWindow()) window_->UserMovedOrResized(Geometry());
  }

  void keyPressEvent(QKeyEvent* e) override { Key(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { Key(e, false); }

  void mousePressEvent(QMouseEvent* e) override {
    // A press that starts a frame drag posts no message, and the moves and the release that belong
    // to it are kept back too.
    if (StartFrameDrag(e)) return;
    Mouse(e, Down(e->button()));
  }
  // Qt sends this event in place of the second press. A window class that doesn't ask for double
  // clicks must get an ordinary button-down message instead, or it would miss every second click
  // of a fast series.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    bool dbl = window_ != nullptr && window_->GetWindowClass().doubleClicks;
    Mouse(e, dbl ? Down(e->button()) + 2 : Down(e->button()));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (dragEdges_ != 0) {
      dragEdges_ = 0;
      return;
    }
    Mouse(e, Down(e->button()) + 1);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (dragEdges_ != 0) {
      ContinueFrameDrag(e);
      return;
    }
    Mouse(e, WM_MOUSEMOVE);
  }
  void wheelEvent(QWheelEvent* e) override {
    if (window_ == nullptr) return;
    // A notch is 120, so -240 gives -6: six SB_LINEDOWN messages and one SB_ENDSCROLL. A delta
    // smaller than 40 either way divides to 0 and posts nothing.
    int steps = e->angleDelta().y() / 40;  // three lines a notch
    // A window with both bars scrolls vertically; one with just a horizontal bar scrolls sideways
    // with the same wheel.
    MessageId message = (window_->Style() & WS_VSCROLL) ? WM_VSCROLL : WM_HSCROLL;
    if (!(window_->Style() & (WS_VSCROLL | WS_HSCROLL))) return;
    for (int i = 0; i < std::abs(steps); ++i) {
      window_->Post(message, CommandWParam(steps > 0 ? SB_LINEUP : SB_LINEDOWN, 0));
    }
    if (steps != 0) window_->Post(message, CommandWParam(SB_ENDSCROLL, 0));
  }

  void focusInEvent(QFocusEvent*) override {
    if (window_ == nullptr) return;
    WindowId previous = lastFocus;
    lastFocus = window_->Id();
    window_->Post(WM_SETFOCUS, previous);
  }
  void focusOutEvent(QFocusEvent*) override {
    if (window_ == nullptr) return;
    Window* next = Window::FromWidget(QApplication::focusWidget());
    if (lastFocus == window_->Id()) lastFocus = 0;
    window_->Post(WM_KILLFOCUS, next ? next->Id() : 0);
  }

  void closeEvent(QCloseEvent* e) override {
    e->ignore();  // the program decides, through its close query
    // From here the request runs through DefaultSysCommand to WM_CLOSE and CloseWindow, where
    // CanClose decides. Ignoring the event keeps Qt from hiding the window before that answer.
    if (window_ != nullptr) window_->Post(WM_SYSCOMMAND, SC_CLOSE);
  }

 private:
  Rect Geometry() const {
    QRect g = geometry();
    return Rect::FromSize(g.x(), g.y(), g.width(), g.height());
  }

  // For each button Windows numbers down, up and double click in a row, so callers add 1 for the
  // release and 2 for the double click. Buttons other than right and middle count as the left one.
  static MessageId Down(Qt::MouseButton b) {
    if (b == Qt::RightButton) return WM_RBUTTONDOWN;
    if (b == Qt::MiddleButton) return WM_MBUTTONDOWN;
    return WM_LBUTTONDOWN;
  }

  // The other window's id is 0 when activation goes to a widget that belongs to no Window or
  // leaves the program.
  void Activation(bool active) {
    WindowId self = window_->Id();
    WindowId other = 0;
    if (active) {
      other = lastActive;
      lastActive = self;
    } else {
      Window* next = Window::FromWidget(QApplication::activeWindow());
      other = next ? next->Id() : 0;
      if (lastActive == self) lastActive = 0;
    }
    window_->Post(WM_NCACTIVATE, active ? 1 : 0, static_cast<LParam>(other));
    window_->Post(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, static_cast<LParam>(other));
    if (active) window_->Post(WM_QUERYNEWPALETTE);
  }

  void Key(QKeyEvent* e, bool press) {
    if (window_ == nullptr) return;
    auto t = TranslateKey({e->key(), e->modifiers(), e->text(), press, e->nativeVirtualKey()});
    // A key without a translation is dropped before the table is touched, so IsKeyDown doesn't
    // learn of it.
    if (!t) return;
    // The table is updated as Qt reports the key, not when the message is taken from the queue, so
    // it can run ahead of the messages still waiting.
    NoteKeyState(t->virtualKey, press);
    // The 1 is the repeat count in the low bits, as Windows has it. A repeated press with Ctrl
    // held gives 1 | kKeyCtrlDown | kKeyWasDown; a release has kKeyWasDown in every case.
    LParam l = 1;
    if (e->modifiers() & Qt::AltModifier) l |= kKeyAltDown;
    if (e->modifiers() & Qt::ShiftModifier) l |= kKeyShiftDown;
    if (e->modifiers() & Qt::ControlModifier) l |= kKeyCtrlDown;
    if (!press) l |= kKeyReleased | kKeyWasDown;
    if (press && e->isAutoRepeat()) l |= kKeyWasDown;
    MessageQueue::Translation translation{t->charMessage, t->character};
    MessageQueue::Instance().PostKey(window_->Id(), Message{t->message, t->virtualKey, l}, translation,
                                     press && e->isAutoRepeat());
  }

  void Mouse(QMouseEvent* e, MessageId message) {
    if (window_ == nullptr) return;
    QPoint global = e->globalPosition().toPoint();
    lastPointer = {global.x(), global.y()};
    // A real mouse event ends the effect of SetCursorPos.
    virtualPointer.reset();
    auto in = window_->WidgetInsets();
    QPoint local = e->position().toPoint();
    // Message points are in client coordinates: with a menu bar 20 high, the widget point (5, 30)
    // becomes (5, 10). A point over the bar or left of the client area comes out negative.
    Message m{message, MouseKeys(e->buttons(), e->modifiers()), PointLParam(local.x() - in.left, local.y() - in.top)};
    if (message == WM_MOUSEMOVE) {
      MessageQueue::Instance().PostMouseMove(window_->Id(), m);
    } else {
      window_->Post(m.id, m.wParam, m.lParam);
    }
  }

  // Child windows with a sizing frame are resized by dragging the frame.
  bool StartFrameDrag(QMouseEvent* e) {
    if (window_ == nullptr || !window_->IsChild() || !(window_->Style() & WS_THICKFRAME) ||
        e->button() != Qt::LeftButton) {
      return false;
    }
    auto nc = window_->NonClient();
    QPoint p = e->position().toPoint();
    // One bit for each edge: 1 left, 2 top, 4 right, 8 bottom. A corner sets two, so the top left
    // gives 3, and ContinueFrameDrag then moves both edges.
    int edges = 0;
    if (p.x() < nc.left) edges |= 1;
    if (p.y() < nc.top) edges |= 2;
    if (p.x() >= width() - nc.right) edges |= 4;
    if (p.y() >= height() - nc.bottom) edges |= 8;
    if (edges == 0) return false;
    dragEdges_ = edges;
    // Screen coordinates are needed because dragging the left or top edge moves the widget itself
    // under the pointer. Later moves are measured from this start and from dragRect_, so a skipped
    // step leaves no lasting error.
    dragStart_ = e->globalPosition().toPoint();
    dragRect_ = window_->WindowRect();
    return true;
  }

  void ContinueFrameDrag(QMouseEvent* e) {
    QPoint d = e->globalPosition().toPoint() - dragStart_;
    Rect r = dragRect_;
    if (dragEdges_ & 1) r.left += d.x();
    if (dragEdges_ & 2) r.top += d.y();
    if (dragEdges_ & 4) r.right += d.x();
    if (dragEdges_ & 8) r.bottom += d.y();
    // The client area must keep at least a pixel: with a frame of 4 the least width is 9. A
    // smaller rectangle is ignored and the window stays at its last size.
    const int minW = 2 * window_->NonClient().left + 1, minH = 2 * window_->NonClient().top + 1;
    if (r.Width() < minW || r.Height() < minH) return;
    Window* w = window_;
    MessageQueue::Instance().GuardEventDispatch([&] { w->Move(r); });
  }

  Window* window_;
  int dragEdges_ = 0;
  QPoint dragStart_;
  Rect dragRect_;
};

// Links the window into its parent's list but makes no widget; that waits for Create. The title
// stays in its CP1252 bytes and ToQt converts it when it goes to Qt.
Window::Window(Window* parent, std::string title, std::uint32_t style, Rect rect)
    : parent_(parent), title_(std::move(title)), style_(style), rect_(rect), normalRect_(rect),
      enabled_(!(style & WS_DISABLED)), scrollBars_(std::make_unique<ScrollBars>(*this)) {
  if (parent_ != nullptr) parent_->children_.push_back(this);
}

Window::~Window() {
  // Virtual calls made from a destructor no longer reach a derived class, so a class that must see
  // its own destruction has to be destroyed through Destroy before it is deleted.
  Destroy();
  // Children go last-made first; each takes itself out of the list.
  while (!children_.empty()) delete children_.back();
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  // Destroy returns early when there is no widget, so the paint request and the cursor id are
  // cleared here whatever happened there.
  MessageQueue::Instance().CancelPaint(Id());
  if (cursorWindow == Id()) cursorWindow = 0;
}

// Climbs from the given widget to the nearest window's widget, so a focused or grabbing menu bar
// or scroll bar maps to the window that contains it. A widget outside these windows gives null.
Window* Window::FromWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (auto* ww = dynamic_cast<const WindowWidget*>(w)) return ww->Owner();
  }
  return nullptr;
}

// An id may belong to a message target that is no window; the cast then gives null.
Window* Window::FromId(WindowId id) { return dynamic_cast<Window*>(MessageTarget::FromId(id)); }

QWidget* Window::Widget() const { return widget_; }

// The climb stops at the first window that is no child, so for an owned pop-up the answer is the
// pop-up and not its owner.
Window* Window::TopLevel() {
  Window* w = this;
  while (w->IsChild() && w->parent_ != nullptr) w = w->parent_;
  return w;
}

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the tests compare the masked
// value; a plain non-zero test would take a thin border for a caption. WS_THICKFRAME comes first
// and wins over both. Caption and menu count for top-level windows alone, and a scroll bar counts
// while it is shown.
Window::Insets Window::NonClient() const {
  Insets in;
  int frame = 0;
  if (style_ & WS_THICKFRAME) {
    frame = GetSystemMetrics(SM_CXFRAME);
  } else if ((style_ & WS_CAPTION) == WS_DLGFRAME || (style_ & WS_CAPTION) == WS_CAPTION) {
    frame = (style_ & WS_CAPTION) == WS_CAPTION && (IsChild() || !HasModalFrame()) ? GetSystemMetrics(SM_CXBORDER)
                                                                                   : GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style_ & WS_BORDER) {
    frame = GetSystemMetrics(SM_CXBORDER);
  }
  in.left = in.right = in.top = in.bottom = frame;
  if ((style_ & WS_CAPTION) == WS_CAPTION && !IsChild()) in.top += GetSystemMetrics(SM_CYCAPTION);
  if (menu_ != nullptr && !IsChild()) in.top += GetSystemMetrics(SM_CYMENU);
  if (scrollBars_->Of(ScrollBar::Vertical).Shown()) in.right += GetSystemMetrics(SM_CXVSCROLL);
  if (scrollBars_->Of(ScrollBar::Horizontal).Shown()) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return in;
}

// Works from the style bits alone and so leaves scroll bars out. With WS_THICKFRAME and
// WS_CAPTION, a frame of 4 and a caption of 20, the client {0, 0, 100, 50} gives {-4, -24, 104,
// 54}.
Rect Window::AdjustWindowRect(const Rect& client, std::uint32_t style, bool menu) {
  int frame = 0;
  if (style & WS_THICKFRAME) {
    frame = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_CAPTION) == WS_DLGFRAME || (style & WS_CAPTION) == WS_CAPTION) {
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    frame = GetSystemMetrics(SM_CXBORDER);
  }
  int top = frame;
  if ((style & WS_CAPTION) == WS_CAPTION) top += GetSystemMetrics(SM_CYCAPTION);
  if (menu) top += GetSystemMetrics(SM_CYMENU);
  return {client.left - frame, client.top - top, client.right + frame, client.bottom + frame};
}

// The part of NonClient that lies inside the widget. For a top-level window that is the menu bar
// and the scroll bars: with frame 4, caption 20, menu 20 and a vertical bar of 16, NonClient has
// left 4, top 44, right 20, bottom 4, and this leaves 0, 20, 16, 0. The left inset serves as the
// frame width because nothing else is added to it.
Window::Insets Window::WidgetInsets() const {
  Insets in = NonClient();
  if (IsChild()) return in;
  // A top-level window's frame and caption are the desktop's.
  int frame = in.left;
  int caption = (style_ & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0;
  in.left -= frame;
  in.right -= frame;
  in.top -= frame + caption;
  in.bottom -= frame;
  return in;
}

// The origin is 0,0 whatever the window's place. A window smaller than its frame gets an empty
// client area, not a negative one.
Rect Window::ClientRect() const {
  Insets in = NonClient();
  return {0, 0, std::max(0, rect_.Width() - in.left - in.right), std::max(0, rect_.Height() - in.top - in.bottom)};
}

// A child's rectangle counts from its parent's client area while Qt counts from the parent's
// widget, so the parent's insets are added. For a top-level window the desktop's frame is taken
// off: {100, 100, 500, 400} with frame 4 and caption 20 gives {104, 124, 496, 396}.
// UserMovedOrResized does the reverse, so change the two together.
Rect Window::WidgetGeometry() const {
  Insets nc = NonClient(), wi = WidgetInsets();
  if (IsChild()) {
    Insets pin = parent_ ? parent_->WidgetInsets() : Insets{};
    return rect_.Offset(pin.left, pin.top);
  }
  return {rect_.left + (nc.left - wi.left), rect_.top + (nc.top - wi.top), rect_.right - (nc.right - wi.right),
          rect_.bottom - (nc.bottom - wi.bottom)};
}

void Window::ApplyTrackingLimits(const Rect& g) {
  MinMaxInfo info;
  info.minTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  // A handler edits the limits through this pointer to a local, so the message has to be sent,
  // never posted.
  Send(WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&info));
  if (widget_ == nullptr) return;
  // The limits are the window rectangle's; the desktop's frame and caption
  // lie outside the widget.
  const int frameWidth = rect_.Width() - g.Width(), frameHeight = rect_.Height() - g.Height();
  // Turns a limit on the window's side into one on the widget's. With a limit of 200, a frame of 8
  // and a given side of 150, the result is 150 as a minimum and 192 as a maximum. A limit at or
  // above kNoTrackLimit stays unlimited and has no frame taken off.
  auto widgetSide = [](int window, int frame, int given, bool least) {
    const int side = window >= kNoTrackLimit ? kNoTrackLimit : std::clamp(window - frame, 0, kNoTrackLimit);
    return least ? std::min(side, given) : std::max(side, given);
  };
  // Both take in [g], so neither can push the widget off it.
  widget_->setMinimumSize(widgetSide(info.minTrackSize.x, frameWidth, g.Width(), true),
                          widgetSide(info.minTrackSize.y, frameHeight, g.Height(), true));
  widget_->setMaximumSize(widgetSide(info.maxTrackSize.x, frameWidth, g.Width(), false),
                          widgetSide(info.maxTrackSize.y, frameHeight, g.Height(), false));
}

void Window::ApplyGeometry() {
  if (widget_ == nullptr) return;
  widget_->applying = true;
  Rect g = WidgetGeometry();
  // The limits go first because Qt clamps setGeometry to the minimum and maximum size in force.
  if (!IsChild()) ApplyTrackingLimits(g);
  widget_->setGeometry(g.left, g.top, std::max(g.Width(), 0), std::max(g.Height(), 0));
  Insets wi = WidgetInsets();
  if (menuView_) {
    menuView_->Bar()->setGeometry(0, 0, g.Width(), GetSystemMetrics(SM_CYMENU));
  }
  scrollBars_->Place(ClientRect(), wi.left, wi.top);
  // A child's place in the widget depends on this window's insets, so a menu bar that appears must
  // shift the children as well. Owned pop-ups are in screen coordinates and are left alone.
  for (Window* child : children_) {
    if (child->IsChild()) child->ApplyGeometry();
  }
  widget_->applying = false;
}

void Window::ResizeBacking() {
  Rect client = ClientRect();
  int oldW = backing_.Width(), oldH = backing_.Height();
  if (client.Width() == oldW && client.Height() == oldH) return;
  ColorRef fill = GetWindowClass().background.value_or(GetSysColor(COLOR_WINDOW));
  backing_.Resize(client.Width(), client.Height(), fill);
  // Only the uncovered strips need painting, as the old pixels stay. Growing from 100 by 50 to 120
  // by 60 invalidates {100, 0, 120, 60} and {0, 50, 120, 60}; shrinking invalidates nothing.
  if (client.Width() > oldW) Invalidate(Rect{oldW, 0, client.Width(), client.Height()});
  if (client.Height() > oldH) Invalidate(Rect{0, oldH, client.Width(), client.Height()});
}

// Takes over a geometry the widget already has, so it doesn't set it again. Being called from Qt's
// event dispatch, it posts WM_SIZE and WM_MOVE where Move sends them.
void Window::UserMovedOrResized(const Rect& g) {
  Rect old = rect_;
  if (IsChild()) {
    Insets pin = parent_ ? parent_->WidgetInsets() : Insets{};
    rect_ = g.Offset(-pin.left, -pin.top);
  } else {
    Insets nc = NonClient(), wi = WidgetInsets();
    rect_ = {g.left - (nc.left - wi.left), g.top - (nc.top - wi.top), g.right + (nc.right - wi.right),
             g.bottom + (nc.bottom - wi.bottom)};
  }
  // normalRect_ is the rectangle to restore to, so a maximized or minimized size must not
  // overwrite it.
  if (!maximized_ && !minimized_) normalRect_ = rect_;
  if (rect_.Width() != old.Width() || rect_.Height() != old.Height()) {
    ResizeBacking();
    widget_->applying = true;
    scrollBars_->Place(ClientRect(), WidgetInsets().left, WidgetInsets().top);
    if (menuView_) menuView_->Bar()->setGeometry(0, 0, g.Width(), GetSystemMetrics(SM_CYMENU));
    widget_->applying = false;
    Rect c = ClientRect();
    Post(WM_SIZE, maximized_ ? SIZE_MAXIMIZED : (minimized_ ? SIZE_MINIMIZED : SIZE_RESTORED),
         MakeLParam(static_cast<std::uint16_t>(c.Width()), static_cast<std::uint16_t>(c.Height())));
  }
  if (rect_.left != old.left || rect_.top != old.top) {
    Post(WM_MOVE, 0, PointLParam(rect_.left, rect_.top));
  }
}

bool Window::Create() {
  if (widget_ != nullptr) return true;
  // A parent or owner must have its widget first, as the new widget is tied to it below.
  if (parent_ != nullptr && !parent_->IsCreated()) return false;
  QWidget* parentWidget = IsChild() && parent_ ? parent_->widget_ : nullptr;
  Qt::WindowFlags flags;
  if (!IsChild()) {
    flags = Qt::Window;
    if (Qt::WindowType kind = TopLevelKind(); kind != Qt::Window) flags = kind;
    if ((style_ & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
  }
  widget_ = new WindowWidget(*this, parentWidget, flags);
  // The limits go to the desktop with the native window, not after it.
  if (!IsChild()) ApplyTrackingLimits(WidgetGeometry());
  if (!IsChild() && parent_ != nullptr && parent_->widget_ != nullptr) {
    // An owned pop-up stays above its owner; it is no Qt child of it, so
    // that disabling the owner leaves the pop-up as it is.
    widget_->winId();
    // windowHandle() is null until a native window exists; the winId() call above makes it.
    if (QWindow* owner = parent_->widget_->window()->windowHandle()) widget_->windowHandle()->setTransientParent(owner);
  }
  widget_->setWindowTitle(ToQt(title_));
  if (icon_) widget_->setWindowIcon(QIcon(QPixmap::fromImage(raster::ToQImage(*icon_))));
  widget_->setCursor(QCursor(GetWindowClass().cursor));
  scrollBars_->Create(widget_);
  // Image, invalid area and geometry are ready before WM_CREATE goes out, so its handler can
  // measure the client area and draw.
  ResizeBacking();
  invalid_ = ClientRect();
  eraseOnPaint_ = true;
  ApplyGeometry();
  widget_->setEnabled(enabled_);
  if (!IsChild()) ApplyFrameFlags();
  // The default handler answers WM_CREATE by creating the children, which by now find this
  // window's widget in place. A result of -1 refuses creation and the widget is removed again.
  if (Send(WM_CREATE) == -1) {
    delete widget_;
    widget_ = nullptr;
    return false;
  }
  if (style_ & WS_VISIBLE) {
    style_ &= ~WS_VISIBLE;
    // A Show made before the widget existed has left its wish in maximized_, which takes effect
    // here.
    Show(maximized_ ? ShowCommand::ShowMaximized : ShowCommand::ShowNormal);
  } else if (IsChild()) {
    // Qt shows every child of a widget that is shown unless the child was
    // hidden explicitly; a child made without WS_VISIBLE stays hidden.
    widget_->hide();
  }
  Invalidate();
  return true;
}

// An owned window stays above its owner; the desktop keeps only windows of
// the kinds that belong to another (dialogs, tools) above it, and is told
// of the owner only for those.
Qt::WindowType Window::TopLevelKind() const { return parent_ != nullptr ? Qt::Dialog : Qt::Window; }

void Window::SetupWindow() {
  std::vector<Window*> children = children_;  // creating may add children
  for (Window* child : children) {
    // Children marked deleteOnDestroy_ are not created along with the parent; they wait for a
    // Create of their own.
    if (!child->IsCreated() && !child->deleteOnDestroy_) child->Create();
  }
}

// Asks down the tree and stops at the first refusal. Owned pop-ups are in children_ as well, so
// one of them can keep its owner open; children that have no widget are not asked.
bool Window::CanClose() {
  for (Window* child : children_) {
    if (child->IsCreated() && !child->CanClose()) return false;
  }
  return true;
}

void Window::CloseWindow() {
  if (CanClose()) Destroy();
}

void Window::Destroy() {
  if (widget_ == nullptr || destroying_) return;
  // A WM_DESTROY handler may call Destroy again; the flag makes that inner call return at once.
  destroying_ = true;
  std::vector<Window*> children = children_;
  for (Window* child : children) {
    // Destroying one child can take others out of children_ or lead to their deletion, so each
    // pointer from the copy is looked up in the list before it is used.
    if (std::find(children_.begin(), children_.end(), child) != children_.end()) child->Destroy();
  }
  Send(WM_DESTROY);
  // Timers and paint requests are dropped after WM_DESTROY, so those its handler made go too.
  MessageQueue::Instance().KillTimers(Id());
  MessageQueue::Instance().CancelPaint(Id());
  invalid_ = {};
  if (QWidget::mouseGrabber() == widget_) widget_->releaseMouse();
  // The view goes before the widget because its menu bar is a child of that widget and would be
  // deleted with it.
  menuView_.reset();
  widget_->Detach();
  delete widget_;
  widget_ = nullptr;
  if (lastActive == Id()) lastActive = 0;
  if (lastFocus == Id()) lastFocus = 0;
  destroying_ = false;
  if (deleteOnDestroy_) {
    deleteOnDestroy_ = false;
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    // The object may outlive its parent until the queue deletes it, so it leaves the parent's list
    // now and the destructor finds no parent to touch.
    parent_ = nullptr;
    // Ownership passes to the queue. A plain delete here could pull the object from under a
    // handler of its own that is still on the call stack.
    MessageQueue::Instance().DeleteLater(std::unique_ptr<MessageTarget>(this));
  }
}

void Window::SetIcon(std::optional<raster::IconImage> icon) {
  icon_ = std::move(icon);
  if (widget_ != nullptr)
    widget_->setWindowIcon(icon_ ? QIcon(QPixmap::fromImage(raster::ToQImage(*icon_))) : QIcon());
}

void Window::SetText(std::string title) {
  title_ = std::move(title);
  if (widget_ != nullptr) widget_->setWindowTitle(ToQt(title_));
}

bool Window::IsVisible() const { return widget_ != nullptr && widget_->isVisible(); }

void Window::Show(ShowCommand command) {
  const bool wasVisible = IsVisible();
  if (command == ShowCommand::Hide) {
    style_ &= ~WS_VISIBLE;
  } else {
    style_ |= WS_VISIBLE;
  }
  // Without a widget the command is just remembered in the style and the flags.
  if (widget_ == nullptr) {
    maximized_ = command == ShowCommand::ShowMaximized;
    minimized_ = command == ShowCommand::ShowMinimized || command == ShowCommand::Minimize ||
                 command == ShowCommand::ShowMinNoActive;
    return;
  }
  const bool activate = command == ShowCommand::ShowNormal || command == ShowCommand::Show ||
                        command == ShowCommand::ShowMaximized || command == ShowCommand::Restore;
  widget_->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  switch (command) {
    case ShowCommand::Hide:
      widget_->hide();
      break;
    case ShowCommand::ShowMinimized:
    case ShowCommand::Minimize:
    case ShowCommand::ShowMinNoActive:
      minimized_ = true;
      // A child has no iconic form in Qt, so minimizing hides it.
      if (IsChild()) {
        widget_->hide();
      } else {
        widget_->showMinimized();
      }
      break;
    case ShowCommand::ShowMaximized:
      if (IsChild()) {
        // Saved on the first maximize only; a second one would store the maximized rectangle as
        // the one to restore. For the same reason maximized_ is set before Move, which then leaves
        // normalRect_ alone.
        if (!maximized_) normalRect_ = rect_;
        maximized_ = true;
        minimized_ = false;
        Insets in = NonClient();
        Rect pc = parent_ ? parent_->ClientRect() : Rect{};
        // The frame is pushed outside the parent's client area so that the child's own client area
        // fills it: a parent client of 300 by 200 and insets of 4 give {-4, -4, 304, 204}.
        Move({pc.left - in.left, pc.top - in.top, pc.right + in.right, pc.bottom + in.bottom});
        widget_->show();
        widget_->raise();
      } else {
        widget_->showMaximized();
        maximized_ = true;
        minimized_ = false;
      }
      break;
    case ShowCommand::ShowNormal:
    case ShowCommand::Restore:
    case ShowCommand::ShowNoActivate:
      if (IsChild()) {
        minimized_ = false;
        if (maximized_) {
          maximized_ = false;
          Move(normalRect_);
        }
        widget_->show();
      } else {
        widget_->showNormal();
        minimized_ = maximized_ = false;
      }
      break;
    case ShowCommand::Show:
    case ShowCommand::ShowNA:
      if (IsChild() && minimized_) minimized_ = false;
      widget_->show();
      break;
  }
  if (!IsChild() && activate && command != ShowCommand::Hide) widget_->activateWindow();
  // Compares what Qt shows before and after, so showing a child whose parent is hidden sends
  // nothing.
  if (wasVisible != IsVisible()) Send(WM_SHOWWINDOW, IsVisible() ? 1 : 0);
}

void Window::Enable(bool enable) {
  if (enabled_ == enable) return;
  enabled_ = enable;
  if (widget_ != nullptr) widget_->setEnabled(enable);
  Send(WM_ENABLE, enable ? 1 : 0);
}

void Window::BringToTop() {
  if (widget_ == nullptr) return;
  widget_->raise();
  if (!IsChild()) widget_->activateWindow();
}

void Window::Raise() {
  if (widget_ != nullptr) widget_->raise();
}

void Window::SetFocus() {
  if (widget_ == nullptr) return;
  // Qt gives the keyboard to a widget in the active window, so the top-level window is activated
  // before the focus is set.
  if (!widget_->window()->isActiveWindow()) widget_->window()->activateWindow();
  widget_->setFocus(Qt::OtherFocusReason);
}

void Window::Activate() {
  if (widget_ == nullptr) return;
  widget_->window()->raise();
  widget_->window()->activateWindow();
}

void Window::SetCapture() {
  if (widget_ != nullptr) widget_->grabMouse();
}

// Releases the grab of whichever widget holds it, not just of one that belongs to a Window.
void Window::ReleaseCapture() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}

Window* Window::Focus() { return FromWidget(QApplication::focusWidget()); }
Window* Window::Active() { return FromWidget(QApplication::activeWindow()); }
Window* Window::Capture() { return FromWidget(QWidget::mouseGrabber()); }

void Window::Move(const Rect& rect, bool repaint) {
  Rect old = rect_;
  if (old == rect) return;
  WindowPos pos{rect, rect.left == old.left && rect.top == old.top,
                rect.Width() == old.Width() && rect.Height() == old.Height()};
  Send(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LParam>(&pos));
  rect_ = rect;
  if (!maximized_ && !minimized_) normalRect_ = rect;
  // Widget and backing image take the new size before WM_SIZE and WM_MOVE are sent, so handlers
  // see and draw on the final state. A rectangle with the same corner but another width sends
  // WM_SIZE alone.
  ApplyGeometry();
  if (!pos.noSize) {
    ResizeBacking();
    if (repaint) Invalidate();
    Rect c = ClientRect();
    Send(WM_SIZE, maximized_ ? SIZE_MAXIMIZED : SIZE_RESTORED,
         MakeLParam(static_cast<std::uint16_t>(c.Width()), static_cast<std::uint16_t>(c.Height())));
  }
  if (!pos.noMove) Send(WM_MOVE, 0, PointLParam(rect.left, rect.top));
}

Point Window::ClientToScreen(Point p) const {
  Insets nc = NonClient();
  if (!IsChild() || parent_ == nullptr) return {rect_.left + nc.left + p.x, rect_.top + nc.top + p.y};
  // Each level adds its place and insets: in a parent whose client area starts at (104, 124), a
  // child at (10, 20) with a frame of 1 maps its (0, 0) to (115, 145).
  return parent_->ClientToScreen({rect_.left + nc.left + p.x, rect_.top + nc.top + p.y});
}

Point Window::ClientOriginInWidget() const {
  Insets in = WidgetInsets();
  return {in.left, in.top};
}

Point Window::ScreenToClient(Point p) const {
  Point origin = ClientToScreen({0, 0});
  return {p.x - origin.x, p.y - origin.y};
}

// Minimized is tested first, so a window with both flags set reports minimized.
WindowPlacement Window::Placement() const {
  WindowPlacement wp;
  wp.show = minimized_ ? ShowCommand::ShowMinimized
                       : (maximized_ ? ShowCommand::ShowMaximized
                                     : (IsVisible() ? ShowCommand::ShowNormal : ShowCommand::Hide));
  wp.minPosition = minPosition_;
  wp.normal = normalRect_;
  return wp;
}

void Window::SetPlacement(const WindowPlacement& wp) {
  minPosition_ = wp.minPosition;
  // Moving a maximized or minimized window would spoil its present place, so the rectangle is just
  // stored for the later restore.
  if (maximized_ || minimized_) {
    normalRect_ = wp.normal;
  } else {
    Move(wp.normal);
  }
  Show(wp.show);
  // A window that was maximized or minimized skipped the Move above, and Qt may restore it to a
  // rectangle of its own; this puts it where the placement says. When it is there already, Move
  // returns at once.
  if (wp.show == ShowCommand::ShowNormal || wp.show == ShowCommand::Restore) Move(wp.normal);
}

// Schedules a repaint from the backing image and runs no paint handler. Pixels drawn into the
// image outside RunPaint need this to reach the screen.
void Window::Present(const Rect& rect) {
  if (widget_ == nullptr) return;
  Rect r = rect.Intersect(ClientRect());
  if (r.IsEmpty()) return;
  Insets in = WidgetInsets();
  widget_->update(r.left + in.left, r.top + in.top, r.Width(), r.Height());
}

void Window::Invalidate(std::optional<Rect> rect, bool erase) {
  Rect r = rect.value_or(ClientRect()).Intersect(ClientRect());
  if (r.IsEmpty() || widget_ == nullptr) return;
  // One rectangle covers everything invalid, so two small areas in opposite corners grow to nearly
  // the whole client area. Likewise a single request to erase holds for the whole until Validate.
  invalid_ = invalid_.Union(r);
  eraseOnPaint_ = eraseOnPaint_ || erase;
  MessageQueue::Instance().RequestPaint(Id());
}

void Window::Validate() {
  invalid_ = {};
  eraseOnPaint_ = false;
  MessageQueue::Instance().CancelPaint(Id());
}

// Paints at once; RunPaint's Validate also withdraws the request still waiting in the queue, so
// the area isn't painted twice.
void Window::Update() {
  if (!invalid_.IsEmpty()) Send(WM_PAINT);
}

void Window::RunPaint() {
  Rect r = invalid_;
  bool erase = eraseOnPaint_;
  // Cleared before painting, so that an Invalidate made while painting counts as a new request and
  // isn't wiped out at the end.
  Validate();
  if (r.IsEmpty()) return;
  bool erased = false;
  if (erase) erased = Send(WM_ERASEBKGND, 0, reinterpret_cast<LParam>(&r)) != 0;
  // The last value is true when erasing was asked for and WM_ERASEBKGND returned 0, as it does by
  // default for a class without a background; Paint then has to cover the area itself.
  PaintContext pc{backing_, r, erase && !erased};
  Paint(pc);
  Present(r);
}

void Window::EraseBackground(const Rect& rect) {
  if (auto bg = GetWindowClass().background) backing_.Fill(rect, *bg);
}

void Window::Paint(PaintContext&) {}

void Window::Scroll(int dx, int dy, std::optional<Rect> area) {
  Rect a = area.value_or(ClientRect()).Intersect(ClientRect());
  if (a.IsEmpty() || (dx == 0 && dy == 0)) return;
  backing_.Scroll(dx, dy, a);
  // The part of the area that holds old pixels after the shift. For {0, 0, 100, 100} and dy -10 it
  // is {0, 0, 100, 90}, and the strip {0, 90, 100, 100} is invalidated. A shift as large as the
  // area leaves nothing, and all of it is painted anew.
  Rect moved = a.Offset(dx, dy).Intersect(a);
  // What was invalid moves with the pixels; the strips uncovered are new.
  if (!invalid_.IsEmpty()) invalid_ = invalid_.Offset(dx, dy).Intersect(ClientRect());
  if (moved.IsEmpty()) {
    Invalidate(a);
  } else {
    if (moved.top > a.top) Invalidate(Rect{a.left, a.top, a.right, moved.top});
    if (moved.bottom < a.bottom) Invalidate(Rect{a.left, moved.bottom, a.right, a.bottom});
    if (moved.left > a.left) Invalidate(Rect{a.left, a.top, moved.left, a.bottom});
    if (moved.right < a.right) Invalidate(Rect{moved.right, a.top, a.right, a.bottom});
  }
  Present(a);
}

void Window::SetScrollRange(ScrollBar bar, int min, int max) {
  auto& b = scrollBars_->Of(bar);
  bool wasShown = b.Shown();
  b.min = min;
  b.max = max;
  // std::clamp requires its upper bound not to be below the lower, hence the std::max for a range
  // given with max under min.
  b.pos = std::clamp(b.pos, min, std::max(min, max));
  scrollBars_->Sync(b);
  // The client area changed size.
  if (wasShown != b.Shown() && widget_ != nullptr) ClientAreaChanged();
}

void Window::SetScrollPos(ScrollBar bar, int pos) {
  auto& b = scrollBars_->Of(bar);
  b.pos = std::clamp(pos, b.min, std::max(b.min, b.max));
  scrollBars_->Sync(b);
}

int Window::GetScrollPos(ScrollBar bar) const { return scrollBars_->Of(bar).pos; }

std::pair<int, int> Window::GetScrollRange(ScrollBar bar) const {
  const auto& b = scrollBars_->Of(bar);
  return {b.min, b.max};
}

// The window keeps a plain pointer, so the menu must outlive its use here; the view alone is
// owned.
void Window::SetMenu(Menu* menu) {
  if (IsChild() || menu == menu_) return;
  const bool hadMenu = menu_ != nullptr;
  // The old view refers to the old menu, so it goes before menu_ changes.
  menuView_.reset();
  menu_ = menu;
  if (widget_ != nullptr && menu_ != nullptr) {
    auto* bar = new QMenuBar(widget_);
    // A native bar would sit outside the widget, while NonClient reserves its height inside.
    bar->setNativeMenuBar(false);
    menuView_ = std::make_unique<MenuView>(*menu_, *this, bar);
    bar->show();
  }
  if (widget_ == nullptr) return;
  // A bar that replaces another takes its place and width at once.
  if (hadMenu == (menu_ != nullptr)) {
    if (menuView_) ApplyGeometry();
    return;
  }
  // The window keeps its rectangle: the client area shrinks or grows by
  // the bar.
  ClientAreaChanged();
}

Menu& Window::SystemMenu() {
  if (!systemMenu_) {
    systemMenu_ = std::make_unique<Menu>();
    const auto& block = resources::MessageBlock::Program();
    auto text = [&](std::uint16_t n, const char* fallback) { return block.Text(n).value_or(fallback); };
    systemMenu_->Append(0, SC_RESTORE, text(453, "&Restore"));
    systemMenu_->Append(0, SC_MOVE, text(454, "&Move"));
    if (style_ & WS_THICKFRAME) systemMenu_->Append(0, SC_SIZE, text(455, "&Size"));
    if (style_ & WS_MINIMIZEBOX) systemMenu_->Append(0, SC_MINIMIZE, text(456, "Mi&nimize"));
    if (style_ & WS_MAXIMIZEBOX) systemMenu_->Append(0, SC_MAXIMIZE, text(457, "Ma&ximize"));
    systemMenu_->AppendSeparator();
    systemMenu_->Append(0, SC_CLOSE, text(458, "&Close"));
    // Set after the entries are in, so that building the menu doesn't call ApplyFrameFlags, which
    // itself asks for this menu. From then on, removing SC_CLOSE from the menu also takes the
    // close button off the frame.
    systemMenu_->SetObserver([this](Menu&) { ApplyFrameFlags(); });
  }
  return *systemMenu_;
}

// Qt heeds the single button hints once CustomizeWindowHint is set. A button needs a caption,
// WS_SYSMENU and its entry in the system menu, so the frame and that menu agree.
void Window::ApplyFrameFlags() {
  if (widget_ == nullptr || IsChild()) return;
  Qt::WindowFlags flags = widget_->windowFlags();
  Qt::WindowFlags wanted = flags | Qt::CustomizeWindowHint;
  auto set = [&](Qt::WindowType hint, bool on) { wanted = on ? (wanted | hint) : (wanted & ~hint); };
  const bool captioned = (style_ & WS_CAPTION) == WS_CAPTION;
  const bool hasMenu = captioned && (style_ & WS_SYSMENU) != 0;
  const Menu& sm = SystemMenu();
  set(Qt::FramelessWindowHint, !captioned);
  set(Qt::WindowTitleHint, captioned);
  set(Qt::WindowSystemMenuHint, hasMenu);
  set(Qt::WindowMinimizeButtonHint, hasMenu && sm.Find(SC_MINIMIZE) != nullptr);
  set(Qt::WindowMaximizeButtonHint, hasMenu && sm.Find(SC_MAXIMIZE) != nullptr);
  set(Qt::WindowCloseButtonHint, hasMenu && sm.Find(SC_CLOSE) != nullptr);
  // Setting flags hides the widget and can remake the native window, so nothing is done when they
  // already match.
  if (wanted == flags) return;
  const bool visible = widget_->isVisible();
  widget_->setWindowFlags(wanted);  // this hides the widget
  ApplyGeometry();
  if (visible) widget_->show();
}

void Window::FrameChanged() {
  if (widget_ == nullptr) return;
  ApplyFrameFlags();
  ClientAreaChanged();
  Invalidate();
}

// For changes inside an unchanged rect_, such as a bar that appears. Geometry and backing image
// come first, so the WM_SIZE handler finds the new client area in place.
void Window::ClientAreaChanged() {
  ApplyGeometry();
  ResizeBacking();
  Rect c = ClientRect();
  Send(WM_SIZE, maximized_ ? SIZE_MAXIMIZED : SIZE_RESTORED,
       MakeLParam(static_cast<std::uint16_t>(c.Width()), static_cast<std::uint16_t>(c.Height())));
}

bool Window::SetTimer(std::uint32_t timerId, int milliseconds) {
  return MessageQueue::Instance().SetTimer(Id(), timerId, milliseconds);
}

void Window::KillTimer(std::uint32_t timerId) { MessageQueue::Instance().KillTimer(Id(), timerId); }

// Messages other than mouse ones pass straight through. A mouse message is refused when the hit
// test says HTNOWHERE; otherwise the cursor is chosen before the message is handled. The hit test
// takes screen coordinates, so the client point is converted first.
bool Window::AcceptQueued(Message& m) {
  if (!IsMouseMessage(m.id) || widget_ == nullptr) return true;
  Point screen = ClientToScreen({PointX(m.lParam), PointY(m.lParam)});
  if (Send(WM_NCHITTEST, 0, PointLParam(screen.x, screen.y)) == HTNOWHERE) return false;
  // A handler may lead to another mouse message being accepted, so the former value is put back
  // and not just cleared.
  WindowId previous = cursorWindow;
  cursorWindow = Id();
  Send(WM_SETCURSOR, Id(), MakeLParam(static_cast<std::uint16_t>(HTCLIENT), static_cast<std::uint16_t>(m.id)));
  cursorWindow = previous;
  return true;
}

LResult Window::DefaultSysCommand(std::uint16_t command) {
  // Windows keeps the low four bits of a system command for its own use, so they are masked off
  // before comparing.
  switch (command & 0xFFF0) {
    case SC_CLOSE: return Send(WM_CLOSE);
    case SC_MINIMIZE: Show(ShowCommand::Minimize); return 0;
    case SC_MAXIMIZE: Show(ShowCommand::ShowMaximized); return 0;
    case SC_RESTORE: Show(ShowCommand::Restore); return 0;
    case SC_KEYMENU:
      if (menuView_ && !menuView_->Bar()->actions().isEmpty()) {
        menuView_->Bar()->setActiveAction(menuView_->Bar()->actions().first());
      }
      return 0;
    default: return 0;
  }
}

LResult Window::DefaultHandler(Message& m) {
  switch (m.id) {
    case WM_CREATE:
      SetupWindow();
      return 0;
    case WM_PAINT:
      RunPaint();
      return 0;
    case WM_ERASEBKGND:
      if (!GetWindowClass().background || m.lParam == 0) return 0;
      EraseBackground(*reinterpret_cast<const Rect*>(m.lParam));
      return 1;
    case WM_CLOSE:
      CloseWindow();
      return 0;
    case WM_SYSCOMMAND:
      return DefaultSysCommand(LowWord(m.wParam));
    case WM_SYSKEYDOWN:
      if (m.wParam == vk::Menu) {
        // Alt pressed and released alone opens the menu. The press arms it, and another key in
        // between disarms it: Alt down, F, Alt up opens nothing here. A repeat of Alt held down
        // must not arm it again after such a key, hence the test.
        if (!(m.lParam & kKeyWasDown)) altArmed_ = true;
      } else {
        altArmed_ = false;
        if (m.wParam == vk::F1 + 3) TopLevel()->Post(WM_SYSCOMMAND, SC_CLOSE);  // Alt+F4
      }
      return 0;
    case WM_SYSKEYUP:
      if (m.wParam == vk::Menu && altArmed_) {
        altArmed_ = false;
        // The menu bar belongs to the top-level window, so Alt released in a child must go there.
        return TopLevel()->Send(WM_SYSCOMMAND, SC_KEYMENU);
      }
      return 0;
    case WM_KEYDOWN:
    case WM_SYSCHAR:
      altArmed_ = false;
      return 0;
    case WM_SETCURSOR:
      // The parent is asked before the child, and a non-zero answer from it ends the search, so a
      // parent can set the cursor over its children.
      if (IsChild() && parent_ != nullptr && parent_->Send(WM_SETCURSOR, m.wParam, m.lParam) != 0) return 1;
      // When a child passes the message up, wParam still holds the child's id, so the parent
      // doesn't set its own class cursor for it.
      if (m.wParam == Id() && widget_ != nullptr) widget_->setCursor(QCursor(GetWindowClass().cursor));
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_NCACTIVATE:
      return 1;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    default:
      return 0;
  }
}

}  // namespace kestrawn::platform
