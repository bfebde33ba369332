#pragma once
// A child's tap: the pointer pressed on the screen and released at the same pixel, one frame
// each, through the engine's pointer input and dispatch; and a child's drag.

#include <string>

#include "base/math.h"
#include "engine/engine.h"

namespace tales::testing {

// At a world point, seen through the main camera.
void TapWorldPoint(Engine& engine, Vec2 point);

// A child's drag, one frame each step: pressed at a world point, moved there, released there.
void PressWorldPoint(Engine& engine, Vec2 point);
void MoveWorldPoint(Engine& engine, Vec2 point);
void ReleaseWorldPoint(Engine& engine, Vec2 point);

// At the middle of the place where the object at `path` is drawn (active or not: tapping where
// a hidden button would be reaches whatever shows there).
void TapWhere(Engine& engine, const std::string& path);

}  // namespace tales::testing
