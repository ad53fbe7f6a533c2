// The bodies of the text primitives, one group per file; the dispatcher
// (core/io/TextIo.cpp) pops nothing itself and hands each the number of
// inputs given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// How print, show, type and printline lay their inputs out.
enum class PrintKind : std::uint8_t { Print, Show, Type, PrintLine };

// Printing (core/io/PrintPrimitives.cpp).
void PrintPrimitive(Interp& L, PrintKind kind, std::uint8_t given);
void PrintToPrimitive(Interp& L);
// Closes the print-to stream; false when its last text could not be written.
bool ClosePrintTo(Interp& L);

// Reading (core/io/ReadPrimitives.cpp).
Node ReadListPrimitive(Interp& L);
Node ReadWordPrimitive(Interp& L);
Node ReadCharPrimitive(Interp& L);
Node ReadKeyPrimitive(Interp& L, std::uint8_t given);
Node KeyPPrimitive(Interp& L);
Node EofPPrimitive(Interp& L);
void ReadFromPrimitive(Interp& L);
void CloseReadFrom(Interp& L);

// The command window and the dialogs (core/io/ConsolePrimitives.cpp).
void SetCursorPrimitive(Interp& L);
Node CursorPrimitive(Interp& L);
void SetPromptPrimitive(Interp& L);
void SetReadListPromptPrimitive(Interp& L);
void SetTextColourPrimitive(Interp& L);
void SetFormatPrimitive(Interp& L);
void ClearTextPrimitive(Interp& L);
void PrintTextPrimitive(Interp& L);
Node InputBoxPrimitive(Interp& L, std::uint8_t given, bool withEdit);

// The value printed as print prints it, into [text]; false, with error
// 0x1402 and the value as datum, when it is longer than 254 characters.
bool ValueToText(Interp& L, Node value, std::string& text);

// The host path of a Logo source file named by the user: completed with the
// project path and ".lgo". False, with error [failure] and [datum], when the
// name cannot be completed.
bool SourceFilePath(Interp& L, std::string_view name, std::uint16_t failure, Node datum, std::string& path);

}  // namespace kestrawn::core
