// The test driver: synthetic keys and mouse input delivered to a window's
// widget as the desktop would deliver them, so they take the same road
// through translation and the queue. The dialog hook is in Dialog.h, the
// popup-menu hook in MenuView.h, the message-box hook in MessageBox.h and
// the virtual pointer (SetCursorPos) in Window.h.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

#include "platform/system/Geometry.h"

namespace kestrawn::platform {

class Window;

namespace testing {

// A key press or release, with the text Qt would give it.
void KeyPress(Window& w, int qtKey, Qt::KeyboardModifiers modifiers = {}, const QString& text = {},
              bool autoRepeat = false);
void KeyRelease(Window& w, int qtKey, Qt::KeyboardModifiers modifiers = {}, const QString& text = {});
// Press and release.
void TypeKey(Window& w, int qtKey, Qt::KeyboardModifiers modifiers = {}, const QString& text = {});
// Press and release of a key as the window system reports it: Qt's key (0
// when Qt has none for it) with the native key code (on X the keysym).
void TypeNativeKey(Window& w, int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t nativeKey);

// Mouse input at a point of the window's client area.
void MousePress(Window& w, Point client, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers modifiers = {});
void MouseRelease(Window& w, Point client, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = {});
void MouseDoubleClick(Window& w, Point client, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {});
void MouseMove(Window& w, Point client, Qt::MouseButtons buttons = {}, Qt::KeyboardModifiers modifiers = {});

// The real message box (not the test hook): the next one that shows is
// answered from inside Qt's dispatch, as the user's answer comes, by a key
// typed on it (Enter takes its default button) or by a click on the button
// of an answer (IDOK, IDCANCEL, IDYES, IDNO). Each call answers one box.
void PressKeyInNextMessageBox(int qtKey);
void ClickInNextMessageBox(int answer);

}  // namespace testing
}  // namespace kestrawn::platform
