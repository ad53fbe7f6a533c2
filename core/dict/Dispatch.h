// Which unit carries out each primitive code, and the dispatchers the units
// register.
//
// Every primitive code belongs to one unit. The units register their
// dispatcher with the interpreter at start-up; the turtle unit lives in a
// library above the core, so the binding is made at run time and never at
// link time. The evaluator asks DispatcherOf for the function to call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// A unit's dispatcher. It is called with the primitive [code] and the number
// of inputs [given]; the inputs lie on the value stack, the first input
// deepest, and the dispatcher pops them last input first. It answers one
// value, or kNil for none; failures travel only through the error state.
using Dispatcher = Node (*)(Interp& L, std::uint16_t code, std::uint8_t given);

// The implementing units. Internal stands for the special forms, constants
// and codes of the evaluator, which are never dispatched.
enum class Unit : std::uint8_t {
  Workspace,  // names, variables, property lists, burial
  Files,      // definitions, loading, paths, files, chooser palette, system
  Video,
  TextIO,     // text input and output
  Turtles,    // turtles, graphics and images
  Data,       // words, lists, arithmetic, sound and time
  Extension,  // the extension-library call and every extension code
  Internal,
};
inline constexpr std::size_t kUnitCount = 8;

// The codes of the built-in tables are 0 to kFirstExtensionCode - 1. Codes
// from kFirstExtensionCode upward are registered by extension libraries and
// always go to the Extension unit.
inline constexpr std::uint16_t kFirstExtensionCode = 328;

// The unit that implements [code]. Total: every code has a unit.
Unit UnitOfCode(std::uint16_t code);

// The per-interpreter table of registered dispatchers, indexed by Unit.
// Internal starts with a dispatcher that ends the program with internal
// error 25, since reaching it means the evaluator dispatched a code it must
// handle itself; every other unit starts empty.
struct DispatchTable {
  DispatchTable();
  std::array<Dispatcher, kUnitCount> byUnit{};
};

// Binds [unit] to [dispatcher] (nullptr unbinds it). Called by each unit at
// start-up; a later call replaces the earlier binding.
void RegisterDispatcher(Interp& L, Unit unit, Dispatcher dispatcher);

// The dispatcher that carries out [code], or nullptr while its unit has not
// registered one (the evaluator reports the code as not available).
Dispatcher DispatcherOf(const Interp& L, std::uint16_t code);

}  // namespace kestrawn::core
