// What the tests' interpreters share: the core's units installed, one line
// run as the top level runs it, and the greeting taken off a session's output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Interp.h"
#include "core/data/DataDispatch.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/eval/Evaluator.h"
#include "core/files/FilePrimitives.h"
#include "core/io/OutputSink.h"
#include "core/io/TextIo.h"
#include "core/reader/Reader.h"
#include "core/workspace/Workspace.h"

namespace kestrawn::test {

// Installs the English names and the core's units on [L]; files are named
// from [filesDir] (empty: the working directory).
inline void InstallCoreUnits(core::Interp& L, const std::string& filesDir = "") {
  core::LoadEnglishNames(L);
  core::RegisterTextIo(L);
  core::RegisterWorkspace(L);
  core::RegisterDataUnit(L);
  core::InitFiles(L, filesDir);
}

// One line as the top level runs it, its output flushed; the error it left
// (0 for none), which stays set until the next line.
inline std::uint16_t RunTopLevelLine(core::Interp& L, std::string_view line) {
  core::ClearErrorState(L);
  L.errors.primitive = 0;
  core::Node list = core::ParseTextToList(L, line);
  core::Rooted roots(L, list);
  core::RunInstructionList(L, core::kRunTopLevel, list);
  core::FlushOutput(L);
  return L.errors.code;
}

// [out] without its first [lines] lines: a session's output without the
// greeting.
inline std::string WithoutFirstLines(std::string out, int lines) {
  for (int i = 0; i < lines; ++i) {
    auto nl = out.find('\n');
    out = nl == std::string::npos ? std::string() : out.substr(nl + 1);
  }
  return out;
}

}  // namespace kestrawn::test
