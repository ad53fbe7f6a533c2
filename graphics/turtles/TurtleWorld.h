// Installing the turtle world into an interpreter: the dispatcher, the
// evaluator's hooks for ask and each, and the start-up and reset steps.
//
// The world object itself is graphics/World.h; this is the one function a
// program calls to have turtles.
#pragma once

#include <memory>

#include "core/startup/TopLevel.h"
#include "graphics/World.h"

namespace kestrawn::graphics {

// Makes the world of [L] (MakeTurtleWorld), registers the turtle dispatcher,
// the evaluator's hooks for ask and each and the workspace reset's turtle
// steps, and fills
// [hooks] with the world's start-up steps: buildWorld makes the empty image
// and turtle "0" (InitTurtleWorld); afterError puts the tell level back to
// the top. The answer owns the world; null when its surfaces cannot be made.
std::unique_ptr<TurtleWorld> InstallTurtleWorld(core::Interp& L, const TurtleWorldConfig& config,
                                                core::StartupHooks& hooks);

// The turtle world's start-up after the heap: the empty image, the
// geometry, the default shape and turtle "0".
void InitTurtleWorld(core::Interp& L);

}  // namespace kestrawn::graphics
