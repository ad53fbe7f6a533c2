// The environment's resources: the accelerator tables and the texts of its
// windows, by number.
#pragma once

#include <cstdint>
#include <string>

namespace kestrawn::environment {

enum EnvironmentText : std::uint16_t {
  kTextNewCaption = 407,
  kTextNewQuestion = 408,
  kTextHideButtonBar = 411,
  kTextShowButtonBar = 412,
  kTextSaveCaption = 413,
  kTextSaveQuestion = 414,
  kTextOutOfMemory = 461,
  kTextProgramTitle = 544,
  kTextGraphicsTitle = 4000,
  kTextCommandTitle = 4001,
};

// The text of that number from the program's message block; empty when the
// block has none.
std::string ResourceText(std::uint16_t number);

// Adds the program's accelerator tables ("Logo", "LogoRun", "LogoRun0") to
// the platform's set; later calls do nothing. A fault in the tables is a
// fault of the build and ends the program.
void LoadAcceleratorTables();

// The tables' source text, built in from resources/accelerators.txt.
const char* AcceleratorSource();

}  // namespace kestrawn::environment
