// edit and editfile: the editor's text from the workspace or a file, and
// back.
#include "core/workspace/Editing.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/eval/Evaluator.h"
#include "core/files/FileNames.h"
#include "core/files/SafeWrite.h"
#include "core/heap/Roots.h"
#include "core/io/OutputSink.h"
#include "core/values/Checks.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "core/workspace/Definitions.h"
#include "core/workspace/Loader.h"
#include "core/workspace/WorkspaceInternal.h"

namespace kestrawn::core {

namespace {

// The printout of one name for the editor: its procedure, or an empty
// definition of that name to fill in.
void PrintForEditing(Interp& L, Node name, std::string& title) {
  // CheckName has set the error by then, and the loop in EditRequestedProcedures stops on it.
  if (CheckName(L, name)) return;
  const std::string text = WordText(L, name);
  // The names are joined by blanks, so editing [a b] gives the title "a b"; LoadText later takes
  // that title as the name of the text.
  if (!title.empty()) title += ' ';
  title += text;
  Node record = FindWordByName(L, text);
  if (record != kNil && At<WordRecord>(L, record)->definition != kNil) {
    PrintProcedure(L, record);
    return;
  }
  // The skeleton is written here because PrintProcedure, under the mode 0 set by the caller,
  // answers error 4 for a name without a definition.
  PrintText(L, ToKeyword(L));
  PutOutputChar(L, ' ');
  PrintText(L, text);
  NewLine(L);
  PrintText(L, EndKeyword(L));
  NewLine(L);
  NewLine(L);
}

// The whole file, or nullopt when it cannot be read; an empty text for a
// file that does not exist.
std::optional<std::string> ReadFileText(const std::string& osName) {
  std::FILE* f = std::fopen(osName.c_str(), "rb");
  if (f == nullptr) {
    if (errno == ENOENT) return std::string();
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  // The error mark belongs to the stream, so it has to be read before fclose.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return text;
}

}  // namespace

void EditRequestedProcedures(Interp& L) {
  if (!L.eval.editRequested) return;
  // Cleared before anything can fail or return, so that one request is served at most once.
  L.eval.editRequested = false;
  Node names = L.workspace.editNames;
  Rooted r(L, names);
  EditorService* editor = L.host.Editor();
  if (editor == nullptr || names == kNil) return;
  EditRequest request;
  {
    // Mode 0 makes PrintProcedure write title, body and end line; mode 2 would stop after the
    // title and mode 3 before the end line, and such text could not be loaded back whole.
    const std::uint8_t savedMode = L.workspace.printoutMode;
    L.workspace.printoutMode = 0;
    // The block bounds the capture: the text is copied out before its end, and the destructor then
    // gives the outer sink back before the editor opens or an error returns.
    ws::MemoryOutput out(L, kSinkEscapes);
    if (IsList(L, names)) {
      for (Node n = names; n != kNil && L.errors.code == 0; n = At<ListNode>(L, n)->rest)
        PrintForEditing(L, At<ListNode>(L, n)->first, request.title);
    } else {
      PrintForEditing(L, names, request.title);
    }
    request.text = out.Text();
    L.workspace.printoutMode = savedMode;
  }
  // One bad name keeps the editor closed, even when other names were already printed.
  if (L.errors.code != 0) return;
  std::optional<std::string> edited = editor->EditText(request);
  if (!edited) return;
  LoadText(L, std::move(*edited), request.title);
}

void EditFile(Interp& L, Node nameWord) {
  if (CheckName(L, nameWord)) return;
  EditorService* editor = L.host.Editor();
  if (editor == nullptr) return;
  std::string name = WordText(L, nameWord);
  // Completes the name in place: this error still carries the word as given, the later ones the
  // completed name.
  if (!CompletePathInProjectDir(L, name, ".lgo")) {
    SetError(L, kErrFileFailed, nameWord);
    return;
  }
  const std::string osName = OsFileName(name);
  std::optional<std::string> text = ReadFileText(osName);
  if (!text) {
    SetError(L, kErrFileFailed, MakeTextWord(L, name));
    return;
  }
  std::optional<std::string> edited = editor->EditText({name, std::move(*text)});
  if (!edited) return;
  if (!ReplaceFileContents(osName, *edited)) SetError(L, kErrFileFailed, MakeTextWord(L, name));
}

}  // namespace kestrawn::core
