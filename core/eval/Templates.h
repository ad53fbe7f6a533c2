// Template procedures for apply, map, filter and generate.
//
// A template is the name of a procedure or primitive, or a list. A list
// template becomes a real procedure: [[a b] line ...] is used as it is, any
// other list t becomes [[%] [output t...]] (or [%1 %2 ...] for several
// inputs, [] for none). Every call of a template is an ordinary instruction
// list such as [proc "a 3] that the parse loop runs under a run frame: words
// are quoted so that they pass as literals, and the call stands in
// parentheses when it passes more inputs than the procedure takes by default.
//
// Template procedures are numbered 1, 2, ... like a stack, so nested
// template calls reuse numbers. Their word records live outside the
// dictionary: no name a user types or builds reaches them, so a user's
// procedure is never replaced by one, and they never show in listings.
//
// The step functions take one call's value and build the next call's list;
// they answer nil when the primitive is done, with its result in `state`.
// Every `state` argument must be a rooted variable.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// The leave action of a run frame: .primitives gives back its preference for
// primitives, templates erase their procedures. Runs once per frame.
void EraseTemplateProcedures(Interp& L, Node runFrame);

// Erases every template procedure (the top level, between lines, so that a
// run that ended abnormally leaves no numbers in use).
void ResetTemplateProcedures(Interp& L);

namespace eval {

// The template mode of a run frame (its Counter2).
enum TemplateMode : std::int32_t {
  kMapCall = 0,
  kMapCallInParens = 1,
  kFilterCall = 2,
  kFilterCallInParens = 3,
  kGenerateStepCall = 4,  // the next call is the step (or, counting, every call)
  kGenerateTestCall = 5,  // the next call is the test
};

// The instruction list of apply; `number` is the template procedure made, or 0.
Node ApplyTemplate(Interp& L, Node t, Node inputs, std::int32_t& number);

// Pops map's n inputs; the first instruction list, or nil when there is
// nothing to map (the result is the empty list) or on an error.
Node MapSetup(Interp& L, int n, Node& state, std::int32_t& mode, std::int32_t& number);
Node MapStep(Interp& L, std::int32_t mode, Node value, Node& state);

Node FilterSetup(Interp& L, Node list, Node t, std::int32_t& number, std::int32_t& mode, Node& state);
Node FilterStep(Interp& L, std::int32_t mode, Node value, Node& state);

// Pops generate's three inputs.
Node GenerateSetup(Interp& L, std::int32_t& mode, Node& state, std::int32_t& number);
Node GenerateStep(Interp& L, std::int32_t& mode, Node value, Node& state);
Node GenerateTestStep(Interp& L, Node& state, Node value);

// The list of the one-element slices of a value: a word's characters, a
// picture's images as one-image pictures, a list's elements as one-element
// lists.
Node SplitToSingles(Interp& L, Node value);

}  // namespace eval

}  // namespace kestrawn::core
