// The state of the text input and output primitives: where print and the
// reads go, the prompts, and the last graphics-window mouse event taken.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/io/OutputSink.h"
#include "core/io/TextStream.h"

namespace kestrawn::core {

enum class PrintTo : std::uint8_t {
  Console = 0,
  File = 1,         // the print-to file or the clipboard
  Box = 2,          // a box variable, after a full line
  BoxAfterType = 3, // a box variable, after type: the next text joins the last line
};

enum class ReadFrom : std::uint8_t {
  Console = 0,
  File = 1,      // the read-from file or the clipboard's text
  Variable = 2,
};

struct TextIoState {
  PrintTo printTo = PrintTo::Console;
  std::unique_ptr<ConsoleTarget> printToFile;
  // The variable of the box printed into, whole.
  std::string printToName;
  // The print-to file as the user named it, for its errors.
  std::string printToFileName;

  ReadFrom readFrom = ReadFrom::Console;
  std::unique_ptr<TextInput> readFromFile;
  // The variable read from, whole.
  std::string readVarName;
  // Position in that variable: line and word from 0. A line index of -1
  // means the end was reached; a word index of -1 that the next read moves
  // to the next line.
  std::int32_t readLineIndex = 0;
  std::int32_t readItemIndex = 0;

  // The command-line prompt and the prompt of reads from the console; set
  // by the greeting.
  std::string prompt;
  std::string readListPrompt;

  // The canvas point of the last graphics-window mouse event that readkey
  // took; touched, mouse and the box property mouse read it.
  std::int16_t lastMouseX = 0;
  std::int16_t lastMouseY = 0;
};

// Prompts are at most this long.
inline constexpr std::size_t kPromptMax = 16;

}  // namespace kestrawn::core
