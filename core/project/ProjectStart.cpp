// The start of a project named on the command line: it is loaded with its
// settings and its startup procedure becomes the first line.
#include <string>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/project/Project.h"
#include "core/text/Texts.h"
#include "core/values/Words.h"

namespace kestrawn::core {

namespace {

// The local name of the startup procedure.
constexpr std::uint16_t kTextLocalStartup = 466;
// A procedure that does not exist, with its name as the datum.
constexpr std::uint16_t kErrUnknownProcedure = 4;

}  // namespace

std::string FindStartupProcedure(Interp& L, std::string* lookedFor) {
  std::string local = L.dict.language == kLocal ? FetchText(L, kTextLocalStartup) : std::string();
  for (const std::string& name : {local, std::string("startup")}) {
    if (name.empty()) continue;
    Node record = FindWordByName(L, name);
    if (record != kNil && At<WordRecord>(L, record)->definition != kNil) return name;
  }
  if (lookedFor != nullptr) *lookedFor = local.empty() ? "startup" : local;
  return {};
}

std::string LoadRunTimeProject(Interp& L, const std::string& name, bool requireStartup) {
  LoadProject(L, name, kLoadSettings, 0);
  if (L.errors.code != 0) return {};
  // Files the project loads are found beside it.
  const std::string& loaded = L.project.currentName;
  std::size_t slash = loaded.find_last_of('/');
  L.files.loadPath = slash == std::string::npos ? std::string() : loaded.substr(0, slash);
  std::string lookedFor;
  std::string startup = FindStartupProcedure(L, &lookedFor);
  if (startup.empty() && requireStartup) SetError(L, kErrUnknownProcedure, MakeTextWord(L, lookedFor));
  return startup;
}

}  // namespace kestrawn::core
