// The table from primitive code to unit, and the per-interpreter dispatchers.
#include "core/dict/Dispatch.h"

#include <array>

#include "core/Interp.h"
#include "core/dict/PrimitiveTable.h"
#include "core/errors/Fatal.h"

namespace kestrawn::core {

namespace {

// Codes that have no names: the evaluator's own codes, the + and - that
// stand where an operand is expected (carried out by the data unit), and
// the extension-library call.
struct NamelessCodes {
  std::uint16_t first;
  std::uint16_t last;
  Unit unit;
};
constexpr NamelessCodes kNameless[] = {
    {0, 2, Unit::Internal},
    {118, 119, Unit::Data},
    {286, 296, Unit::Internal},
    {302, 303, Unit::Extension},
};

// The unit of every built-in code: a row's own unit, else the nameless
// ranges above.
constexpr std::array<Unit, kFirstExtensionCode> kUnitOfCode = [] {
  std::array<Unit, kFirstExtensionCode> units{};
  std::array<bool, kFirstExtensionCode> set{};
#define KESTRAWN_PRIMITIVE(unit, code, id, inputs, kind, mask, english, local) \
  units[code] = Unit::unit;                                                    \
  set[code] = true;
#include "core/dict/PrimitiveTable.def"
#undef KESTRAWN_PRIMITIVE
  for (const NamelessCodes& r : kNameless)
    for (std::uint16_t c = r.first; c <= r.last; ++c) {
      // A code both named and nameless makes this non-constant: a build error.
      if (set[c]) throw "code has a row and a nameless range";
      units[c] = r.unit;
      set[c] = true;
    }
  for (bool s : set)
    if (!s) throw "code without a unit";
  return units;
}();

// The evaluator carries out its special forms itself; dispatching one is an
// internal failure.
Node DispatchInternalCode(Interp& L, std::uint16_t, std::uint8_t) { FatalError(L, 25); }

}  // namespace

Unit UnitOfCode(std::uint16_t code) {
  return code >= kFirstExtensionCode ? Unit::Extension : kUnitOfCode[code];
}

DispatchTable::DispatchTable() { byUnit[static_cast<std::size_t>(Unit::Internal)] = &DispatchInternalCode; }

void RegisterDispatcher(Interp& L, Unit unit, Dispatcher dispatcher) {
  L.dict.dispatch.byUnit[static_cast<std::size_t>(unit)] = dispatcher;
}

Dispatcher DispatcherOf(const Interp& L, std::uint16_t code) {
  return L.dict.dispatch.byUnit[static_cast<std::size_t>(UnitOfCode(code))];
}

}  // namespace kestrawn::core
