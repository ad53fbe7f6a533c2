// An interpreter with the core's units for the workspace tests: lines are
// run as the top level runs them (a "to" line reads its definition from the
// lines that follow), files live in a fresh directory of their own, and the
// host has a clipboard.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/Interp.h"
#include "core/data/DataDispatch.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/eval/Evaluator.h"
#include "core/files/FilePrimitives.h"
#include "core/io/OutputSink.h"
#include "core/io/Printer.h"
#include "core/io/TextIo.h"
#include "core/reader/Reader.h"
#include "core/files/FileNames.h"
#include "core/values/Equality.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "core/workspace/Definitions.h"
#include "core/workspace/Editing.h"
#include "core/workspace/Loader.h"
#include "core/workspace/Workspace.h"
#include "tests/support/CoreSession.h"
#include "tests/support/TextHost.h"

#ifndef KESTRAWN_WORKSPACE_FIXTURES
#define KESTRAWN_WORKSPACE_FIXTURES "."
#endif

namespace kestrawn::test {

// A text host without prompts, with a clipboard and a profile.
class WorkspaceHost : public TextHost, public core::ClipboardService, public core::EditorService {
 public:
  core::ClipboardService* Clipboard() override { return this; }
  core::EditorService* Editor() override { return this; }
  // The editor: each request is kept, and the user's answer is [edited].
  std::optional<std::string> EditText(const core::EditRequest& request) override {
    editRequests.push_back(request);
    return edited;
  }
  std::optional<std::string> EditLine(std::string_view, bool, bool) override { return ReadLine(); }
  std::string ClipboardText() override { return clipboard; }
  bool SetClipboardText(std::string_view text) override {
    clipboard = std::string(text);
    return true;
  }
  std::string ProfileString(std::string_view section, std::string_view key, std::string_view fallback) override {
    if (section == "intl" && key == "sDecimal" && !decimal.empty()) return decimal;
    return std::string(fallback);
  }
  std::optional<std::string> ClipboardData(std::string_view format) override {
    if (format != clipboardFormat || clipboardData.empty()) return std::nullopt;
    return clipboardData;
  }
  bool SetClipboardData(std::string_view format, std::string_view data) override {
    clipboardFormat = std::string(format);
    clipboardData = std::string(data);
    return true;
  }
  std::optional<std::vector<core::ClipboardFormat>> ClipboardFormats() override { return std::nullopt; }
  void Close(int code) override {
    ++closes;
    closeCode = code;
  }

  std::string clipboard;
  std::vector<core::EditRequest> editRequests;
  std::optional<std::string> edited;
  // Data of one registered clipboard format.
  std::string clipboardFormat;
  std::string clipboardData;
  std::string decimal;
  int closes = 0;
  int closeCode = -1;
};

// A directory made for one test and removed with it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrawn-ws-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    char* made = mkdtemp(buffer.data());
    if (made != nullptr) path_ = made;
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
  void Write(std::string_view name, std::string_view text) const {
    std::ofstream out(File(name), std::ios::binary);
    out << text;
  }
  std::string Read(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string path_;
};

// [text] as a quoted word of a Logo line: every character that would end
// the word is escaped with a backslash.
inline std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (std::string_view(" \"()*+-/;<=>[]\\~").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

class WorkspaceSession {
 public:
  explicit WorkspaceSession(const std::string& dir = "") : L(host, core::HeapConfig::FromEnvironment()) {
    test::InstallCoreUnits(L, dir);
    L.savedRootCount = L.roots.Count();
  }

  // Runs lines as the top level does: a "to" line takes the lines after it
  // as its body; any other line runs, and an error it leaves is reported.
  // Answers what was printed.
  std::string Lines(const std::vector<std::string>& lines) {
    host.input = std::deque<std::string>(lines.begin(), lines.end());
    while (!host.input.empty()) Turn();
    core::FlushOutput(L);
    return host.Take();
  }

  // One line (and the definition body it reads, when it is a "to" line);
  // the error it left stays set for inspection.
  std::uint16_t Run(std::string_view line) {
    host.input.push_front(std::string(line));
    Step();
    core::FlushOutput(L);
    return L.errors.code;
  }

  // What show writes for [expression], without the line end; the line must
  // run without an error.
  std::string Shown(std::string_view expression) {
    Output();
    EXPECT_EQ(Run("show " + std::string(expression)), 0) << expression;
    std::string out = Output();
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  // The value of a variable, kNil when it has none.
  core::Node ValueOf(std::string_view name) {
    core::Node r = core::FindWordByName(L, name);
    if (r == core::kNil) return core::kNil;
    return core::At<core::WordRecord>(L, r)->value;
  }
  core::Node Record(std::string_view name) { return core::FindWordByName(L, name); }

  // What a value prints as with show.
  std::string Show(core::Node v) {
    core::BeginStringOutput(L);
    L.out.separator = core::Separator::None;
    core::PrintValue(L, v);
    return core::EndStringOutput(L);
  }

  // Printed output since the last call.
  std::string Output() {
    core::FlushOutput(L);
    return host.Take();
  }

  WorkspaceHost host;
  core::Interp L;

 private:
  void Turn() {
    Step();
    if (L.errors.code != 0) core::ReportError(L);
  }

  void Step() {
    core::ClearErrorState(L);
    L.errors.primitive = 0;
    L.errors.name.clear();
    try {
      core::CatchFrameGuard armed(L);
      core::Node line = core::ReadLine(L);
      core::Rooted roots(L, line);
      if (L.errors.code != 0 || core::IsEmptyList(L, line)) return;
      core::Node head = core::At<core::ListNode>(L, line)->first;
      core::Node entry = core::LookupWord(L, head);
      std::uint16_t code = entry == core::kNil ? 0 : core::At<core::WordRecord>(L, entry)->code;
      if (code == core::kCodeTo) {
        core::ReadDefinition(L, core::At<core::ListNode>(L, line)->rest, true);
        return;
      }
      core::RunInstructionList(L, core::kRunTopLevel, line);
      core::EditRequestedProcedures(L);
    } catch (const core::LogoResume&) {
      core::SetValueTop(L, core::kNil);
      core::SetFrameTop(L, core::kNil);
    }
  }
};

}  // namespace kestrawn::test
