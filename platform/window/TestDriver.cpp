// Synthetic input for tests.
#include "platform/window/TestDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"

namespace kestrawn::platform::testing {

namespace {

// Feeds made-up key and mouse events straight to a window's widget, bypassing the desktop. The
// events go through sendEvent, so the widget has handled them when the helper returns, though
// messages it posted may still be queued. The message box helpers work the other way round: they
// start a timer and return, and must be called before the code that opens the box, because that
// call blocks until the box is answered.
void SendKey(Window& w, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text, bool repeat) {
  if (w.Widget() == nullptr) return;
  QKeyEvent e(type, key, mods, text, repeat);
  QCoreApplication::sendEvent(w.Widget(), &e);
}

// The point is in client coordinates, while Qt wants widget coordinates. With a client origin of
// (4, 44), client point (10, 10) becomes (14, 54) in the widget.
void SendMouse(Window& w, QEvent::Type type, Point client, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods) {
  QWidget* widget = w.Widget();
  if (widget == nullptr) return;
  Point origin = w.ClientOriginInWidget();
  QPointF local(client.x + origin.x, client.y + origin.y);
  QPointF global = widget->mapToGlobal(local);
  QMouseEvent e(type, local, global, button, buttons, mods);
  QCoreApplication::sendEvent(widget, &e);
}

void ClickWidget(QWidget& widget) {
  const QPointF centre(widget.width() / 2.0, widget.height() / 2.0);
  const QPointF global = widget.mapToGlobal(centre);
  // Qt's button state describes the moment after the event, so the press lists the left button as
  // held and the release lists none.
  QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(&widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, {});
  QCoreApplication::sendEvent(&widget, &release);
}

// Looks for a shown message box on every tick of a Qt timer of its own and
// acts on the first it finds; then it goes.
void WhenMessageBoxShows(std::function<void(QMessageBox&)> act) {
  // The application object owns the timer, so a poll that never finds a box is freed with it.
  // Ticks arrive only while Qt events are being processed, which the wait inside the message box
  // does.
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (box == nullptr || !box->isVisible()) continue;
      // Stopped before acting, so that events processed during the action cannot trigger a second
      // one. Deletion is deferred because this code runs inside the timer's own signal.
      poll->stop();
      poll->deleteLater();
      act(*box);
      return;
    }
  });
  poll->start(5);
}

}  // namespace

void PressKeyInNextMessageBox(int qtKey) {
  WhenMessageBoxShows([qtKey](QMessageBox& box) {
    // Keys go to the focused widget, usually a button, as they would from a real keyboard; the box
    // itself takes them when nothing has the focus.
    QWidget* target = box.focusWidget() != nullptr ? box.focusWidget() : &box;
    QKeyEvent press(QEvent::KeyPress, qtKey, {});
    QCoreApplication::sendEvent(target, &press);
    // The press may already have finished the box. It still exists here, since ShowMessageBox
    // destroys it only after its wait loop returns.
    QKeyEvent release(QEvent::KeyRelease, qtKey, {});
    QCoreApplication::sendEvent(target, &release);
  });
}

void ClickInNextMessageBox(int answer) {
  WhenMessageBoxShows([answer](QMessageBox& box) {
    // Ids other than IDYES, IDNO and IDOK count as Cancel.
    QMessageBox::StandardButton which = answer == IDYES  ? QMessageBox::Yes
                                        : answer == IDNO ? QMessageBox::No
                                        : answer == IDOK ? QMessageBox::Ok
                                                         : QMessageBox::Cancel;
    // Nothing is clicked when the box lacks that button, and the poll is already over. IDNO on an
    // OkCancel box therefore leaves the box open and its caller waiting.
    if (QAbstractButton* button = box.button(which)) ClickWidget(*button);
  });
}

void KeyPress(Window& w, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, bool autoRepeat) {
  SendKey(w, QEvent::KeyPress, qtKey, modifiers, text, autoRepeat);
}

void KeyRelease(Window& w, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  SendKey(w, QEvent::KeyRelease, qtKey, modifiers, text, false);
}

void TypeKey(Window& w, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  KeyPress(w, qtKey, modifiers, text);
  KeyRelease(w, qtKey, modifiers, text);
}

// The native key is passed as Qt's native virtual key, with scan code and native modifiers 0 and
// no text, for handling that depends on the platform's key code.
void TypeNativeKey(Window& w, int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t nativeKey) {
  if (w.Widget() == nullptr) return;
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(type, qtKey, modifiers, 0, nativeKey, 0);
    QCoreApplication::sendEvent(w.Widget(), &e);
  }
}

// Only this button is reported as held; buttons pressed by earlier calls are not remembered.
void MousePress(Window& w, Point client, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  SendMouse(w, QEvent::MouseButtonPress, client, button, button, modifiers);
}

void MouseRelease(Window& w, Point client, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  SendMouse(w, QEvent::MouseButtonRelease, client, button, Qt::NoButton, modifiers);
}

// Sends the double-click event alone. A full sequence needs MousePress, MouseRelease,
// MouseDoubleClick and MouseRelease in that order.
void MouseDoubleClick(Window& w, Point client, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  SendMouse(w, QEvent::MouseButtonDblClick, client, button, button, modifiers);
}

// A move is caused by no button, so a drag shows only in the held buttons: pass Qt::LeftButton for
// a left drag.
void MouseMove(Window& w, Point client, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  SendMouse(w, QEvent::MouseMove, client, Qt::NoButton, buttons, modifiers);
}

}  // namespace kestrawn::platform::testing
