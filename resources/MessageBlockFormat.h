// The byte format of the message block, shared by its compiler and its reader.
#pragma once

#include <cstdint>

namespace kestrawn::resources {

// Entries are scrambled one by one: the transform's state restarts at every
// entry, so the reader can start at any indexed entry without replaying the
// block. The transform only keeps the texts from being read off the binary.
struct Scrambler {
  std::uint8_t key = 0xA7;
  std::uint8_t Apply(std::uint8_t b) {
    std::uint8_t out = b ^ key;
    key = static_cast<std::uint8_t>(key * 29u + 71u);
    return out;
  }
};

// Standard menu-item flags, as menus of the block carry them.
enum MenuFlag : std::uint16_t {
  kMenuGrayed = 0x0001,
  kMenuDisabled = 0x0002,
  kMenuChecked = 0x0008,
  kMenuPopup = 0x0010,
  kMenuBarBreak = 0x0020,
  kMenuBreak = 0x0040,
  kMenuEnd = 0x0080,  // in the block only: ends the current (sub)menu
  kMenuSeparator = 0x0800,
  kMenuHelp = 0x4000,
};

constexpr std::uint16_t kEndOfSection = 0xFFFF;
constexpr std::uint8_t kNoText = 0xFF;

}  // namespace kestrawn::resources
