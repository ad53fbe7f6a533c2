// The offscreen program for tests that work dialogs from inside their modal
// runs: scripts queued for the dialogs in the order they open (a dialog
// opened from a script's dialog takes the next script), a count of the
// beeps, the image dialog's answer, pictures of coloured images, and a
// scratch directory for shape files.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <deque>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "choosers/maketurtle/MakeTurtleDialog.h"
#include "core/dict/Dictionary.h"
#include "core/heap/Roots.h"
#include "core/values/Words.h"
#include "graphics/images/ImageFiles.h"
#include "graphics/images/Pictures.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/dialog/TemplateDialog.h"
#include "platform/system/Beep.h"
#include "platform/window/Dialog.h"
#include "tests/environment/OffscreenProgram.h"

namespace kestrawn::choosers::testing {

[[maybe_unused]] inline const bool scriptedDialogsQtApp = platform::testing::UseQtApp<QApplication>;

class ScriptedDialogProgram : public environment::testing::OffscreenProgram<> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    oldBeep_ = platform::SetBeepSink([this](int) { ++beeps; });
    platform::SetDialogTestHook([this](platform::Dialog& d) { RunScript(d); });
  }
  void TearDown() override {
    EXPECT_TRUE(scripts_.empty()) << scripts_.size() << " dialog(s) meant to open did not";
    SetMakeTurtleChoosers({});
    platform::SetBeepSink(oldBeep_);
    platform::SetDialogTestHook({});
    if (!scratch_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(scratch_, ignored);
    }
    OffscreenProgram::TearDown();
  }

  // Runs [script] inside the next dialog that opens; a script that leaves
  // its dialog open fails.
  void Script(std::function<void(platform::TemplateDialog&)> script) { scripts_.push_back(std::move(script)); }
  static bool Open(platform::TemplateDialog& d) { return !static_cast<platform::Dialog&>(d).Ended(); }

  // The image dialog of the shape buttons answers [name] with [phases].
  void ChooseImage(std::string name, std::vector<int> phases = {}) {
    MakeTurtleChoosers c;
    c.image = [name, phases](platform::Window&, std::string& chosen, std::vector<int>& chosenPhases) {
      chosen = name;
      chosenPhases = phases;
      return 1;
    };
    SetMakeTurtleChoosers(std::move(c));
  }

  // A picture of one [width] x [height] image filled with each colour.
  core::Node Picture(std::initializer_list<raster::ColorRef> colours, int width, int height) {
    graphics::TurtleWorld& W = *world;
    // The collector moves nodes: every image waiting here is registered.
    std::vector<core::Node> images(colours.size(), core::kNil);
    core::Rooted roots(*L);
    for (core::Node& image : images) roots.Add(image);
    std::size_t i = 0;
    for (raster::ColorRef colour : colours) {
      raster::BitmapHandle bitmap = W.guarded.GuardedCreateCompatibleBitmap(width, height);
      W.gdi.Get(bitmap)->Fill(colour);
      graphics::OwnedBitmaps owned(W.gdi, bitmap, {});
      images[i++] = graphics::NewImageNode(*L, owned, 0, 0, width, height);
    }
    return graphics::NewPictureOf(*L, images);
  }
  // [picture] as the shape file [name] of the image directory.
  void SaveShapeFile(std::string_view name, core::Node picture) {
    core::Rooted roots(*L, picture);
    core::Node word = core::MakeTextWord(*L, name);
    graphics::SaveImageFile(*L, word, picture);
  }
  // [value] as the value of the variable [name].
  void SetValue(std::string_view name, core::Node value) {
    core::Rooted roots(*L, value);
    core::Node record = core::InternWord(*L, name);
    core::At<core::WordRecord>(*L, record)->value = value;
  }

  // A directory of this test's own, removed with it.
  const std::string& Scratch() {
    if (scratch_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "kestrawn-dialog-XXXXXX").string();
      if (mkdtemp(pattern.data()) != nullptr) scratch_ = pattern;
      EXPECT_FALSE(scratch_.empty()) << "no scratch directory";
    }
    return scratch_;
  }

  int beeps = 0;

 private:
  void RunScript(platform::Dialog& d) {
    if (scripts_.empty()) {
      ADD_FAILURE() << "the dialog " << d.Text() << " opened without a script";
      d.EndDialog(2);
      return;
    }
    auto script = std::move(scripts_.front());
    scripts_.pop_front();
    script(static_cast<platform::TemplateDialog&>(d));
    platform::PumpPendingMessages();
    if (!d.Ended()) {
      ADD_FAILURE() << "the dialog " << d.Text() << " was left open";
      d.EndDialog(2);
    }
  }

  std::deque<std::function<void(platform::TemplateDialog&)>> scripts_;
  std::function<void(int)> oldBeep_;
  std::string scratch_;
};

}  // namespace kestrawn::choosers::testing
