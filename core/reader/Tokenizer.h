// The reader's inner steps, shared by its files: the character source, the
// tokenizer, the line sources and the list builder.
#pragma once

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Advances the current character (ReaderCursor::ch) by one: from the pending
// characters of a "~" seen in a file line, from the file being loaded, or
// from the line buffer. A "~" followed only by blanks up to the line end
// becomes kContinuation while the tokenizer reads Logo text.
void NextInputChar(Interp& L);

// Reads the next token into ReaderState::tokenKind and ::token.
void Tokenize(Interp& L);

// Fetches the next physical line of the current source after a
// continuation and skips its leading blanks, counting them into the layout
// byte of the next element.
void ContinueLine(Interp& L);

// Fill the cursor with a line of their source; with [continuation] false the
// line is fresh and its first token is read.
void ReadSourceLine(Interp& L, bool continuation);
void ReadFromLine(Interp& L, bool continuation);
void StringSource(Interp& L, bool continuation);

// Builds the list of the tokens up to the end of the logical line; nil for
// an empty line.
Node BuildList(Interp& L);

}  // namespace kestrawn::core
