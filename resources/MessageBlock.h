// The message block: every text the user sees, by number, and every menu, by
// name, read from the scrambled block that the build links into the program.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrawn::resources {

// One menu item; texts are Windows-1252. A popup item holds its submenu's
// items; a separator has command 0.
struct MenuItem {
  std::uint16_t command = 0;
  std::uint16_t flags = 0;  // MenuFlag bits
  std::string text;
  std::vector<MenuItem> items;
};

struct Menu {
  std::uint16_t number = 0;
  std::string name;
  std::vector<MenuItem> items;
};

class MessageBlock {
 public:
  // Indexes a block; the bytes must outlive the object. Texts are unscrambled
  // on every request, so no copy of them is kept.
  explicit MessageBlock(std::span<const std::uint8_t> block);

  // The program's own block, linked in at build time.
  static const MessageBlock& Program();

  // The text of `number`; nullopt when the block has no such number or the
  // number has no text.
  std::optional<std::string> Text(std::uint16_t number) const;

  // The menu of that name, compared without regard to ASCII case.
  std::optional<Menu> LoadMenu(std::string_view name) const;

 private:
  struct Range {
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::vector<std::uint32_t> positions;  // 0: no text
  };
  struct MenuEntry {
    std::string name;
    std::uint16_t number;
    std::uint32_t firstItem;
  };

  class Reader;

  std::span<const std::uint8_t> block_;
  std::vector<Range> strings_;
  std::vector<MenuEntry> menus_;
};

}  // namespace kestrawn::resources
