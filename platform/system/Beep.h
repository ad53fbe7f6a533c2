// The system beep.
#pragma once

#include <functional>

namespace kestrawn::platform {

// Sounds the beep of that kind (MessageBeep; 0 the default beep, the
// message-box kinds otherwise) through the sink in force: the widget layer
// installs the desktop's beep; without it the beep writes BEL to stderr.
void MessageBeep(int kind = 0);
// Replaces the sink; answers the previous one (tests count beeps).
std::function<void(int)> SetBeepSink(std::function<void(int)> sink);

}  // namespace kestrawn::platform
