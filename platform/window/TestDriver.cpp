// Synthetic input for tests.
#include "platform/window/TestDriver.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/window/Window.h"

namespace kestrawn::platform::testing {

namespace {

void SendKey(Window& w, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text, bool repeat) {
  if (w.Widget() == nullptr) return;
  QKeyEvent e(type, key, mods, text, repeat);
  QCoreApplication::sendEvent(w.Widget(), &e);
}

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

}  // namespace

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

void MousePress(Window& w, Point client, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  SendMouse(w, QEvent::MouseButtonPress, client, button, button, modifiers);
}

void MouseRelease(Window& w, Point client, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  SendMouse(w, QEvent::MouseButtonRelease, client, button, Qt::NoButton, modifiers);
}

void MouseDoubleClick(Window& w, Point client, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  SendMouse(w, QEvent::MouseButtonDblClick, client, button, button, modifiers);
}

void MouseMove(Window& w, Point client, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  SendMouse(w, QEvent::MouseMove, client, Qt::NoButton, buttons, modifiers);
}

}  // namespace kestrawn::platform::testing
