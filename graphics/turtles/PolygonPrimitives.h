// The polygon primitives: figures described as turtle steps, walked by every
// active turtle from its position without moving it.
//
// A step list is a sequence of pairs: a distance and an angle (go forward,
// add a vertex, turn right), or a repeat count and a step list walked that
// many times. [4 [100 90]] is a square. A figure has at most 9999 vertices,
// its starting point included.
//
// The list is read once into a StepProgram, which both the vertex count and
// every turtle's vertices come from: the two can never disagree, and the
// vertices are written through a writer that refuses to go past the room
// the count gave it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/heap/NodeLayout.h"

namespace kestrawn::core {
struct Interp;
}

namespace kestrawn::graphics {

// A figure has fewer vertices than this.
inline constexpr long kPolygonVertexLimit = 10000;
// A repeat count lies in 0..10000.
inline constexpr long kPolygonRepeatLimit = 10000;

// The step list read and checked. Items lie in list order; a repeat's body
// follows it up to [end].
struct StepProgram {
  struct Item {
    bool repeat = false;
    long double distance = 0;  // a step
    long double angle = 0;
    long count = 0;            // a repeat: how often, and
    long vertices = 0;         // the vertices of one pass through its body
    std::size_t end = 0;       // one past its body's last item
  };
  std::vector<Item> items;
  // Every vertex, the starting point included (0 for no step).
  long vertexCount = 0;
};

// Reads [steps]; nothing when it is not a valid step list (not a list, a
// word that is no number where a number belongs, a lone last element, a
// repeat count outside 0..10000, or 10000 vertices or more). A number
// beyond the range of the stored reals is a floating-point fault.
std::optional<StepProgram> ReadStepProgram(core::Interp& L, core::Node steps);

// A vertex in turtle coordinates.
struct TurtlePoint {
  long double x = 0, y = 0;
};

// The vertices of [program] walked from (x, y) at [heading]: the starting
// point, then one per step. Never more than program.vertexCount points.
// A vertex or heading beyond the range of the stored reals ends the walk
// with nothing and sets [overflow] (the caller's floating-point error).
std::vector<TurtlePoint> WalkStepProgram(const StepProgram& program, long double x, long double y,
                                         long double heading, bool* overflow = nullptr);

// polygon (outlineOnly false) and polygonline (true).
void PolygonPrimitive(core::Interp& L, core::Node steps, bool outlineOnly);

}  // namespace kestrawn::graphics
