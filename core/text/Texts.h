// Texts by number: every text the user sees comes from the message block.
#pragma once

#include <cstdint>
#include <string>

namespace kestrawn::core {

struct Interp;

inline constexpr std::size_t kTextMax = 255;

// Text 544 is the program's title, 461 the out-of-memory message, 462 the
// internal-error message (a format with one decimal number).
enum TextNumber : std::uint16_t {
  kTextOutOfMemory = 461,
  kTextInternalError = 462,
  kTextStartupName = 466,
  kTextClipboardWord = 530,
  kTextTitle = 544,
  kTextErrorCount = 600,
  kTextFirstError = 601,
  kTextErrorTitles = 800,
};

// The text of a number, at most 255 characters; empty when the block has none.
std::string FetchText(const Interp& L, std::uint16_t number);
// Text 400 + (n mod 256): the numbered messages and labels.
std::string MessageText(const Interp& L, std::uint16_t n);

}  // namespace kestrawn::core
