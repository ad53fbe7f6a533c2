// The output sink: the one road of every character the interpreter prints.
//
// The sink is the console (the command window, or the print-to file), a
// 255-character string, or a memory buffer that grows as needed. On top of it
// the printer writes Logo values (core/io/Printer.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrawn::core {

struct Interp;

// Bits of OutputSink::mode.
enum SinkMode : std::uint8_t {
  kSinkConsole = 0,
  kSinkString = 1,
  kSinkMemory = 4,  // 4 to 7: the memory buffer
  kSinkKindMask = 0x07,
  kSinkEscapes = 0x02,      // words written so that the reader gives them back
  kSinkLayout = 0x08,       // write the stored line layout of lists
  kSinkFoldPlain = 0x10,    // fold without the " ~" mark
  kSinkLinePerItem = 0x20,  // at top level, each element of a list on its own line
};

enum class Separator : std::uint8_t { None = 0, AfterList = 1, AfterWord = 2 };

struct OutputSink {
  std::uint8_t mode = kSinkConsole;
  std::string string;  // sink 1, at most 255 characters
  // Sinks 4 to 7. It grows with its text: nothing printed into it is lost
  // or overwritten.
  std::string memory;
  // Console sink: the print-to file while a print primitive writes into it,
  // else (nullptr) the command window.
  struct ConsoleTarget* printToFile = nullptr;
  std::string pending;  // console text not yet handed to the host
  std::uint16_t column = 0;
  std::uint16_t foldWidth = 0;
  // 0: no limit; n > 1 allows n - 1 more characters; 1: reached, drop the rest.
  std::uint16_t limit = 0;
  Separator separator = Separator::None;

  std::uint8_t Kind() const {
    std::uint8_t k = mode & kSinkKindMask;
    return k >= kSinkMemory ? kSinkMemory : (k & kSinkString);
  }
};

inline constexpr std::size_t kOutputStringMax = 255;

void PutOutputChar(Interp& L, char c);
// Hands pending console text to the host; done at every line end, before
// reading input and whenever the program stops.
void FlushOutput(Interp& L);
void PrintText(Interp& L, std::string_view text);
void NewLine(Interp& L);

// String output: the sink becomes an empty string until EndStringOutput,
// which answers its text (at most 254 characters) and restores the console.
void BeginStringOutput(Interp& L);
std::string EndStringOutput(Interp& L);

// Hands a line written to the console to its target; the print-to file is
// installed by the text input and output primitives.
struct ConsoleTarget {
  virtual ~ConsoleTarget() = default;
  virtual void Write(std::string_view text) = 0;
  // Some text handed over could not be written (a full disk).
  virtual bool Failed() const = 0;
  // Writes what is still held and ends the stream; false when that failed
  // or an earlier write had. Nothing is written after it.
  virtual bool Close() = 0;
};

}  // namespace kestrawn::core
