// The attribute table of the primitives: input count, kind, chooser mask,
// unit and names of every primitive code, read from PrimitiveTable.def.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/dict/Dispatch.h"

namespace kestrawn::core {

// A primitive's default input count when it takes a variable number.
inline constexpr std::uint8_t kVariableInputs = 254;
// The argument mask of a primitive without an input chooser.
inline constexpr std::uint8_t kNoChooser = 0xFF;

enum class PrimitiveKind : std::uint8_t {
  Constant = 0,  // false, true, toplevel and codearea
  Ordinary = 1,
  Extra = 2,  // takes more inputs than its default inside parentheses
};

// Every code of the table by name: kCodeForward is 151, kCodeNameP is
// "name?", kCodeDotAnd is ".and", kCodePlusSign is "+", kCodeOpenParenSign is "(".
enum PrimitiveCode : std::uint16_t {
#define KESTRAWN_PRIMITIVE(unit, code, id, inputs, kind, mask, english, local) kCode##id = code,
#include "core/dict/PrimitiveTable.def"
#undef KESTRAWN_PRIMITIVE
};

// The first and last of the constant codes, and the slot past them that
// holds codearea's second local name.
inline constexpr std::uint16_t kFirstConstantCode = kCodeFalse;
inline constexpr std::uint16_t kLastConstantCode = kCodeCodearea;
inline constexpr std::uint16_t kCodeAreaSecondSlot = 271;

struct PrimitiveRow {
  std::uint16_t code;
  std::uint8_t inputs;
  PrimitiveKind kind;
  std::uint8_t argMask;
  Unit unit;
  // Names separated by one blank, main name first; the local ones are
  // Windows-1252. Empty when the language has none.
  std::string_view english;
  std::string_view local;

  std::string_view Names(std::uint8_t language) const { return language == 0 ? english : local; }
};

// All rows, in the order of the table.
std::span<const PrimitiveRow> PrimitiveRows();

// The row of [code], or nullptr for a code without one (the evaluator's own
// codes, extension codes).
const PrimitiveRow* RowOfCode(std::uint16_t code);

// The argument mask of [code]'s row; 0 for a code without a row.
std::uint8_t PrimitiveArgMask(std::uint16_t code);

// The letter that names the local table in project files.
char LanguageLetter();

// The greeting printed at start-up and after a reset; it holds one '@' where
// the version goes.
std::string_view GreetingText();

// Calls [action](name) for each name of a blank-separated [names] list.
template <class F>
constexpr void ForEachName(std::string_view names, F&& action) {
  while (!names.empty()) {
    std::size_t blank = names.find(' ');
    action(names.substr(0, blank));
    if (blank == std::string_view::npos) break;
    names.remove_prefix(blank + 1);
  }
}

}  // namespace kestrawn::core
