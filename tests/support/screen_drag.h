#pragma once
// A child's drag: the pointer pressed at one world point, moved across the screen a frame at a
// time, held still at the other point long enough for a physics step to see it there, and
// lifted.

#include <vector>

#include "base/math.h"
#include "engine/engine.h"

namespace tales::testing {

void DragWorldPoints(Engine& engine, Vec2 from, Vec2 to, int steps = 6);
// Along a path of world points, the press at the first and the lift at the last.
void DragAlong(Engine& engine, const std::vector<Vec2>& path, int stepsPerLeg = 6);

}  // namespace tales::testing
