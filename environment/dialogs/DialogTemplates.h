// The templates of the system's own dialogs, by their resource names:
// sizes and places in dialog units, control numbers and styles, no texts.
#pragma once

#include <string_view>

#include "platform/dialog/DialogTemplate.h"

namespace kestrawn::environment {

// The template of that name ("ANONIE", "OZNAM", "INPUT", "32528", ...); an
// unknown name is a fault of the caller's and ends the program.
const platform::DialogTemplate& DialogTemplateNamed(std::string_view name);

}  // namespace kestrawn::environment
