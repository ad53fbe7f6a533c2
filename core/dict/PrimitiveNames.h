// The primitive names in the dictionary: entering the English and the local
// names, the language switch, and the name that stands for a code.
//
// English names are always entered. Switching to the local language adds the
// local names beside them (both work; printouts prefer the local ones);
// switching back takes the local names' codes away again. Entering a name
// that has a user procedure replaces the procedure, so each switch first asks
// the user through Host::AskYesNo when it would do that; a procedure on a
// name that keeps its code through the switch is kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;
struct PrimitiveRow;

// Language numbers: English alone, English and local names.
inline constexpr std::uint8_t kEnglish = 0;
inline constexpr std::uint8_t kLocal = 1;
// EntryOfCode's language for the record of the current language that names
// the constant codearea by its other local name.
inline constexpr std::uint8_t kCodeAreaOtherName = 3;

// Enters one [name] of [code] in [language]. An empty name or a code without
// a row is ignored. The record takes the row's code and input count (a
// constant only fills its name slot); a procedure on a record whose code
// changes is dropped with the change bits kept by the usual rules.
void AddPrimitiveName(Interp& L, std::uint16_t code, std::string_view name, std::uint8_t language);
// The same for a code that an extension library brings with its own row
// (codes from kFirstExtensionCode on have none in the table).
void AddPrimitiveName(Interp& L, const PrimitiveRow& row, std::string_view name, std::uint8_t language);

// Takes every code away, then enters the English names; used at start-up and
// by the switch. Answers false, with nothing changed, when entering them
// would replace user procedures and the user refuses.
bool LoadEnglishNames(Interp& L);

// Enters the local names beside the English ones; answers false, with
// nothing changed, when the user refuses to have procedures replaced.
bool LoadLocalNames(Interp& L);

// Switches to [language] (0 or 1). Answers whether the names are now those
// of [language]; a refused switch changes nothing.
bool SetPrimitiveLanguage(Interp& L, std::uint8_t language);

// The name to print for [code] in [language]: the main name in that
// language, else in the other; for the constants the name of the current
// language. Empty for a code that has none.
std::string NameOfCode(const Interp& L, std::uint16_t code, std::uint8_t language);

// The record chosen as NameOfCode chooses, or kNil.
Node EntryOfCode(const Interp& L, std::uint16_t code, std::uint8_t language);

// Whether the word or record [value] denotes [code]; a constant is denoted by
// its name in either language that is loaded.
bool IsWordOfCode(const Interp& L, Node value, std::uint16_t code);

// The record of the constant true or false in the current language (what
// the truth primitives answer), or kNil before the names are entered.
Node TruthRecord(Interp& L, bool truth);

// 1 when the word or record [value] denotes true, 0 when it denotes false
// (by its name in either language that is loaded), -1 otherwise. A record
// is answered by identity; a word by the record of its text.
int TruthOfWord(Interp& L, Node value);

// The names of every primitive record (codes 3 to 273 and from 297 on,
// extension codes included) in ascending order, as a list of name words.
// Bit 1 of [mode] keeps only local names, bit 2 only synonyms.
Node PrimitiveNames(Interp& L, std::uint8_t mode);

// The words that open and close a procedure definition in the current
// language set (the last entered names of codes 35 and 36).
const std::string& ToKeyword(const Interp& L);
const std::string& EndKeyword(const Interp& L);

// The language now in force (kEnglish or kLocal).
std::uint8_t PrimitiveLanguage(const Interp& L);

}  // namespace kestrawn::core
