// The dictionary's part of the interpreter state: the tree of word records,
// the workspace-wide change bytes, the primitive-name language and the
// registered dispatchers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/dict/Dispatch.h"
#include "core/heap/NodeLayout.h"
#include "core/heap/Roots.h"

namespace kestrawn::core {

// What the extension libraries add to a language switch. Unset members do
// nothing: no extension is loaded.
struct ExtensionNameHooks {
  // Enters the extensions' names of [language] (0 English, 1 local).
  std::function<void(Interp& L, std::uint8_t language)> registerNames;
  // Answers true when an extension's names of [language] conflict with the
  // user's procedures.
  std::function<bool(Interp& L, std::uint8_t language)> namesConflict;
};

struct DictionaryState {
  // Registers the node-holding members below as collector roots; the
  // registry keeps their addresses, so the state must not move.
  explicit DictionaryState(RootRegistry& roots);
  DictionaryState(const DictionaryState&) = delete;
  DictionaryState& operator=(const DictionaryState&) = delete;

  // The root of the AVL tree of WordRecords (a root of the collector).
  Node root = kNil;
  // The name word of the constant toplevel, the catch tag of the top level;
  // nil until names are loaded (a root).
  Node toplevelWord = kNil;
  // The property list of the constant codearea, kept for the readkey areas;
  // cleared by every property-list change (a root).
  Node codeAreaCache = kNil;

  // Set whenever a name's value, procedure or property list changes.
  bool workspaceModified = false;
  // Buried names count as visible while this is set.
  bool showBuried = false;
  // Set by bury and unbury while showBuried is set, in place of the change
  // bits.
  bool buryToggledWhileShown = false;

  // 0 English names alone, 1 English and local names.
  std::uint8_t language = 0;
  // The names of the constants by language (0 English, 1 local) and by code
  // 267 to 271; slot (1, 271) holds codearea's other local name.
  std::array<std::array<std::string, 5>, 2> constantSlots;
  // The most recently entered names of "to" and "end"; before any names are
  // loaded they hold texts that no word matches.
  std::string toKeyword = "#to#";
  std::string endKeyword = "#end#";
  // The code of the name entered last while a table is read, for synonyms.
  std::uint16_t lastCode = 0;

  // Counts the changes to what a word in a list may mean when it is run: a
  // procedure defined, copied or erased, primitive names entered or taken
  // away (the language switch, extensions), a workspace reset, and entering
  // or leaving .primitives. Whatever the evaluator remembers about the items
  // of a list holds only while this stays the same (NoteMeaningsChanged).
  std::uint32_t meaningEpoch = 0;

  // The records of the constants true and false, found once for the names
  // in force: English, and the local names while they are loaded. Records
  // never move, so they need no root. Dropped when names are entered or the
  // language switches.
  struct TruthRecords {
    bool valid = false;
    Node englishTrue = kNil;
    Node englishFalse = kNil;
    Node localTrue = kNil;
    Node localFalse = kNil;
  };
  TruthRecords truth;

  DispatchTable dispatch;
  ExtensionNameHooks extensions;
};

}  // namespace kestrawn::core
