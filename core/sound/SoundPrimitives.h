// The sound primitives: sound, play, playwave and wait.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {

struct Interp;

// Carries out one sound primitive with the dispatcher protocol: codes 134
// sound, 138 wait, 139 play, 140 playwave. Another code is internal error 26.
Node SoundPrimitive(Interp& L, std::uint16_t code, std::uint8_t given);

}  // namespace kestrawn::core
