// save, append and savelibrary: the workspace written as Logo source.
//
// The text is what the printouts write to a file (to ... end blocks, make
// and pprop instructions) in the escaped form that the reader gives back
// word for word, so that loading it into an empty workspace restores the
// procedures, variables and property lists exactly. Pictures can't be
// written as text and are left out; secret procedures are never written.
#include <cstdio>
#include <string>

#include "core/Interp.h"
#include "core/dict/Dictionary.h"
#include "core/dict/PrimitiveNames.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Errors.h"
#include "core/files/FileNames.h"
#include "core/heap/Allocator.h"
#include "core/io/Printer.h"
#include "core/values/Checks.h"
#include "core/values/Equality.h"
#include "core/values/Lists.h"
#include "core/values/Predicates.h"
#include "core/values/Words.h"
#include "core/workspace/Definitions.h"
#include "core/workspace/Workspace.h"
#include "core/workspace/WorkspaceInternal.h"

namespace kestrawn::core {

namespace {

// Whether two pairs of the list share a property, so that pprop lines could
// not rebuild it.
bool HasRepeatedProperty(Interp& L, Node list) {
  Node a = list;
  Node b = kNil;
  Rooted r(L, a, b);
  for (; a != kNil && At<ListNode>(L, a)->rest != kNil; a = At<ListNode>(L, At<ListNode>(L, a)->rest)->rest) {
    for (b = At<ListNode>(L, At<ListNode>(L, a)->rest)->rest; b != kNil && At<ListNode>(L, b)->rest != kNil;
         b = At<ListNode>(L, At<ListNode>(L, b)->rest)->rest)
      if (ValuesEqual(L, At<ListNode>(L, a)->first, At<ListNode>(L, b)->first)) return true;
  }
  return false;
}

void PrintPlistInstruction(Interp& L, std::uint16_t code) {
  PrintText(L, NameOfCode(L, code, PrimitiveLanguage(L)));
  L.out.separator = Separator::AfterWord;
}

// A property list as instructions that rebuild it in its order: pprop puts
// each pair in front, so the pairs are written last first; a list in which
// a property repeats is written whole with setplist.
void WritePlist(Interp& L, Node record) {
  Node list = At<WordRecord>(L, record)->plist;
  Node reversed = kNil;
  Rooted r(L, list, reversed);
  if (HasRepeatedProperty(L, list)) {
    PrintPlistInstruction(L, kCodeSetplist);
    PrintQuotedValue(L, ws::NameWord(L, record));
    PutOutputChar(L, ' ');
    PutOutputChar(L, '[');
    L.out.separator = Separator::None;
    for (Node n = list; n != kNil && At<ListNode>(L, n)->rest != kNil;
         n = At<ListNode>(L, At<ListNode>(L, n)->rest)->rest) {
      Node value = At<ListNode>(L, At<ListNode>(L, n)->rest)->first;
      if (ContainsPicture(L, value)) continue;
      PrintValue(L, At<ListNode>(L, n)->first);
      PrintValue(L, value);
    }
    PutOutputChar(L, ']');
    NewLine(L);
    return;
  }
  Node n = list;
  r.Add(n);
  for (; n != kNil && At<ListNode>(L, n)->rest != kNil; n = At<ListNode>(L, At<ListNode>(L, n)->rest)->rest)
    reversed = Cons(L, n, reversed);
  for (Node p = reversed; p != kNil; p = At<ListNode>(L, p)->rest) {
    Node pair = At<ListNode>(L, p)->first;
    Node value = At<ListNode>(L, At<ListNode>(L, pair)->rest)->first;
    if (ContainsPicture(L, value)) continue;
    PrintPlistInstruction(L, kCodePprop);
    PrintQuotedValue(L, ws::NameWord(L, record));
    L.out.separator = Separator::AfterWord;
    PrintQuotedValue(L, At<ListNode>(L, pair)->first);
    L.out.separator = Separator::AfterWord;
    PrintQuotedValue(L, value);
    NewLine(L);
  }
}

// The whole workspace: the procedures, the variables and the property lists
// that the listings show, in the order of their names; for a library also
// the buried ones, with a bury instruction that buries them again.
void WriteWorkspace(Interp& L, bool library) {
  auto wanted = [&](Node record, std::uint8_t buriedFlag) {
    return library || ws::IsVisible(L, record, buriedFlag);
  };
  ForEachWord(L, [&](Node record) {
    const auto* w = At<WordRecord>(L, record);
    if (w->definition != kNil && (w->flags & kFlagSecret) == 0 && wanted(record, kFlagBuriedProcedure))
      PrintProcedure(L, record);
  });
  ForEachWord(L, [&](Node record) {
    if (At<WordRecord>(L, record)->value != kNil && wanted(record, kFlagBuriedVariable)) PrintVariable(L, record);
  });
  ForEachWord(L, [&](Node record) {
    if (At<WordRecord>(L, record)->plist != kNil && wanted(record, kFlagBuriedPlist)) WritePlist(L, record);
  });
  if (!library) return;
  Node buried = kNil;
  Node item = kNil;
  Rooted r(L, buried, item);
  ForEachWordReverse(L, [&](Node record) {
    const auto* w = At<WordRecord>(L, record);
    if (w->plist != kNil && (w->flags & kFlagBuriedPlist) != 0) {
      item = ws::PrefixedName(L, record, '"');
      buried = Cons(L, item, buried);
    }
  });
  ForEachWordReverse(L, [&](Node record) {
    const auto* w = At<WordRecord>(L, record);
    if (w->value != kNil && (w->flags & kFlagBuriedVariable) != 0 && !ContainsPicture(L, w->value)) {
      item = ws::PrefixedName(L, record, ':');
      buried = Cons(L, item, buried);
    }
  });
  ForEachWordReverse(L, [&](Node record) {
    const auto* w = At<WordRecord>(L, record);
    if (w->definition != kNil && (w->flags & (kFlagBuriedProcedure | kFlagSecret)) == kFlagBuriedProcedure)
      buried = Cons(L, ws::NameWord(L, record), buried);
  });
  if (buried == kNil) return;
  PrintText(L, NameOfCode(L, kCodeBury, PrimitiveLanguage(L)));
  L.out.separator = Separator::AfterWord;
  PrintValue(L, buried);
  NewLine(L);
}

// The things named by the inputs after the file name, as po names them.
void WriteNamed(Interp& L, Node names) {
  Node n = names;
  Rooted r(L, n);
  for (; n != kNil && L.errors.code == 0; n = At<ListNode>(L, n)->rest) {
    ForEachNamed(
        L, At<ListNode>(L, n)->first, [&](Node record) { PrintProcedure(L, record); },
        [&](Node record) { PrintVariable(L, record); },
        [&](Node record) {
          if (At<WordRecord>(L, record)->plist == kNil) SetError(L, 34, ws::NameWord(L, record));
          else WritePlist(L, record);
        },
        false);
  }
}

bool WriteFile(const std::string& name, const std::string& text, bool append) {
  std::FILE* f = std::fopen(OsFileName(name).c_str(), append ? "ab" : "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace

void ws::SaveWorkspace(Interp& L, std::uint8_t given, SaveKind kind) {
  if (given == 0) {
    SetError(L, 7, EmptyListNode(L));
    return;
  }
  Node inputs = MakeListFromStack(L, given);
  Rooted r(L, inputs);
  Node fileWord = At<ListNode>(L, inputs)->first;
  if (CheckName(L, fileWord)) return;
  std::string name = WordText(L, fileWord);
  bool clipboard = IsClipboardKeyword(L, name);
  if (!clipboard && !CompletePathInProjectDir(L, name, ".lgo")) {
    SetError(L, kErrFileFailed, fileWord);
    return;
  }
  bool append = kind == SaveKind::Append;
  if (!clipboard && HasExtension(name, ".LGP")) {
    // A project is written by the project writer, which lies above the core.
    if (L.workspace.hooks.saveProject) L.workspace.hooks.saveProject(L, name, append);
    else SetError(L, kErrFileFailed, MakeTextWord(L, name));
    return;
  }
  std::string text;
  {
    std::uint8_t savedMode = L.workspace.printoutMode;
    L.workspace.printoutMode = 0;
    MemoryOutput out(L, kSinkEscapes);
    Node names = At<ListNode>(L, inputs)->rest;
    if (names != kNil) WriteNamed(L, names);
    else WriteWorkspace(L, kind == SaveKind::Library);
    text = out.Text();
    L.workspace.printoutMode = savedMode;
  }
  if (L.errors.code != 0) return;
  if (clipboard) {
    ClipboardService* board = L.host.Clipboard();
    if (!board || !board->SetClipboardText(append ? board->ClipboardText() + text : text))
      SetError(L, kErrFileFailed, MakeTextWord(L, name));
    return;
  }
  if (!WriteFile(name, text, append)) SetError(L, kErrFileFailed, MakeTextWord(L, name));
}

}  // namespace kestrawn::core
