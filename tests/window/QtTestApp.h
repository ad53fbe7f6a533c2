// A Qt application object for the whole test program, on the offscreen
// platform, and a clean message queue around each test.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <memory>

#include "platform/system/MessageQueue.h"

namespace kestrawn::platform::testing {

template <class App>
class QtAppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<App>(argc_, argv_);
  }
  void TearDown() override {
    MessageQueue::Instance().Reset();
    app_.reset();
  }

 private:
  int argc_ = 1;
  char name_[16] = "window_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<App> app_;
};

// Registers the environment once per test program, however many files
// name it: each test file uses UseQtApp<App> at namespace scope.
template <class App>
inline const bool UseQtApp = (::testing::AddGlobalTestEnvironment(new QtAppEnvironment<App>), true);

// Each test starts and ends with an empty queue.
class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override { MessageQueue::Instance().Reset(); }
  void TearDown() override { MessageQueue::Instance().Reset(); }
};

}  // namespace kestrawn::platform::testing
