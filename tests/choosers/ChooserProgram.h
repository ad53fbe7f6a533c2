// The choosers over the real main window on Qt's offscreen platform, with
// the interpreter, its primitives and the turtle world behind them, and
// the means to work a chooser's dialog from inside its modal run.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "choosers/ChooserHost.h"
#include "core/Interp.h"
#include "core/data/DataDispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/eval/Run.h"
#include "core/files/FilePrimitives.h"
#include "core/heap/Roots.h"
#include "core/io/OutputSink.h"
#include "core/io/TextIo.h"
#include "core/reader/Reader.h"
#include "core/values/Words.h"
#include "core/workspace/Workspace.h"
#include "graphics/turtles/TurtleWorld.h"
#include "platform/dialog/DialogDriver.h"
#include "platform/dialog/TemplateDialog.h"
#include "platform/system/Beep.h"
#include "tests/environment/OffscreenProgram.h"

namespace kestrawn::choosers::testing {

[[maybe_unused]] inline const bool qtApp = platform::testing::UseQtApp<QApplication>;

// Runs [script] in every dialog that opens while it exists, the dialogs
// opened inside it included; counts them and keeps their captions.
class DialogScript {
 public:
  explicit DialogScript(std::function<void(platform::TemplateDialog&)> script) {
    old_ = platform::SetDialogTestHook([this, script = std::move(script)](platform::Dialog& d) {
      ++opened;
      captions.push_back(d.Text());
      script(static_cast<platform::TemplateDialog&>(d));
      // A script that leaves its dialog open would hang the test.
      if (!d.Ended()) {
        platform::PumpPendingMessages();
        if (!d.Ended()) {
          ADD_FAILURE() << "the dialog " << d.Text() << " was left open";
          d.EndDialog(2);
        }
      }
    });
  }
  ~DialogScript() { platform::SetDialogTestHook(old_); }
  int opened = 0;
  std::vector<std::string> captions;

 private:
  std::function<void(platform::Dialog&)> old_;
};

class ChooserProgram : public environment::testing::OffscreenProgram<> {
 protected:
  void SetUp() override {
    OffscreenProgram::SetUp();
    EnterPrimitives();
    L->savedRootCount = L->roots.Count();
    choosers = std::make_unique<ChooserHost>(*L, *main);
    host->SetChoosers(choosers.get());
    oldBeep_ = platform::SetBeepSink([this](int) { ++beeps; });
  }
  void TearDown() override {
    platform::SetBeepSink(oldBeep_);
    host->SetChoosers(nullptr);
    main->SetChooserEntry({});
    main->SetEditorChooserEntry({});
    choosers.reset();
    OffscreenProgram::TearDown();
  }

  ChooserDispatch& Dispatch() { return choosers->Dispatch(); }

  // Runs a line as the top level does; answers the error code it left.

  // A request as the command line's F9 makes it for [word].
  ChooserRequest LineRequest(std::uint16_t code, std::string word = {}) {
    ChooserRequest r;
    r.code = code;
    r.text = std::move(word);
    r.flags = ChooserFlags{true, true, true, true, false};
    return r;
  }

  std::unique_ptr<ChooserHost> choosers;
  int beeps = 0;

 private:
  std::function<void(int)> oldBeep_;
};

}  // namespace kestrawn::choosers::testing
