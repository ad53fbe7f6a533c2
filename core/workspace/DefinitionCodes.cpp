// The file unit's codes that belong to the workspace: define, text, the
// printouts, edit, load, loadlibrary and the save family.
#include <string>

#include "core/Interp.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/errors/Fatal.h"
#include "core/eval/Evaluator.h"
#include "core/files/FileNames.h"
#include "core/files/TempFile.h"
#include "core/io/TextIo.h"
#include "core/text/Texts.h"
#include "core/values/Checks.h"
#include "core/values/Lists.h"
#include "core/values/Numbers.h"
#include "core/values/Words.h"
#include "core/workspace/Definitions.h"
#include "core/workspace/Loader.h"
#include "core/workspace/WorkspaceInternal.h"

namespace kestrawn::core {

namespace {

constexpr std::uint16_t kErrToNotHere = 0x0510;
constexpr std::uint16_t kErrLoadInProgress = 0x0310;
// The record types a library takes from a project file: everything but the
// settings and the picture of the graphics window.
constexpr std::uint16_t kLibraryRecordMask = 0x7F6;
constexpr char kProjectClipboardFormat[] = "LOGOPROJECT";

void Edit(Interp& L, std::uint8_t given) {
  if (CheckInputCount(L, given, 1, 2)) {
    DropValues(L, given);
    return;
  }
  Node number = given == 2 ? PopValue(L) : kNil;
  Node names = PopValue(L);
  Rooted r(L, names);
  if (number != kNil) IntegerInRange(L, number, 0, 250);
  if (L.errors.code == 0) L.workspace.editNames = names;
}

void Load(Interp& L, Node name) {
  if (L.loadOpen) {
    SetError(L, kErrLoadInProgress, EmptyListNode(L));
    return;
  }
  if (CheckName(L, name)) return;
  LoadSourceFile(L, WordText(L, name));
}

// loadlibrary: a project merged into the workspace with its things buried,
// read by the project reader. The clipboard's project data goes through a
// temporary file that belongs to this call alone and is removed on every
// road out.
void LoadLibrary(Interp& L, Node nameWord) {
  if (CheckName(L, nameWord)) return;
  std::string name = WordText(L, nameWord);
  TempFile temp;
  ResolveLoadFileName(L, name, L.files.projectPath, ".lgp", "LGP", kProjectClipboardFormat, temp);
  if (L.errors.code != 0) return;
  if (!temp.IsOpen() && !FileExists(name)) {
    SetError(L, kErrFileFailed, MakeTextWord(L, name));
    return;
  }
  if (!L.workspace.hooks.loadProject) {
    SetError(L, kErrNotAvailable, nameWord);
    return;
  }
  L.workspace.hooks.loadProject(L, name, temp.IsOpen() ? temp.Descriptor() : -1, kLibraryRecordMask);
  L.workspace.environmentModified = true;
}

Node Dispatch(Interp& L, std::uint16_t code, std::uint8_t given) {
  switch (code) {
    case kCodeDefine: {
      Node text = PopValue(L);
      Node name = PopValue(L);
      DefineValue(L, name, text);
      return kNil;
    }
    case kCodeText:
      return ProcedureText(L, PopValue(L));
    case kCodeSave:
      ws::SaveWorkspace(L, given, ws::SaveKind::Save);
      return kNil;
    case kCodeAppend:
      ws::SaveWorkspace(L, given, ws::SaveKind::Append);
      return kNil;
    case kCodeSavelibrary:
      ws::SaveWorkspace(L, given, ws::SaveKind::Library);
      return kNil;
    case kCodeEdit:
      Edit(L, given);
      return kNil;
    case kCodeLoad:
      Load(L, PopValue(L));
      return kNil;
    case kCodeTo:
      SetError(L, kErrToNotHere, EmptyListNode(L));
      return kNil;
    case kCodeEnd:
      SetError(L, kErrStrayEnd, EmptyListNode(L));
      return kNil;
    case kCodePots:
      PrintAllTitles(L);
      return kNil;
    case kCodePo: {
      Node n = MakeListFromStack(L, given);
      Rooted r(L, n);
      std::uint8_t saved = L.workspace.printoutMode;
      L.workspace.printoutMode = 0;
      for (; n != kNil && L.errors.code == 0; n = At<ListNode>(L, n)->rest)
        ws::PrintNamed(L, At<ListNode>(L, n)->first);
      L.workspace.printoutMode = saved;
      return kNil;
    }
    case kCodeLoadlibrary:
      LoadLibrary(L, PopValue(L));
      return kNil;
    default:
      PrintText(L, FetchText(L, kTextUnknownCode));
      FlushOutput(L);
      FatalError(L, code);
  }
}

}  // namespace

bool IsDefinitionsCode(std::uint16_t code) {
  return (code >= kCodeDefine && code <= kCodePo) || code == kCodeAppend || code == kCodeLoadlibrary ||
         code == kCodeSavelibrary;
}

Node DefinitionsDispatch(Interp& L, std::uint16_t code, std::uint8_t given) {
  Node result = Dispatch(L, code, given);
  if (L.errors.code != 0 && L.errors.primitive == 0) L.errors.primitive = code;
  return result;
}

}  // namespace kestrawn::core
