// The QGuiApplication of the text tests, made on first use and deleted at the end of the run.
#include <memory>

#include <QGuiApplication>

#include <gtest/gtest.h>

#include "tests/raster/RasterTestSupport.h"

namespace kestrawn::raster::testing {

namespace {

std::unique_ptr<QGuiApplication> app;

class GuiEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { app.reset(); }
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "raster_text_tests";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace kestrawn::raster::testing
