// The reader's line sources: the console or the file being loaded, the
// readfrom source, and strings.
#include <optional>

#include "core/Interp.h"
#include "core/dict/PrimitiveNames.h"
#include "core/errors/Errors.h"
#include "core/io/TextIo.h"
#include "core/reader/Reader.h"
#include "core/reader/Tokenizer.h"
#include "core/text/Texts.h"

namespace kestrawn::core {

namespace {

// Whether nothing but blanks follows the cursor in the line buffer, so that
// a continuation needs a new line.
bool OnlyBlanksRemain(const ReaderCursor& c) {
  for (std::size_t p = c.position; p < c.inputLine.size() && c.inputLine[p] != kEndOfLine; ++p)
    if (c.inputLine[p] != ' ') return false;
  return true;
}

// One line from the line editor. At the end of the console's input the line
// is empty, and error 25 ends whatever runs, so the top level can end the
// program; a stop request that ended the wait leaves its own error 25.
std::string EditLine(Interp& L, const std::string& prompt, bool command, bool log) {
  FlushOutput(L);
  std::optional<std::string> line = L.host.Text().EditLine(prompt, command, log);
  // The line editor ends the line with a newline.
  L.out.column = 0;
  if (!line) {
    // A stop that ended the wait is the run's end, not the input's.
    if (L.errors.code == 0) {
      L.io.reader.consoleEnded = true;
      SetError(L, kErrStopped);
    }
    return {};
  }
  return std::move(*line);
}

// Ends a load whose file was read to its end: the file is forgotten and
// every further line is empty, so the loader sees the end and stops.
void ForgetLoadFile(Interp& L) {
  L.io.reader.load.file.reset();
  L.io.reader.cursor.inputLine.clear();
  L.loadAtEnd = true;
}

void FinishLine(Interp& L, std::size_t position, SourceKind kind, bool continuation) {
  ReaderCursor& c = L.io.reader.cursor;
  c.ch = ' ';
  c.position = position;
  c.sourceKind = kind;
  c.layoutByte = 0;
  if (!continuation) Tokenize(L);
}

}  // namespace

void ReadSourceLine(Interp& L, bool continuation) {
  ReaderState& r = L.io.reader;
  ReaderCursor& c = r.cursor;
  c.pendingBlanks = 0;
  r.load.useLineBuffer = false;
  std::size_t position = 0;

  if (L.loadOpen) {
    TextInput* f = r.load.file.get();
    if (f && f->AtEnd() && !r.load.insideDefinition) {
      ForgetLoadFile(L);
    } else if (f) {
      if (f->AtLineEnd()) f->NextLine();
      if (continuation) position = c.position;
      if (f->AtEnd()) {
        if (r.load.insideDefinition) InjectEndLine(L);
        else L.loadAtEnd = true;
      }
    } else {
      // The file was already forgotten: every further line is empty.
      c.inputLine.clear();
      L.loadAtEnd = true;
    }
  } else if (r.load.insideDefinition) {
    if (!continuation) {
      c.inputLine = EditLine(L, FetchText(L, kTextDefinitionPrompt), true, true);
    } else if (OnlyBlanksRemain(c)) {
      c.inputLine = EditLine(L, FetchText(L, kTextDefinitionContinuationPrompt), false, true);
    } else {
      position = c.position;
    }
  } else if (continuation && !OnlyBlanksRemain(c)) {
    position = c.position;
  } else {
    L.host.SetRunState(RunState::Idle);
    if (InputDevice* input = L.host.Input()) input->ClearMouseEvents();
    std::string prompt = L.io.text.prompt;
    if (continuation) prompt = FetchText(L, kTextContinuationMark) + prompt;
    c.inputLine = EditLine(L, prompt, !continuation, true);
    L.host.SetRunState(RunState::Running);
  }
  FinishLine(L, position, SourceKind::CommandLine, continuation);
}

void ReadFromLine(Interp& L, bool continuation) {
  ReaderCursor& c = L.io.reader.cursor;
  TextIoState& t = L.io.text;
  switch (t.readFrom) {
    case ReadFrom::File:
      if (t.readFromFile && !t.readFromFile->AtEnd()) {
        c.inputLine = t.readFromFile->ReadLine();
        for (char& ch : c.inputLine)
          if (ch == '\t') ch = ' ';
      } else {
        // At the file's end reading falls back to the console.
        c.inputLine.clear();
        t.readFromFile.reset();
        t.readFrom = ReadFrom::Console;
      }
      break;
    case ReadFrom::Variable:
      c.inputLine.clear();
      t.readFrom = ReadFrom::Console;
      break;
    case ReadFrom::Console: {
      std::string prompt = t.readListPrompt;
      if (continuation) prompt = FetchText(L, kTextContinuationMark) + prompt;
      c.inputLine = EditLine(L, prompt, false, false);
      break;
    }
  }
  c.pendingBlanks = 0;
  FinishLine(L, 0, SourceKind::ReadFrom, continuation);
}

void StringSource(Interp& L, bool continuation) {
  ReaderState& r = L.io.reader;
  ReaderCursor& c = r.cursor;
  if (continuation) c.inputLine.clear();
  c.pendingBlanks = 0;
  c.ch = ' ';
  c.position = 0;
  c.sourceKind = SourceKind::String;
  c.layoutByte = 0;
  // The data modes see the text's first character itself, so that the
  // blanks that lead it can be kept.
  if (r.tokenizerMode != kLogoText) NextInputChar(L);
  if (!continuation) Tokenize(L);
}

void InjectEndLine(Interp& L) {
  L.io.reader.cursor.inputLine = EndKeyword(L);
  L.io.reader.load.useLineBuffer = true;
}

}  // namespace kestrawn::core
