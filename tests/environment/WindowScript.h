// Driving the real main window in tests: a host that runs one step of a
// script each time the command line waits for a line, and typing through
// Qt key events.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string_view>

#include "environment/WindowHost.h"
#include "platform/system/MessageQueue.h"
#include "platform/system/MessageTarget.h"
#include "platform/window/TestDriver.h"
#include "platform/window/Window.h"

namespace kestrawn::environment::testing {

// Runs a function when its message comes, so that a step runs inside the
// pump of whoever waits.
class Probe : public platform::MessageTarget {
 public:
  std::function<void()> action;
  platform::LResult DefaultHandler(platform::Message&) override {
    if (action) action();
    return 0;
  }
};

// The host, with a step of the script run each time the command line waits
// for a line.
class ScriptedHost : public WindowHost {
 public:
  using WindowHost::WindowHost;
  void SetRunState(core::RunState state) override {
    WindowHost::SetRunState(state);
    if (state == core::RunState::Idle && !steps.empty()) {
      probe.action = steps.front();
      steps.pop_front();
      platform::PostMessage(probe.Id(), platform::WM_USER);
    }
  }
  std::deque<std::function<void()>> steps;
  Probe probe;
};

// Qt keys for the characters the tests type.
inline void TypeText(platform::Window& w, std::string_view text) {
  for (char c : text) {
    int key = 0;
    if (c >= 'a' && c <= 'z') key = Qt::Key_A + (c - 'a');
    else if (c >= '0' && c <= '9') key = Qt::Key_0 + (c - '0');
    else if (c == ' ') key = Qt::Key_Space;
    else if (c == '.') key = Qt::Key_Period;
    else if (c == '"') key = Qt::Key_QuoteDbl;
    else if (c == '[') key = Qt::Key_BracketLeft;
    else if (c == ']') key = Qt::Key_BracketRight;
    else if (c == '.') key = Qt::Key_Period;
    else if (c == '-') key = Qt::Key_Minus;
    else if (c == '\r') key = Qt::Key_Return;
    ASSERT_NE(key, 0) << "no key for " << c;
    platform::testing::TypeKey(w, key, {}, c == '\r' ? QString("\r") : QString(QChar(c)));
  }
}

}  // namespace kestrawn::environment::testing
