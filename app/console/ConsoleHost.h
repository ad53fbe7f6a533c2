// The host of the console program: the command window's text device over
// standard input and output, without any window.
#pragma once

#include <cstdio>
#include <string>

#include "core/Host.h"

namespace kestrawn::app {

class ConsoleHost : public core::Host {
 public:
  ConsoleHost(std::FILE* in, std::FILE* out);

  void WriteText(std::string_view text) override;
  std::optional<std::string> ReadLine() override;
  std::optional<std::string> EditLine(std::string_view prompt, bool command, bool log) override;
  void ShowErrorDialog(std::string_view title, std::string_view message, std::string_view detail) override;
  void ShowFatalBox(std::string_view text, std::string_view caption) override;
  std::string ProfileString(std::string_view section, std::string_view key, std::string_view fallback) override;

 private:
  std::FILE* in_;
  std::FILE* out_;
  bool interactive_;
};

}  // namespace kestrawn::app
