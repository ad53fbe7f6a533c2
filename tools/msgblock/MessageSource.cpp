// Parser and compiler of message-block source files.
#include "tools/msgblock/MessageSource.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "resources/Cp1252.h"
#include "resources/MessageBlockFormat.h"

namespace kestrawn::tools {

namespace {

using resources::MenuFlag;

// A reading position in one source line. It keeps a reference to the line and no copy, so it is
// valid only while that string is unchanged; the parser makes a new one for each line it reads.
struct Cursor {
  const std::string& line;
  std::size_t pos = 0;

  void SkipBlanks() {
    while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos >= line.size();
  }
  // At the end of the line this returns an empty string and no error. Callers rely on ParseNumber,
  // ParseFlag or an explicit empty check to turn that into a fault.
  std::string Word() {
    SkipBlanks();
    std::size_t start = pos;
    while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
    return line.substr(start, pos - start);
  }
  // A quoted UTF-8 string with escapes, returned as Windows-1252.
  std::optional<std::string> Quoted(std::string& error) {
    SkipBlanks();
    if (pos >= line.size() || line[pos] != '"') {
      error = "a quoted text was expected";
      return std::nullopt;
    }
    ++pos;
    std::string utf8;
    std::string raw;  // bytes given by \xNN, kept apart from UTF-8 decoding
    std::string out;
    // Plain characters gather in utf8 and are converted together, because one character may span
    // several bytes. Flushing before a \xNN byte keeps the order: for "a\xE9" the a is converted
    // first, then the byte E9 is added to out as it is, without conversion.
    auto flush = [&] {
      out += resources::Utf8ToCp1252(utf8);
      utf8.clear();
    };
    while (pos < line.size() && line[pos] != '"') {
      char c = line[pos++];
      if (c != '\\') {
        utf8 += c;
        continue;
      }
      // A backslash as the last character leaves the loop with pos at the end, so it is reported
      // below as unterminated text.
      if (pos >= line.size()) break;
      char e = line[pos++];
      switch (e) {
        case 'n': utf8 += '\n'; break;
        case 't': utf8 += '\t'; break;
        case '\\': utf8 += '\\'; break;
        case '"': utf8 += '"'; break;
        case 'x': {
          if (pos + 2 > line.size()) {
            error = "bad \\x escape";
            return std::nullopt;
          }
          flush();
          out += static_cast<char>(std::stoi(line.substr(pos, 2), nullptr, 16));
          pos += 2;
          break;
        }
        default:
          error = std::string("unknown escape \\") + e;
          return std::nullopt;
      }
    }
    if (pos >= line.size()) {
      error = "unterminated text";
      return std::nullopt;
    }
    ++pos;
    flush();
    return out;
  }
};

std::optional<std::uint16_t> ParseNumber(const std::string& word) {
  // Five digits are enough for any 16-bit number, and the length limit keeps stol from
  // overflowing: the largest value it can see is 99999.
  if (word.empty() || word.size() > 5) return std::nullopt;
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  long v = std::stol(word);
  // 0xFFFF is refused as well as larger values, because CompileMessageBlock writes that number to
  // end both the text and the menu section. The largest usable number is 65534.
  if (v >= 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(v);
}

std::optional<std::uint16_t> ParseFlag(const std::string& word) {
  if (word == "grayed") return MenuFlag::kMenuGrayed;
  if (word == "disabled") return MenuFlag::kMenuDisabled;
  if (word == "checked") return MenuFlag::kMenuChecked;
  if (word == "break") return MenuFlag::kMenuBreak;
  if (word == "barbreak") return MenuFlag::kMenuBarBreak;
  if (word == "help") return MenuFlag::kMenuHelp;
  return std::nullopt;
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  // The low byte goes first: 601 is 0x0259 and is written as 59 02.
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Appends one entry, scrambled with a fresh transform state.
void PutEntry(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& plain) {
  // The state starts over with each entry, so the bytes of an entry do not depend on those before
  // it. All bytes of one entry must therefore go through a single call.
  resources::Scrambler s;
  for (std::uint8_t b : plain) out.push_back(s.Apply(b));
}

void PutText(std::vector<std::uint8_t>& plain, const std::string& text) {
  for (char c : text) plain.push_back(static_cast<std::uint8_t>(c));
  plain.push_back(0);
}

void PutItems(std::vector<std::uint8_t>& out, const std::vector<SourceMenuItem>& items) {
  for (const auto& item : items) {
    std::vector<std::uint8_t> plain;
    plain.push_back(0);
    Put16(plain, item.command);
    Put16(plain, item.flags);
    PutText(plain, item.text);
    PutEntry(out, plain);
    // The entries of a popup follow it directly and are closed by their own end entry, so the
    // nesting is carried by order alone. An empty popup is followed at once by an end entry.
    if (item.flags & MenuFlag::kMenuPopup) PutItems(out, item.items);
  }
  // The end entry has the layout of an item: the leading byte, a zero command, zero flags and the
  // zero that ends an empty text.
  std::vector<std::uint8_t> end{static_cast<std::uint8_t>(MenuFlag::kMenuEnd), 0, 0, 0, 0, 0};
  PutEntry(out, end);
}

}  // namespace

std::optional<std::string> ParseMessageSource(const std::string& path,
                                              const std::string& content,
                                              MessageSource& into) {
  std::istringstream in(content);
  std::string line;
  int lineNo = 0;
  // The open menu and the chain of open popups inside it.
  SourceMenu* menu = nullptr;
  // These pointers stay valid because a list grows only while it is the last one open. A parent
  // vector gets no new item until the popup inside it has been closed and its pointer popped.
  std::vector<std::vector<SourceMenuItem>*> open;
  auto fault = [&](const std::string& what) {
    return path + ":" + std::to_string(lineNo) + ": " + what;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Cursor cur{line};
    // AtEnd has already skipped the blanks, so cur.pos is at the first visible character. A '#'
    // starts a comment only there; later in the line, as in "#p", it is ordinary text.
    if (cur.AtEnd() || line[cur.pos] == '#') continue;
    std::string error;
    std::string head = cur.Word();
    if (!menu) {
      if (head == "menu") {
        // The menu is added before its name and number are checked, so after a fault `into` may
        // hold this partial menu along with the statements read earlier.
        into.menus.push_back({});
        menu = &into.menus.back();
        menu->name = cur.Word();
        auto number = ParseNumber(cur.Word());
        if (menu->name.empty() || !number) return fault("menu wants a name and a number");
        menu->number = *number;
        open = {&menu->items};
        continue;
      }
      auto number = ParseNumber(head);
      if (!number) return fault("a text number or 'menu' was expected");
      SourceText t{*number, std::nullopt};
      cur.SkipBlanks();
      if (cur.pos < line.size() && line[cur.pos] == '-') {
        ++cur.pos;
      } else {
        auto text = cur.Quoted(error);
        if (!text) return fault(error);
        t.text = *text;
      }
      if (!cur.AtEnd()) return fault("unexpected text after the entry");
      into.texts.push_back(std::move(t));
      continue;
    }
    if (head == "end") {
      // The bottom entry of open is the menu's own list. Popping a popup leaves the menu open,
      // while popping the bottom entry closes the menu and returns the parser to top-level
      // statements.
      open.pop_back();
      if (open.empty()) menu = nullptr;
      continue;
    }
    SourceMenuItem item;
    if (head == "separator") {
      item.flags = MenuFlag::kMenuSeparator;
    } else if (head == "popup" || head == "item") {
      if (head == "item") {
        auto number = ParseNumber(cur.Word());
        if (!number) return fault("item wants a command number");
        item.command = *number;
      } else {
        item.flags = MenuFlag::kMenuPopup;
      }
      auto text = cur.Quoted(error);
      if (!text) return fault(error);
      item.text = *text;
      while (!cur.AtEnd()) {
        auto flag = ParseFlag(cur.Word());
        if (!flag) return fault("unknown menu flag");
        item.flags |= *flag;
      }
    } else {
      return fault("popup, item, separator or end was expected");
    }
    open.back()->push_back(std::move(item));
    // The item was moved into the list above, so the pointer has to be taken from the stored copy
    // and not from the local item.
    if (head == "popup") open.push_back(&open.back()->back().items);
  }
  if (menu) return fault("menu " + menu->name + " is not closed");
  return std::nullopt;
}

std::vector<std::uint8_t> CompileMessageBlock(MessageSource source, std::string& error) {
  std::vector<std::uint8_t> out;
  // The source is taken by value, so sorting leaves the caller's texts in their order. After the
  // sort equal numbers are neighbours, and comparing each text with the one before it finds every
  // duplicate.
  std::stable_sort(source.texts.begin(), source.texts.end(),
                   [](const SourceText& a, const SourceText& b) { return a.number < b.number; });
  for (std::size_t i = 1; i < source.texts.size(); ++i) {
    if (source.texts[i].number == source.texts[i - 1].number) {
      error = "text " + std::to_string(source.texts[i].number) + " is defined twice";
      return {};
    }
  }
  std::set<std::string> names;
  for (const auto& m : source.menus) {
    // Menu names are compared without regard to case, so Main and MAIN count as the same menu. The
    // upper-case copy serves only this check; the block gets the name as it was written.
    std::string upper = m.name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!names.insert(upper).second) {
      error = "menu " + m.name + " is defined twice";
      return {};
    }
  }
  for (const auto& t : source.texts) {
    std::vector<std::uint8_t> plain{0};
    Put16(plain, t.number);
    if (t.text) {
      // A text can get a zero byte from \x00. Since PutText marks the end of a text with a zero,
      // one inside it would cut it short for a reader.
      if (t.text->find('\0') != std::string::npos) {
        error = "text " + std::to_string(t.number) + " holds a zero byte";
        return {};
      }
      PutText(plain, *t.text);
    } else {
      // A number without a text gets the single byte kNoText, while an empty text "" goes through
      // PutText and gets just its closing zero.
      plain.push_back(resources::kNoText);
    }
    PutEntry(out, plain);
  }
  // This closes the text section, and it is written even when there are no texts. A source with
  // neither texts nor menus still gives 9 bytes: 3 here and 6 for the final entry.
  PutEntry(out, {0, 0xFF, 0xFF});
  for (const auto& m : source.menus) {
    std::vector<std::uint8_t> plain{0};
    Put16(plain, m.number);
    Put16(plain, 0);
    PutText(plain, m.name);
    PutEntry(out, plain);
    // PutItems ends with its own end entry, which also closes the menu, so the next header can
    // follow directly.
    PutItems(out, m.items);
  }
  // The last entry has the shape of a menu header with number 0xFFFF, zero flags and an empty
  // name.
  PutEntry(out, {0, 0xFF, 0xFF, 0, 0, 0});
  return out;
}

}  // namespace kestrawn::tools
