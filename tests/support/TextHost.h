// A host for tests: records what the interpreter writes and feeds it lines.
#pragma once

#include <cstdio>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Host.h"

namespace kestrawn::test {

class TextHost : public core::Host {
 public:
  TextHost() = default;
  explicit TextHost(std::deque<std::string> lines) : input(std::move(lines)) {}

  void WriteText(std::string_view text) override {
    for (char c : text)
      if (c != '\r') output += c;
  }
  std::optional<std::string> ReadLine() override {
    if (input.empty()) return std::nullopt;
    std::string line = input.front();
    input.pop_front();
    return line;
  }
  void ShowErrorDialog(std::string_view title, std::string_view message, std::string_view detail) override {
    dialogs += std::string(title) + "|" + std::string(message) + "|" + std::string(detail) + "\n";
  }
  void ShowFatalBox(std::string_view text, std::string_view caption) override {
    // Death tests match this on standard error.
    std::fprintf(stderr, "FATAL BOX: %.*s\n", static_cast<int>(text.size()), text.data());
  }
  std::string ProfileString(std::string_view section, std::string_view key,
                            std::string_view fallback) override {
    return std::string(fallback);
  }

  // Output since the last call.
  std::string Take() {
    std::string s;
    s.swap(output);
    return s;
  }

  std::string output;
  std::string dialogs;
  std::deque<std::string> input;
};

}  // namespace kestrawn::test
