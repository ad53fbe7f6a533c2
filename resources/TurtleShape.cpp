// The default turtle shape's bytes, as the build generated them.
#include "resources/TurtleShape.h"

#include <cstddef>

namespace kestrawn::resources {

extern const std::uint8_t kTurtleShapeData[];
extern const std::size_t kTurtleShapeSize;

std::span<const std::uint8_t> TurtleShapeFile() { return {kTurtleShapeData, kTurtleShapeSize}; }

}  // namespace kestrawn::resources
