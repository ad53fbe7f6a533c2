// The command window's text device, as the interpreter writes to it and reads lines from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrawn::core {

// Every host has a text device: the console's is standard input and output,
// the windowed environment's the command window with its line editor. All
// text is Windows-1252.
class TextDevice {
 public:
  virtual ~TextDevice() = default;

  virtual void WriteText(std::string_view text) = 0;
  // One line without echo; nullopt at the end of input, which ends the
  // program like bye.
  virtual std::optional<std::string> ReadLine() = 0;
  // The line editor: shows [prompt] and reads one line with echo. [command]
  // enables the input chooser on Enter; [log] enters the line into the
  // entered-lines log. nullopt at the end of input.
  virtual std::optional<std::string> EditLine(std::string_view prompt, bool command, bool log) = 0;

  // Colour attribute: background in the high nibble, text colour in the low
  // nibble (standard colour numbers).
  virtual std::uint8_t TextAttribute() = 0;
  virtual void SetTextAttribute(std::uint8_t attribute) = 0;

  // The character grid: clearing it, its size in characters, and the cursor
  // (1-based column and row).
  virtual void ClearText() = 0;
  virtual std::uint16_t TextColumns() = 0;
  virtual std::uint16_t TextRows() = 0;
  virtual void SetCursor(std::uint16_t column, std::uint16_t row) = 0;
  virtual std::uint16_t CursorColumn() = 0;
  virtual std::uint16_t CursorRow() = 0;
};

}  // namespace kestrawn::core
