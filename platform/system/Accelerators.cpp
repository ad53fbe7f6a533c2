// Parsing and lookup of accelerator tables.
#include "platform/system/Accelerators.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "platform/system/Messages.h"

namespace kestrawn::platform {

namespace {

// The cast to unsigned char matters: toupper is undefined for negative values, which a signed char
// above 127 would give.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Only s is upper-cased, so the prefix has to be passed in upper case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && Upper(s.substr(0, prefix.size())) == prefix;
}

struct NamedKey {
  const char* name;
  std::uint16_t vk;
};
// Names must be written in upper case, because KeyNameToVirtualKey compares them with its
// upper-cased input.
constexpr NamedKey kNames[] = {
    {"INSERT", vk::Insert},   {"DELETE", vk::Delete},     {"HOME", vk::Home},
    {"END", vk::End},         {"PAGEUP", vk::Prior},      {"PAGEDOWN", vk::Next},
    {"LEFT", vk::Left},       {"RIGHT", vk::Right},       {"UP", vk::Up},
    {"DOWN", vk::Down},       {"BACKSPACE", vk::Back},    {"TAB", vk::Tab},
    {"ENTER", vk::Return},    {"ESCAPE", vk::Escape},     {"SPACE", vk::Space},
    {"BREAK", vk::Cancel},    {"KEYPAD+", vk::Add},       {"KEYPAD-", vk::Subtract},
    {"KEYPAD*", vk::Multiply}, {"KEYPAD/", vk::Divide},
};

// Decimal digits only, and the whole text must be used up: an empty string, "12x", "-1" and 65536
// all give nullopt.
std::optional<std::uint16_t> ParseNumber(std::string_view s) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// Strips modifier prefixes in whatever order they come, then looks up the rest: "Ctrl+Shift+F2"
// sets ctrl and shift and leaves "F2". The command stays 0 until Parse fills it in.
std::optional<Accelerator> ParseKey(std::string_view key) {
  Accelerator a;
  for (;;) {
    // The size test leaves a bare "Shift+" unstripped, so that it fails as an unknown key name
    // instead of becoming an empty one.
    if (StartsWithNoCase(key, "SHIFT+") && key.size() > 6) {
      a.shift = true;
      key.remove_prefix(6);
    } else if (StartsWithNoCase(key, "CTRL+") && key.size() > 5) {
      a.ctrl = true;
      key.remove_prefix(5);
    } else if (StartsWithNoCase(key, "ALT+") && key.size() > 4) {
      a.alt = true;
      key.remove_prefix(4);
    } else {
      break;
    }
  }
  auto code = KeyNameToVirtualKey(key);
  if (!code) return std::nullopt;
  a.virtualKey = *code;
  return a;
}

}  // namespace

std::optional<std::uint16_t> KeyNameToVirtualKey(std::string_view name) {
  std::string upper = Upper(name);
  // A single digit is the key with that character, not a code: "7" gives 55, while "13" goes on to
  // the numeric case below and gives 13.
  if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0]))) {
    return static_cast<std::uint16_t>(upper[0]);
  }
  // F with a digit after it is settled here for good: "F2" is vk::F1 + 1, and "F25" is refused. A
  // lone "F" was taken as a letter above.
  if (upper.size() >= 2 && upper[0] == 'F' && std::isdigit(static_cast<unsigned char>(upper[1]))) {
    auto n = ParseNumber(std::string_view(upper).substr(1));
    if (n && *n >= 1 && *n <= 24) return static_cast<std::uint16_t>(vk::F1 + *n - 1);
    return std::nullopt;
  }
  for (const auto& k : kNames) {
    if (upper == k.name) return k.vk;
  }
  if (auto n = ParseNumber(upper); n && *n > 0 && *n < 256) return n;
  return std::nullopt;
}

std::optional<std::uint16_t> AcceleratorTable::Translate(std::uint16_t virtualKey, bool shift, bool ctrl,
                                                         bool alt) const {
  // Parse does not refuse a repeated key, so the first entry in source order wins.
  for (const auto& e : entries_) {
    if (e.virtualKey == virtualKey && e.shift == shift && e.ctrl == ctrl && e.alt == alt) return e.command;
  }
  return std::nullopt;
}

// Reads line by line, with open telling whether a header or an entry is expected. Finished tables
// gather in parsed and reach tables_ only after the last line, so a fault anywhere leaves the set
// as it was.
std::optional<std::string> AcceleratorSet::Parse(std::string_view source) {
  std::map<std::string, AcceleratorTable> parsed;
  std::istringstream in{std::string(source)};
  std::string line;
  int number = 0;
  std::optional<std::string> open;  // name of the table being read
  std::vector<Accelerator> entries;
  auto fault = [&](const std::string& what) { return "accelerators, line " + std::to_string(number) + ": " + what; };
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::string first;
    // Blank and comment lines are skipped after being counted, which keeps the numbers in messages
    // true to the source.
    if (!(words >> first) || first[0] == '#') continue;
    std::string second, extra;
    words >> second;
    if (!open) {
      if (Upper(first) != "ACCELERATORS" || second.empty() || (words >> extra)) {
        return fault("expected \"accelerators NAME\"");
      }
      open = second;
      entries.clear();
      continue;
    }
    // Only a lone "end" closes the table; "End 501" has a second word and binds the End key.
    if (Upper(first) == "END" && second.empty()) {
      std::string key = Upper(*open);
      // Both maps are checked, because merge would quietly leave behind a table whose key is
      // already in tables_.
      if (parsed.count(key) || tables_.count(key)) return fault("table " + *open + " defined twice");
      parsed.emplace(key, AcceleratorTable(*open, entries));
      open.reset();
      continue;
    }
    auto accel = ParseKey(first);
    if (!accel) return fault("unknown key \"" + first + "\"");
    auto command = ParseNumber(second);
    // A missing command leaves second empty, which ParseNumber refuses. Text after the command is
    // accepted only when it starts with '#'.
    if (!command || (words >> extra && extra[0] != '#')) return fault("expected \"KEY COMMAND\"");
    accel->command = *command;
    entries.push_back(*accel);
  }
  if (open) return fault("table " + *open + " has no end");
  // merge relinks the map nodes without moving the tables already there, so pointers handed out by
  // Find stay valid.
  tables_.merge(parsed);
  return std::nullopt;
}

const AcceleratorTable* AcceleratorSet::Find(std::string_view name) const {
  auto it = tables_.find(Upper(name));
  return it == tables_.end() ? nullptr : &it->second;
}

AcceleratorSet& AcceleratorSet::Program() {
  static AcceleratorSet set;
  return set;
}

const AcceleratorTable* LoadAccelerators(std::string_view name) { return AcceleratorSet::Program().Find(name); }

}  // namespace kestrawn::platform
