// The image primitive: a postfix language of pictures, lists, numbers and operation words that builds and transforms pictures.
#pragma once

#include <cstdint>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// image with [given] inputs on the value stack (all taken off); the output
// picture or colour, or nil.
core::Node ImagePrimitive(core::Interp& L, std::uint8_t given);

// The engine's settings back to their defaults (start-up, workspace reset).
void ResetImageEngine(core::Interp& L);

}  // namespace kestrawn::graphics
