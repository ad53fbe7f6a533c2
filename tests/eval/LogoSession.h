// An interpreter with the core's units for the evaluator's tests, fed lines
// like the console: Session runs them through the top-level loop and answers
// what was printed, Run runs one line and keeps the error for inspection.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Interp.h"
#include "core/host/ClipboardService.h"
#include "core/data/DataDispatch.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/eval/Evaluator.h"
#include "core/files/FilePrimitives.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/io/TextIo.h"
#include "core/reader/Reader.h"
#include "core/startup/TopLevel.h"
#include "core/workspace/Definitions.h"
#include "core/workspace/Workspace.h"
#include "tests/support/CoreSession.h"
#include "tests/support/TextHost.h"

namespace kestrawn::test {

// A text host that writes no prompts and can ask the evaluator to stop
// after a number of polls.
class SessionHost : public TextHost {
 public:
  std::optional<std::string> EditLine(std::string_view, bool, bool) override { return ReadLine(); }
  bool StopRequested() override {
    ++polls;
    if (interp != nullptr) {
      long frames = 0;
      for (core::Node f = interp->stacks.frames; f != core::kNil; f = core::At<core::OperatorFrame>(*interp, f)->next)
        ++frames;
      if (frames > maxFrames) maxFrames = frames;
    }
    return stopAfter > 0 && polls >= stopAfter;
  }
  // A clipboard that holds data of registered formats, by format name; the
  // session has it only once a test sets [clipboardOn].
  class DataClipboard final : public core::ClipboardService {
   public:
    std::string ClipboardText() override { return {}; }
    bool SetClipboardText(std::string_view) override { return false; }
    std::optional<std::string> ClipboardData(std::string_view format) override {
      auto it = data.find(std::string(format));
      if (it == data.end()) return std::nullopt;
      return it->second;
    }
    bool SetClipboardData(std::string_view format, std::string_view bytes) override {
      data = {{std::string(format), std::string(bytes)}};
      return true;
    }
    std::optional<std::vector<core::ClipboardFormat>> ClipboardFormats() override { return std::nullopt; }
    std::map<std::string, std::string> data;
  };
  core::ClipboardService* Clipboard() override { return clipboardOn ? &clipboard : nullptr; }
  DataClipboard clipboard;
  bool clipboardOn = false;
  long polls = 0;
  long stopAfter = 0;  // 0: never
  // The most frames on the stack at any poll.
  const core::Interp* interp = nullptr;
  long maxFrames = 0;
};

class LogoSession {
 public:
  LogoSession() : L(host, core::HeapConfig::FromEnvironment()) {
    InstallCoreUnits(L);
    L.savedRootCount = L.roots.Count();
    host.interp = &L;
  }

  // The lines through the top-level loop, as the console runs them; the
  // output without the greeting.
  std::string Session(const std::vector<std::string>& lines) {
    host.input = std::deque<std::string>(lines.begin(), lines.end());
    host.output.clear();
    core::RunLogo(L, core::StartupOptions{}, {});
    // The greeting is the first two lines.
    return WithoutFirstLines(host.Take(), 2);
  }

  // One line as the top level runs it; the error it left (0 for none), which
  // stays set until Report or the next Run.
  std::uint16_t Run(std::string_view line) {
    L.errors.name.clear();
    return RunTopLevelLine(L, line);
  }

  // Defines a procedure from the text of its definition list, e.g.
  // "[x] [print :x]".
  void Define(std::string_view name, std::string_view definition) {
    core::ClearErrorState(L);
    core::Node text = core::ParseTextToList(L, definition);
    core::Rooted roots(L, text);
    ASSERT_NE(core::Define(L, name, text), core::kNil) << "defining " << name;
  }

  // What a value prints as with show.
  std::string Show(core::Node v) {
    core::BeginStringOutput(L);
    L.out.separator = core::Separator::None;
    core::PrintValue(L, v);
    return core::EndStringOutput(L);
  }

  // The value of a variable, kNil when it has none.
  core::Node ValueOf(std::string_view name) {
    core::Node r = core::FindWordByName(L, name);
    if (r == core::kNil) return core::kNil;
    return core::At<core::WordRecord>(L, r)->value;
  }

  // Printed output since the last call.
  std::string Output() {
    core::FlushOutput(L);
    return host.Take();
  }

  SessionHost host;
  core::Interp L;
};

}  // namespace kestrawn::test
