// The reader's state: the line being read, the tokenizer's cursor, and the
// Logo source file that a load reads character by character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/heap/NodeLayout.h"
#include "core/io/TextStream.h"

namespace kestrawn::core {

// Where the line being read came from; a continuation fetches its next
// physical line from the same source.
enum class SourceKind : std::uint8_t {
  CommandLine = 0,  // the console through the line editor, or the file being loaded
  ReadFrom = 1,     // the file or console chosen by readfrom
  String = 2,       // a text handed to one of the Parse functions
};

enum class TokenKind : std::uint8_t { End = 0, Open = 1, Close = 2, Word = 3 };

// How the tokenizer splits a line.
enum TokenizerMode : std::uint8_t {
  kLogoText = 0,       // quotes, operators, escapes and "~" continuations
  kDataWords = 1,      // words between blanks and brackets, taken as they are
  kDataWordsKeepBlanks = 2,  // the same, keeping the blanks that lead a word
  kWholeLine = 3,      // the rest of the line as one word
};

// Tokenizer characters: 0 ends the line, 2 stands for a "~" continuation,
// and 1 counts as a blank like 32.
inline constexpr char kEndOfLine = 0;
inline constexpr char kContinuation = 2;

// The Logo source file being loaded, as the reader takes its characters.
// The loader opens the file and owns its lifetime; Interp::loadOpen and
// Interp::loadAtEnd are its open and at-end flags.
struct LoadSource {
  std::unique_ptr<TextInput> file;
  // A definition body is being read: the file's end supplies an end line.
  bool insideDefinition = false;
  // The next line is taken from the line buffer (the injected end line).
  bool useLineBuffer = false;
};

// The position of the tokenizer in its line; saved whole around the parse
// of a string, which may run while another line is half read.
struct ReaderCursor {
  std::string inputLine;
  std::size_t position = 0;  // 0-based index of the next character
  char ch = ' ';
  std::uint16_t pendingBlanks = 0;  // characters still to deliver after a "~" in a file line
  char pendingChar = 0;
  std::uint8_t layoutByte = 0;  // 1 + the indentation of a continuation line, for the next element
  bool afterBracket = false;    // a "+" or "-" after a bracket may start a number
  SourceKind sourceKind = SourceKind::CommandLine;
};

struct ReaderState {
  ReaderCursor cursor;
  // The characters of the current word token (at most kTokenMax; further
  // characters overwrite the last).
  std::string token;
  TokenKind tokenKind = TokenKind::End;
  std::uint8_t tokenizerMode = kLogoText;
  // The rest of a line of which readword handed out the first word; a root.
  Node readAhead = kNil;
  // The console reached the end of its input: the program ends like bye.
  bool consoleEnded = false;
  LoadSource load;
};

inline constexpr std::size_t kTokenMax = 10000;

}  // namespace kestrawn::core
