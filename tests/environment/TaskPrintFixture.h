// The windowed program with the primitives entered and a directory of its
// own for task files, pictures and printouts; and a hook that works every
// dialog opened while it exists.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataDispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/eval/Run.h"
#include "core/files/FilePrimitives.h"
#include "core/io/OutputSink.h"
#include "core/io/TextIo.h"
#include "core/reader/Reader.h"
#include "core/workspace/Workspace.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/dialog/TemplateDialog.h"
#include "platform/system/Beep.h"
#include "platform/window/Dialog.h"
#include "tests/environment/OffscreenProgram.h"

namespace kestrawn::environment::testing {

// Runs [script] in every dialog that opens while it exists; a dialog the
// script leaves open fails the test and is ended.
class DialogScript {
 public:
  explicit DialogScript(std::function<void(platform::TemplateDialog&)> script) {
    old_ = platform::SetDialogTestHook([this, script = std::move(script)](platform::Dialog& d) {
      ++opened;
      script(static_cast<platform::TemplateDialog&>(d));
      if (!d.Ended()) {
        platform::PumpPendingMessages();
        if (!d.Ended()) {
          ADD_FAILURE() << "the dialog was left open";
          d.EndDialog(-2);
        }
      }
    });
  }
  ~DialogScript() { platform::SetDialogTestHook(old_); }
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;
  int opened = 0;

 private:
  std::function<void(platform::Dialog&)> old_;
};

class TaskPrintProgram : public OffscreenProgram<> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    if (HasFatalFailure()) return;
    char pattern[] = "/tmp/kestrawn-taskprint-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    pumpAfterRun = true;
    EnterPrimitives(dir);
    L->files.problemPath = dir;
    L->savedRootCount = L->roots.Count();
    oldBeep_ = platform::SetBeepSink([this](int) { ++beeps; });
  }
  void TearDown() override {
    platform::SetBeepSink(oldBeep_);
    OffscreenProgram::TearDown();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }

  // Runs a line as the top level does; answers the error code it left.

  std::string Path(std::string_view name) const { return dir + "/" + std::string(name); }
  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  void Write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(std::string_view name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir;
  int beeps = 0;

 private:
  std::function<void(int)> oldBeep_;
};

}  // namespace kestrawn::environment::testing
