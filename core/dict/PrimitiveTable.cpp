// The attribute table of the primitives, built at compile time from
// PrimitiveTable.def and checked there.
#include "core/dict/PrimitiveTable.h"

#include <array>

namespace kestrawn::core {

namespace {

#define VAR kVariableInputs
#define ORD PrimitiveKind::Ordinary
#define EXTRA PrimitiveKind::Extra
#define CONST PrimitiveKind::Constant
constexpr PrimitiveRow kRows[] = {
#define KESTRAWN_PRIMITIVE(unit, code, id, inputs, kind, mask, english, local) \
  {code, inputs, kind, mask, Unit::unit, english, local},
#include "core/dict/PrimitiveTable.def"
#undef KESTRAWN_PRIMITIVE
};
#undef VAR
#undef ORD
#undef EXTRA
#undef CONST

constexpr std::size_t kRowCount = sizeof kRows / sizeof kRows[0];

// Row index by code; -1 for a code without a row.
constexpr std::array<std::int16_t, kFirstExtensionCode> kRowOfCode = [] {
  std::array<std::int16_t, kFirstExtensionCode> index{};
  for (auto& i : index) i = -1;
  for (std::size_t r = 0; r < kRowCount; ++r) index[kRows[r].code] = static_cast<std::int16_t>(r);
  return index;
}();

constexpr std::size_t CountNames(std::string_view names) {
  std::size_t n = 0;
  ForEachName(names, [&](std::string_view) { ++n; });
  return n;
}

// The table's shape, checked once here so that no caller has to: codes are
// unique and below the extension codes, a name list has no empty name (no
// doubled, leading or trailing blank), constants are exactly 267 to 270.
constexpr bool TableIsWellFormed() {
  std::array<bool, kFirstExtensionCode> seen{};
  for (const PrimitiveRow& row : kRows) {
    if (row.code < 3 || row.code >= kFirstExtensionCode || seen[row.code]) return false;
    seen[row.code] = true;
    if (row.english.empty()) return false;
    for (std::string_view names : {row.english, row.local}) {
      bool empty = false;
      ForEachName(names, [&](std::string_view name) { empty = empty || name.empty(); });
      if (empty) return false;
    }
    bool constant = row.code >= kFirstConstantCode && row.code <= kLastConstantCode;
    if (constant != (row.kind == PrimitiveKind::Constant)) return false;
  }
  return true;
}

constexpr std::size_t CountAll(bool local) {
  std::size_t n = 0;
  for (const PrimitiveRow& row : kRows) n += CountNames(local ? row.local : row.english);
  return n;
}

static_assert(kRowCount == 310, "the attribute table has 310 rows");
static_assert(TableIsWellFormed());
static_assert(CountAll(false) == 381, "the English table has 381 names");
static_assert(CountAll(true) == 530, "the local table has 530 names");

}  // namespace

std::span<const PrimitiveRow> PrimitiveRows() { return {kRows, kRowCount}; }

const PrimitiveRow* RowOfCode(std::uint16_t code) {
  if (code >= kFirstExtensionCode || kRowOfCode[code] < 0) return nullptr;
  return &kRows[kRowOfCode[code]];
}

std::uint8_t PrimitiveArgMask(std::uint16_t code) {
  const PrimitiveRow* row = RowOfCode(code);
  return row != nullptr ? row->argMask : 0;
}

char LanguageLetter() { return 'p'; }

std::string_view GreetingText() {
  return "Kestrawn      Vers\xE3o @      $\r\nBom trabalho!\r\n";
}

}  // namespace kestrawn::core
