// The workspace primitives: global variables, procedures and property lists
// by name, their burial, the listings of names, the workspace reset and bye.
//
// Everything here works on word-record fields and keeps the change bits and
// WorkspaceModified that the close and New commands test. Buried names are
// left out of the listings and of the unsaved-changes count unless
// ShowBuried is set. A secret procedure (option "secret") is only hidden: it
// is never listed, printed or counted, and text answers nothing for it, but
// it still runs. It is no protection of the code.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Interp.h"
#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// The dispatcher of codes 3 to 29 (the protocol of core/dict/Dispatch.h).
// After an error it records the code as the failing primitive when none is
// recorded yet.
Node WorkspaceDispatch(Interp& L, std::uint16_t code, std::uint8_t given);

// Binds WorkspaceDispatch to the workspace unit and reads the decimal
// separator from the locale. (The file unit's dispatcher hands the
// definition codes to DefinitionsDispatch, core/workspace/Definitions.h.)
void RegisterWorkspace(Interp& L);

// make and name: the variable of [name] (interned) takes [value]; change
// bits: created and changed when it had no value, else changed; a box bound
// to it is redrawn.
void SetVariable(Interp& L, Node value, Node name);
// The program's own variables that are no business of the user's (the
// dialogs' intern.shape and intern.edit): the variable of [name] takes
// [value] with the buried mark; nil erases it. Like any buried name's, its
// change bits move only while buried names are shown (or when it was a
// visible variable before).
void SetBuriedVariable(Interp& L, Node value, std::string_view name);

// erall, the New command and the demonstration loader: every name loses its
// value, procedure and property list, and the environment goes back to its
// start (through the hooks of WorkspaceState for what lies above the core).
// Refused with error 0x0110 inside ask or each; does nothing during the
// start-up.
void ResetWorkspace(Interp& L, bool full);

// True when no visible variable has a value, no visible non-secret procedure
// exists and no visible property list exists.
bool WorkspaceIsEmpty(const Interp& L);

// The per-name walker of erase, bury, unbury and po. [names] is a word or a
// list of words: a word beginning with a colon names a variable, one with a
// quote a property list, any other a procedure. Each action gets the record
// (the name interned). With [printOthers] a list element that is not a word
// is printed with a newline; otherwise it fails with 0x0802. The walk stops
// at the first error.
template <class P, class V, class Q>
void ForEachNamed(Interp& L, Node names, P&& procedure, V&& variable, Q&& plist, bool printOthers);

// Property lists [prop1 value1 prop2 value2 ...]: the value of the first
// pair whose property equals [property] (the shared empty list when none);
// a list without that pair (the pairs before it copied, the rest shared).
Node GetProp(Interp& L, Node list, Node property);
// pprop: [value] under [property] in the property list of [name], in front,
// with the change bits of a stored property list.
void PutProperty(Interp& L, Node name, Node property, Node value);
Node RemoveProp(Interp& L, Node record, Node property);

// Prints a property list one line per pair: on the console for reading, to
// a file or memory buffer as pprop instructions.
void PrintPlist(Interp& L, Node name, Node list);

// ---- implementation of the walker ----

namespace detail {
// The record a name word denotes, with its kind: 0 procedure, 1 variable,
// 2 property list; kNil with the error set when it is no name.
Node NamedRecord(Interp& L, Node word, int& kind);
void PrintOtherElement(Interp& L, Node element);
bool IsListNode(const Interp& L, Node v);
Node FirstOf(const Interp& L, Node list);
Node RestOf(const Interp& L, Node list);
bool ErrorPending(const Interp& L);
}  // namespace detail

template <class P, class V, class Q>
void ForEachNamed(Interp& L, Node names, P&& procedure, V&& variable, Q&& plist, bool printOthers) {
  auto one = [&](Node word) {
    int kind = 0;
    Node record = detail::NamedRecord(L, word, kind);
    if (record == kNil) return;
    if (kind == 0) procedure(record);
    else if (kind == 1) variable(record);
    else plist(record);
  };
  if (!detail::IsListNode(L, names)) {
    one(names);
    return;
  }
  Node rest = names;
  Rooted r(L, rest);
  while (rest != kNil && detail::FirstOf(L, rest) != kNil && !detail::ErrorPending(L)) {
    Node element = detail::FirstOf(L, rest);
    if (printOthers && detail::IsListNode(L, element)) detail::PrintOtherElement(L, element);
    else one(element);
    rest = detail::RestOf(L, rest);
  }
}

}  // namespace kestrawn::core
