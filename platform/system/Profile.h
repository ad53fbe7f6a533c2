// Profile strings: the locale settings that the program reads from the
// [intl] section of its settings file, with built-in defaults.
//
// The file is an INI file of the user's: $KESTRAWN_PROFILE when that is set,
// else $XDG_CONFIG_HOME/kestrawn/kestrawn.ini (~/.config/... without
// XDG_CONFIG_HOME). Sections and keys compare without regard to ASCII case;
// the file is UTF-8 and values come back in Windows-1252. A missing file is
// an empty one.
//
// Built-in defaults, answered for these [intl] keys when the file lacks them:
//   sDecimal "."      sShortDate "dd.mm.yyyy"   sLongDate "d. mmmm yyyy"
//   iTime "1"         sTime ":"                 s1159 ""     s2359 ""
//   iTLZero "1"       iMeasure "0" (metric)
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kestrawn::platform {

class Profile {
 public:
  // Reads the file at `path`.
  explicit Profile(const std::filesystem::path& path);
  // Reads the user's file (see above).
  static Profile User();
  static std::filesystem::path UserPath();

  // GetProfileString: the value of the key, else the built-in default, else
  // `fallback`.
  std::string GetString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // GetProfileInt: the value's leading decimal digits (with an optional
  // sign), else the built-in default, else `fallback`.
  int GetInt(std::string_view section, std::string_view key, int fallback) const;
  // The value in the file only.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::map<std::string, std::string> values_;  // "SECTION\nKEY" upper-cased -> Windows-1252 value
};

}  // namespace kestrawn::platform
