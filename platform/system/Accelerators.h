// Accelerator tables: keys that become commands, by table name.
//
// Source form, one statement a line, '#' starts a comment:
//
//   accelerators Logo
//     Alt+X       800
//     Shift+F2    2120
//     Keypad-     501      the numeric keypad's minus
//     Ctrl+Insert 24321
//   end
//
// A key is any number of the prefixes Shift+, Ctrl+ and Alt+ followed by a
// key name: a letter or digit, F1..F24, Insert, Delete, Home, End, PageUp,
// PageDown, Left, Right, Up, Down, Backspace, Tab, Enter, Escape, Space,
// Break, Keypad+, Keypad-, Keypad*, Keypad/, or a number (a virtual-key
// code). The modifiers must match exactly: F2 does not fire for Shift+F2.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrawn::platform {

struct Accelerator {
  std::uint16_t virtualKey = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  std::uint16_t command = 0;
};

class AcceleratorTable {
 public:
  AcceleratorTable() = default;
  AcceleratorTable(std::string name, std::vector<Accelerator> entries)
      : name_(std::move(name)), entries_(std::move(entries)) {}

  const std::string& Name() const { return name_; }
  const std::vector<Accelerator>& Entries() const { return entries_; }
  // The command of a key pressed with these modifiers, or nullopt.
  std::optional<std::uint16_t> Translate(std::uint16_t virtualKey, bool shift, bool ctrl, bool alt) const;

 private:
  std::string name_;
  std::vector<Accelerator> entries_;
};

// Every table of one or more sources, by name compared without regard to
// ASCII case.
class AcceleratorSet {
 public:
  // Adds the tables of a source text; on a fault answers a message naming
  // the line and adds nothing.
  std::optional<std::string> Parse(std::string_view source);
  // The table of that name, or nullptr. Tables stay where they are for the
  // life of the set, so the pointer serves as the table's handle.
  const AcceleratorTable* Find(std::string_view name) const;

  // The program's tables; the resources fill it at start-up.
  static AcceleratorSet& Program();

 private:
  std::map<std::string, AcceleratorTable> tables_;  // key: upper-cased name
};

// The table of the program's set of that name (LoadAccelerators), or nullptr.
const AcceleratorTable* LoadAccelerators(std::string_view name);

// The virtual-key code of a key name of the source form, or nullopt.
std::optional<std::uint16_t> KeyNameToVirtualKey(std::string_view name);

}  // namespace kestrawn::platform
