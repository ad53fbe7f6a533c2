// The windows' part of a project on Qt's offscreen platform: the layout,
// the command window's colours and the icon a project holds come back when
// it is loaded with its settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/host/TextDevice.h"
#include "core/project/Project.h"
#include "environment/ProjectWindows.h"
#include "tests/environment/OffscreenProgram.h"
#include "tests/graphics/images/ImageSession.h"

namespace kestrawn::environment {
namespace {

class ProjectWindowsTest : public testing::OffscreenProgram<> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    InstallWindowProjectHooks(*L, *main);
    char pattern[] = "/tmp/kestrawn-projwin-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    OffscreenProgram::TearDown();
  }
  std::filesystem::path dir_;
};

TEST_F(ProjectWindowsTest, TheLayoutColoursAndIconComeBackWithTheSettings) {
  const std::string file = (dir_ / "windows.lgp").string();
  main->ShowTextScreen();
  L->host.Text().SetTextAttribute(0x1E);
  const auto image = graphics::testing::Bmp24(8, 8, [](int x, int) { return x < 4 ? 0x0000FFu : 0x00FF00u; });
  const auto mask = graphics::testing::Bmp1(8, 8, [](int, int y) { return y == 0; });
  L->project.icon.assign(image.begin(), image.end());
  L->project.icon.append(mask.begin(), mask.end());
  core::SaveProject(*L, file);
  ASSERT_EQ(L->errors.code, 0);

  main->ShowSplitScreen();
  L->host.Text().SetTextAttribute(0xF0);
  L->project.icon.clear();
  EXPECT_FALSE(main->Icon().has_value());
  core::LoadProject(*L, file, core::kLoadSettings, 0);
  ASSERT_EQ(L->errors.code, 0);
  EXPECT_EQ(main->Layout(), ScreenLayout::Text);
  EXPECT_EQ(L->host.Text().TextAttribute(), 0x1E);
  ASSERT_TRUE(main->Icon().has_value());
  EXPECT_EQ(main->Icon()->Width(), 8);
  // A left-half red, right-half green image; its top row is transparent.
  EXPECT_EQ(main->Icon()->xorPlane.Pixel(1, 3), platform::Rgb(255, 0, 0));
  EXPECT_EQ(main->Icon()->xorPlane.Pixel(6, 3), platform::Rgb(0, 255, 0));
}

}  // namespace
}  // namespace kestrawn::environment
