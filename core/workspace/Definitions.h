// Procedure definitions: installing them (define and the "to" reader), the
// text of a procedure, and the printouts of procedures, variables and
// property lists in the form that loading reads back.
//
// A procedure is the definition field of its word record: a list whose first
// element is the parameter list (plain names; the last may be a list [n], the
// collecting form, which takes n inputs by default and more in parentheses)
// and whose other elements are the body lines as the reader built them, with
// their layout bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Installs [text] as the procedure of [name] and answers its record, or kNil
// with the error state set. Every check comes before the record is touched,
// so a refused definition changes nothing.
Node Define(Interp& L, std::string_view name, Node text);

// define: [name] must be a word and no picture.
void DefineValue(Interp& L, Node name, Node text);

// text: the definition list of the procedure [name], or the shared empty list
// when it has none or it is secret.
Node ProcedureText(Interp& L, Node name);

// True for the words of to, end and .primitives, for a secret procedure, and
// for a primitive's name without a user procedure while the option
// "primitives" forbids redefining primitives.
bool IsProtectedName(const Interp& L, Node record);

// A copy of a parameter list with every colon word replaced by its plain
// word.
Node StripColons(Interp& L, Node params);

// The "to" reader: [titleRest] is the title line without its first word
// (the procedure name, then the parameters as colon words; a word that
// begins with ";" ends them). The body is read line by line from the file
// being loaded or, at the command line, from the console, up to a line
// whose first word is end. At the command line a name that already has a
// procedure is refused with error 24, and the definition is announced. With
// [reportErrors] an unbalanced bracket in a body line is reported and reading
// goes on, and any other error is reported at once (closing a load).
void ReadDefinition(Interp& L, Node titleRest, bool reportErrors);

// The printout of one procedure (title, body with its stored layout, end and
// an empty line), of one variable and of all procedure titles (pots). Written
// to the console they are for reading; written to a file or memory buffer
// they are instructions that load gives back.
void PrintProcedure(Interp& L, Node name);
void PrintVariable(Interp& L, Node name);
void PrintAllTitles(Interp& L);

// The codes of the file unit that belong to definitions, printouts, loading
// and saving: define (30), text (31), save (32), edit (33), load (34), to
// (35), end (36), pots (37), po (38), append (43), loadlibrary (51) and
// savelibrary (52). The file unit's dispatcher hands these codes here with
// the inputs on the value stack (the protocol of core/dict/Dispatch.h).
Node DefinitionsDispatch(Interp& L, std::uint16_t code, std::uint8_t given);

// Whether DefinitionsDispatch carries out [code].
bool IsDefinitionsCode(std::uint16_t code);

}  // namespace kestrawn::core
