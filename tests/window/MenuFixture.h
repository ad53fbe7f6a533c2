// A message block of the tests' own with one menu bar of two submenus.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/system/Menu.h"
#include "resources/MessageBlock.h"
#include "tools/msgblock/MessageSource.h"

namespace kestrawn::platform::testing {

inline constexpr const char* kMenuSource = R"(
menu MAIN_MENU 1
  popup "&File"
    item 200 "&Open picture"
    item 202 "&Print" grayed
    separator
    item 800 "E&xit"
  end
  popup "&Options"
    item 407 "&Errors" checked
    item 408 "&Help" disabled
  end
end
)";

class MenuFixture {
 public:
  // Compiles the source; false (with the reason) when the block does not
  // read back as it was written.
  ::testing::AssertionResult Build() {
    tools::MessageSource source;
    if (auto fault = tools::ParseMessageSource("fixture.msg", kMenuSource, source)) {
      return ::testing::AssertionFailure() << *fault;
    }
    std::string error;
    bytes_ = tools::CompileMessageBlock(source, error);
    if (!error.empty()) return ::testing::AssertionFailure() << error;
    block_ = std::make_unique<resources::MessageBlock>(bytes_);
    auto menu = block_->LoadMenu("MAIN_MENU");
    if (!menu || menu->items.size() != 2 || menu->items[1].text != "&Options" || menu->items[1].items.size() != 2) {
      return ::testing::AssertionFailure() << "the message block reads a menu with submenus back wrongly";
    }
    return ::testing::AssertionSuccess();
  }
  const resources::MessageBlock& Block() const { return *block_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::unique_ptr<resources::MessageBlock> block_;
};

}  // namespace kestrawn::platform::testing
