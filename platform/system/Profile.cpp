// Reading the settings file and the built-in locale defaults.
#include "platform/system/Profile.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "resources/Cp1252.h"

namespace kestrawn::platform {

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  // The cast matters for bytes above 0x7F: where char is signed they would be negative, which
  // toupper does not accept.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// Loading and lookup both build their keys here, so they agree on case and spacing: " Intl " and
// "sDecimal" give "INTL\nSDECIMAL". The newline keeps the two parts apart, as lines read from the
// file contain none.
std::string KeyOf(std::string_view section, std::string_view key) {
  return Upper(Trim(section)) + '\n' + Upper(Trim(key));
}

struct Default {
  const char* key;
  const char* value;
};
// Keys must be written in upper case here, because BuiltIn compares them with an upper-cased key.
constexpr Default kIntlDefaults[] = {
    {"SDECIMAL", "."}, {"SSHORTDATE", "dd.mm.yyyy"}, {"SLONGDATE", "d. mmmm yyyy"},
    {"ITIME", "1"},    {"STIME", ":"},               {"S1159", ""},
    {"S2359", ""},     {"ITLZERO", "1"},             {"IMEASURE", "0"},
};

std::optional<std::string> BuiltIn(std::string_view section, std::string_view key) {
  if (Upper(Trim(section)) != "INTL") return std::nullopt;
  std::string k = Upper(Trim(key));
  for (const auto& d : kIntlDefaults) {
    if (k == d.key) return std::string(d.value);
  }
  return std::nullopt;
}

}  // namespace

Profile::Profile(const std::filesystem::path& path) : path_(path) {
  // A file that cannot be opened makes the first getline fail, which leaves the map empty.
  // Carriage returns kept by binary mode are removed by Trim.
  std::ifstream in(path, std::ios::binary);
  std::string line, section;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t.front() == '[') {
      auto close = t.find(']');
      // For "[intl]" the bracket is at 5, so 4 characters are taken. Without a closing bracket the
      // rest of the line is the name.
      section = t.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      continue;
    }
    // The split is at the first equals sign, so a value may contain more of them. Entries above
    // any header get an empty section name.
    auto eq = t.find('=');
    if (eq == std::string::npos) continue;
    std::string value = Trim(std::string_view(t).substr(eq + 1));
    // One pair of quotes is removed after trimming, so spaces inside the quotes survive. The size
    // check keeps a lone quote character as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // The first entry of a key counts, as the system's profile reader does.
    values_.emplace(KeyOf(section, std::string_view(t).substr(0, eq)), resources::Utf8ToCp1252(value));
  }
}

std::filesystem::path Profile::UserPath() {
  // A variable that is set but empty counts as unset, here and for the two below.
  if (const char* p = std::getenv("KESTRAWN_PROFILE"); p && *p) return p;
  std::filesystem::path base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::filesystem::path(h) / ".config";
  } else {
    base = ".";
  }
  return base / "kestrawn" / "kestrawn.ini";
}

Profile Profile::User() { return Profile(UserPath()); }

std::optional<std::string> Profile::Value(std::string_view section, std::string_view key) const {
  auto it = values_.find(KeyOf(section, key));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string Profile::GetString(std::string_view section, std::string_view key, std::string_view fallback) const {
  // An entry with an empty value still counts as found and hides both the built-in default and the
  // fallback.
  if (auto v = Value(section, key)) return *v;
  if (auto d = BuiltIn(section, key)) return *d;
  return std::string(fallback);
}

// The fallback is used only when neither the file nor the defaults have the key. Text that is
// present but has no leading digits gives 0: "-12abc" reads as -12, while "abc", "-" and an empty
// value read as 0.
int Profile::GetInt(std::string_view section, std::string_view key, int fallback) const {
  std::optional<std::string> text = Value(section, key);
  if (!text) text = BuiltIn(section, key);
  if (!text) return fallback;
  std::size_t i = 0;
  bool negative = false;
  // The increment steps past the sign in the same expression that tests it.
  if (i < text->size() && ((*text)[i] == '-' || (*text)[i] == '+')) negative = (*text)[i++] == '-';
  long value = 0;
  bool any = false;
  while (i < text->size() && std::isdigit(static_cast<unsigned char>((*text)[i])) && value < 1000000000) {
    value = value * 10 + ((*text)[i++] - '0');
    any = true;
  }
  if (!any) return 0;  // the system's reader answers 0 for a value that is not a number
  return static_cast<int>(negative ? -value : value);
}

}  // namespace kestrawn::platform
