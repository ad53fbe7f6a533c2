// The console program's host.
#include "app/console/ConsoleHost.h"

#include <unistd.h>

#include "platform/system/Profile.h"
#include "resources/Cp1252.h"

namespace kestrawn::app {

ConsoleHost::ConsoleHost(std::FILE* in, std::FILE* out)
    : in_(in), out_(out), interactive_(isatty(fileno(in)) != 0) {}

void ConsoleHost::WriteText(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (char c : text)
    if (c != '\r') plain += c;
  std::string utf8 = resources::Cp1252ToUtf8(plain);
  std::fwrite(utf8.data(), 1, utf8.size(), out_);
  std::fflush(out_);
}

std::optional<std::string> ConsoleHost::ReadLine() {
  std::string line;
  int c;
  while ((c = std::fgetc(in_)) != EOF && c != '\n') line += static_cast<char>(c);
  if (c == EOF && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return resources::Utf8ToCp1252(line);
}

std::optional<std::string> ConsoleHost::EditLine(std::string_view prompt, bool, bool) {
  // Prompts are written only to a person at a terminal, so that a piped
  // session's output holds just what the program printed.
  if (interactive_) WriteText(prompt);
  return ReadLine();
}

void ConsoleHost::ShowErrorDialog(std::string_view title, std::string_view message, std::string_view detail) {
  std::string text;
  if (!title.empty()) text += std::string(title) + ": ";
  text += message;
  if (!detail.empty()) text += "\n" + std::string(detail);
  WriteText(text + "\n");
}

void ConsoleHost::ShowFatalBox(std::string_view text, std::string_view caption) {
  std::string s = resources::Cp1252ToUtf8(std::string(caption) + ": " + std::string(text)) + "\n";
  std::fputs(s.c_str(), stderr);
}

std::string ConsoleHost::ProfileString(std::string_view section, std::string_view key, std::string_view fallback) {
  static const platform::Profile profile = platform::Profile::User();
  return profile.GetString(section, key, fallback);
}

}  // namespace kestrawn::app
