// Typed inputs, names and file names as Logo text.
#include "choosers/LogoText.h"

#include <algorithm>
#include <optional>

namespace kestrawn::choosers {

namespace {

constexpr std::string_view kDelimiters = " \"()*+-/;<=>[]~";

bool IsControlChar(char c) { return static_cast<unsigned char>(c) < 32; }

// Whether a bracketed text holds as many closing as opening characters.
bool Balanced(std::string_view text, char open, char close) {
  return std::count(text.begin(), text.end(), open) == std::count(text.begin(), text.end(), close);
}

// Inserts a backslash before every delimiter from [from] on; a backslash
// typed by the user keeps the character after it as it is.
void EscapeFrom(std::string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (IsDelimiterChar(text[i])) {
      text.insert(i, 1, '\\');
      ++i;
    }
  }
}

// Whether the text holds a blank that no backslash escapes.
bool HoldsUnescapedBlank(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') ++i;
    else if (text[i] == ' ') return true;
  }
  return false;
}

std::string AsList(std::string_view text) {
  if (!Balanced(text, '[', ']')) return {};
  return "[" + std::string(text) + "]";
}

std::string AsWord(std::string_view typed) {
  std::string text(typed);
  if (text[0] >= '0' && text[0] <= '9') return text;
  if (text[0] != '"') text.insert(0, 1, '"');
  if (text.size() == 1) return text;
  // The first character after the quote is read in the quoted state, where
  // only a blank and the brackets end the word; from the next one on every
  // delimiter does.
  EscapeFrom(text, text[1] == '\\' ? 1 : 2);
  if (text[1] == ' ' || text[1] == '[' || text[1] == ']') text.insert(1, 1, '\\');
  return text;
}

}  // namespace

bool IsDelimiterChar(char c) { return c != 0 && kDelimiters.find(c) != std::string_view::npos; }

std::string EscapedName(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 8);
  for (char c : name) {
    if (IsControlChar(c)) {
      out += '\\';
      out += std::to_string(static_cast<unsigned char>(c));
      out += '.';
    } else {
      if (c == '\\' || IsDelimiterChar(c)) out += '\\';
      out += c;
    }
  }
  return out;
}

std::string QuotedWord(std::string_view name) { return "\"" + EscapedName(name); }

std::string NormaliseInputText(std::string_view text, std::uint8_t kind) {
  if (text.empty()) return {};
  if (text[0] == '[') return Balanced(text, '[', ']') ? std::string(text) : std::string();
  if (text[0] == '(') return Balanced(text, '(', ')') ? std::string(text) : std::string();
  if (text[0] == ':' && text.size() > 1) {
    std::string variable(text);
    EscapeFrom(variable, 1);
    return variable;
  }
  switch (kind) {
    case 5:
    case 8:
    case 10:
      return AsList(text);
    case 4:
    case 7:
      return std::string(text);
    case 2:
      if (text[0] != '"' && HoldsUnescapedBlank(text)) return AsList(text);
      return AsWord(text);
    default:
      return AsWord(text);
  }
}

std::string ShortenFileName(std::string_view name, std::string_view directory, std::string_view extension,
                            std::string_view defaultDir) {
  std::string n(name);
  const std::string_view ext = extension.substr(0, 4);
  if (!ext.empty() && n.size() > ext.size() && n.compare(n.size() - ext.size(), ext.size(), ext) == 0)
    n.resize(n.size() - ext.size());
  // The part after [dir] and its separator, when [n] lies in [dir].
  auto inside = [&](std::string_view dir) -> std::optional<std::string> {
    if (dir.empty()) return std::nullopt;
    std::string prefix(dir);
    if (prefix.back() != '/') prefix += '/';
    if (n.size() <= prefix.size() || n.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    return n.substr(prefix.size());
  };
  if (auto rest = inside(directory)) return *rest;
  if (auto rest = inside(defaultDir)) return "%" + *rest;
  return n;
}

std::string FontChooserText(std::string_view face, int size, int weight, int italic, int flag1, int flag2) {
  std::string escaped;
  for (char c : face) {
    if (c == '\\' || (c != ' ' && IsDelimiterChar(c))) escaped += '\\';
    escaped += c;
  }
  return "[" + escaped + "] [" + std::to_string(size) + " " + std::to_string(weight) + " " + std::to_string(italic) +
         " " + std::to_string(flag1) + " " + std::to_string(flag2) + "]";
}

}  // namespace kestrawn::choosers
