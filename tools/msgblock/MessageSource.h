// Parsing of the message-block source files (resources/messages/*.msg).
//
// A source file holds numbered texts and named menus, one statement a line;
// '#' starts a comment line. Texts are UTF-8 in the source and become
// Windows-1252 in the block.
//
//   601 "Not enough inputs to #p"   a text
//   650 -                           a number that exists but has no text
//   menu MAINMENU 1                 a menu with its name and number
//     popup "&File"                 a submenu, closed by "end"
//       item 101 "&New" grayed      an item; flags: grayed disabled checked
//       separator                       break barbreak help
//     end
//   end
//
// Inside quotes, \" \\ \n \t and \xNN escape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrawn::tools {

struct SourceText {
  std::uint16_t number;
  std::optional<std::string> text;  // Windows-1252; nullopt: no text
};

struct SourceMenuItem {
  std::uint16_t command = 0;
  std::uint16_t flags = 0;
  std::string text;
  std::vector<SourceMenuItem> items;  // for a popup
};

struct SourceMenu {
  std::string name;
  std::uint16_t number = 0;
  std::vector<SourceMenuItem> items;
};

struct MessageSource {
  std::vector<SourceText> texts;
  std::vector<SourceMenu> menus;
};

// Adds the statements of one file to `into`; on a fault returns a message
// naming the file and line.
std::optional<std::string> ParseMessageSource(const std::string& path,
                                              const std::string& content,
                                              MessageSource& into);

// The scrambled block: string section, then menu section.
std::vector<std::uint8_t> CompileMessageBlock(MessageSource source, std::string& error);

}  // namespace kestrawn::tools
