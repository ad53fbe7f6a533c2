// The word dictionary: every name the interpreter knows, one WordRecord each,
// in one AVL tree ordered by name without regard to case.
//
// A record carries at once a name's primitive code, global value, procedure
// and property list. Records are made on first use in the permanent part of
// the heap and never freed or moved; erasing a name empties its fields, and a
// record's name never changes (it keeps the spelling of its first use).
//
// Invariants: the tree is a binary search tree under CompareNames with AVL
// balance (WordRecord::balance 0 even, 1 right higher, 2 left higher); no two
// records have names that compare equal. Lookups allocate nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "core/Interp.h"
#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

// Bits of WordRecord::flags.
enum WordFlag : std::uint8_t {
  kFlagExtraInputs = 0x01,      // more inputs inside parentheses (kind Extra)
  kFlagBuriedProcedure = 0x02,
  kFlagBuriedVariable = 0x04,
  kFlagBuriedPlist = 0x08,
  kFlagLocalName = 0x10,        // entered from the local table
  kFlagSynonym = 0x20,          // a further name of a code its table already named
  kFlagSecret = 0x40,           // never listed, printed or counted
  kFlagBoxBound = 0x80,         // an on-screen box is bound to the variable
};

// Bits of WordRecord::change: what changed since the workspace was clean.
enum ChangeFlag : std::uint16_t {
  kValueChanged = 0x01,
  kProcedureChanged = 0x02,
  kPlistChanged = 0x04,
  kBindingInProgress = 0x08,  // the name is bound as an input or local
  kValueCreated = 0x10,
  kProcedureCreated = 0x20,
  kPlistCreated = 0x40,
};

// Negative, zero or positive as [a] sorts before, equal to or after [b]:
// character by character after UpCaseChar, a prefix first.
int CompareNames(std::string_view a, std::string_view b);

// The record named [name], or kNil. Never creates, never allocates.
Node FindWordByName(const Interp& L, std::string_view name);

// The record of a word value compared by its printed text (the number 3
// finds the record named "3"), or kNil; kNil too for a value that is not a
// word or is a picture. Never allocates.
Node FindWordOfValue(const Interp& L, Node value);

// A WordRecord passes through; a word (or a quoted or dotted word) is looked
// up by its text. kNil when absent; never creates.
Node LookupWord(const Interp& L, Node value);

// The record of [name], made (all fields zero, a new text word as its name)
// when absent. Any length is kept whole.
Node InternWord(Interp& L, std::string_view name);

// A WordRecord passes through; a word is found or made under its printed
// text. A picture fails with 0x0702 and any other non-word with 0x0102, the
// value as datum, resumed at the innermost catch frame (with none armed the
// program ends with internal error 99).
Node InternValue(Interp& L, Node value);

// The text of a record's name.
std::string_view RecordName(const Interp& L, Node record);

// Walks the records in ascending (ForEachWord) or descending order of their
// names, calling [action](record). An action that answers bool stops the walk
// by answering false. The action must not make new records.
template <class F>
void ForEachWord(const Interp& L, F&& action);
template <class F>
void ForEachWordReverse(const Interp& L, F&& action);

// Records that what a word in a list means when it is run may have changed
// (a definition, a primitive name, .primitives): every remembered resolution
// of list items is dropped.
inline void NoteMeaningsChanged(Interp& L) { ++L.dict.meaningEpoch; }

// An empty operation: called after names are loaded, after each command
// line and after options change, for the environment to hook.
void WorkspaceChangedHook(Interp& L);

// The change-bit rules. Each thing of a record (value, procedure, property
// list) has a changed and a created bit.
enum class Thing : std::uint8_t { Value, Procedure, Plist };
// The thing appeared where there was none: changed and created are set, and
// WorkspaceModified.
void NoteAppeared(Interp& L, Node record, Thing thing);
// The thing changed: its changed bit and WorkspaceModified are set.
void NoteChanged(Interp& L, Node record, Thing thing);
// The thing disappeared: when it was created and changed since the workspace
// was clean (and, for a value, is not being bound) both bits are cleared as
// if it had never been; otherwise as NoteChanged.
void NoteDisappeared(Interp& L, Node record, Thing thing);
// Property-list notes also clear the codearea cache.

// ---- implementation of the walks ----

namespace detail {
template <class F>
bool WalkWords(const Interp& L, Node n, F& action, bool reverse) {
  while (n != kNil) {
    const auto* r = At<WordRecord>(L, n);
    Node first = reverse ? r->right : r->left;
    Node second = reverse ? r->left : r->right;
    if (!WalkWords(L, first, action, reverse)) return false;
    if constexpr (std::is_same_v<std::invoke_result_t<F&, Node>, bool>) {
      if (!action(n)) return false;
    } else {
      action(n);
    }
    n = second;
  }
  return true;
}
}  // namespace detail

template <class F>
void ForEachWord(const Interp& L, F&& action) {
  detail::WalkWords(L, L.dict.root, action, false);
}
template <class F>
void ForEachWordReverse(const Interp& L, F&& action) {
  detail::WalkWords(L, L.dict.root, action, true);
}

}  // namespace kestrawn::core
