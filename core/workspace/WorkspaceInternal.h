// Helpers the workspace unit's files share. Internal to core/workspace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

namespace ws {

// Whether a thing of [record] with the buried flag [buriedFlag] counts as
// visible: not buried, or ShowBuried set.
bool IsVisible(const Interp& L, Node record, std::uint8_t buriedFlag);
// A procedure that the listings show: defined, not secret, visible.
bool IsListedProcedure(const Interp& L, Node record);
// The record's name word.
Node NameWord(const Interp& L, Node record);
// The name as a new colon or quote word around the record's name word.
Node PrefixedName(Interp& L, Node record, char prefix);
// Redraws the on-screen boxes bound to the variable.
void RefreshBoxes(Interp& L, Node record);
// [name] checked as a name, then looked up without creating; kNil when
// absent or when the check failed (the error then set).
Node LookupName(Interp& L, Node name);

// Writes the announcement of a procedure just defined (text 402, its "%"
// standing for the name).
void AnnounceDefinition(Interp& L, std::string_view name);

// po: the printouts of each procedure, variable (colon word) and property
// list (quote word) that [names] names; an element that is no word is
// printed as it is.
void PrintNamed(Interp& L, Node names);

// save, append and savelibrary with [given] inputs on the value stack: the
// file name first, then optionally what to write (as po names things).
enum class SaveKind : std::uint8_t { Save, Append, Library };
void SaveWorkspace(Interp& L, std::uint8_t given, SaveKind kind);

// Saves the output sink and makes it the memory buffer in [mode] (escape
// and layout bits); the destructor gives the sink back. The text written
// is taken with Text().
class MemoryOutput {
 public:
  MemoryOutput(Interp& L, std::uint8_t mode);
  ~MemoryOutput();
  MemoryOutput(const MemoryOutput&) = delete;
  MemoryOutput& operator=(const MemoryOutput&) = delete;
  std::string Text() const;

 private:
  Interp& L_;
  std::uint8_t mode_;
  std::string memory_;
  std::uint16_t column_;
  std::uint16_t foldWidth_;
  std::uint16_t limit_;
  std::uint8_t separator_;
};

}  // namespace ws

}  // namespace kestrawn::core
