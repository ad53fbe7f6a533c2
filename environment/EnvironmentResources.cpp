// The environment's resources.
#include "environment/EnvironmentResources.h"

#include <cstdio>
#include <cstdlib>

#include "platform/system/Accelerators.h"
#include "resources/MessageBlock.h"

namespace kestrawn::environment {

// Texts come from the program's message block by number, and the accelerator tables are parsed
// once into the platform's set.
std::string ResourceText(std::uint16_t number) { return resources::MessageBlock::Program().Text(number).value_or(""); }

void LoadAcceleratorTables() {
  static bool loaded = false;
  if (loaded) return;
  // Set before the parsing, so a nested call returns at once.
  loaded = true;
  if (auto fault = platform::AcceleratorSet::Program().Parse(AcceleratorSource())) {
    std::fprintf(stderr, "accelerator tables: %s\n", fault->c_str());
    std::abort();
  }
}

}  // namespace kestrawn::environment
