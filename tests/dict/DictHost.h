// A test host that answers yes/no questions as told and records them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Interp.h"
#include "tests/support/TextHost.h"

namespace kestrawn::test {

class AskingHost : public TextHost {
 public:
  struct Question {
    std::string text;
    std::string caption;
  };
  bool AskYesNo(std::string_view text, std::string_view caption) override {
    questions.push_back({std::string(text), std::string(caption)});
    return answer;
  }

  bool answer = false;
  std::vector<Question> questions;
};

inline core::HeapConfig CheckedConfig() {
  core::HeapConfig c = core::HeapConfig::FromEnvironment();
  c.check = true;
  return c;
}

}  // namespace kestrawn::test
