/*
 * Plays a drag as a series of pointer reports with one engine step of 1/60 second after each. The
 * main camera is looked up anew for each report, so the pointer stays on its world point even if
 * the camera moves meanwhile.
 */
#include "support/screen_drag.h"

#include <stdexcept>

#include "ui/camera.h"

namespace tales::testing {

void DragWorldPoints(Engine& engine, Vec2 from, Vec2 to, int steps) {
  DragAlong(engine, {from, to}, steps);
}

void DragAlong(Engine& engine, const std::vector<Vec2>& path, int stepsPerLeg) {
  if (path.empty()) return;
  auto put = [&](bool down, Vec2 at) {
    const Camera* camera = Camera::main(engine);
    if (camera == nullptr) throw std::logic_error("no camera to drag through");
    engine.input().Report(down, camera->WorldToScreenPoint({at.x, at.y, 0}));
    engine.Step(1.0 / 60);
  };
  put(true, path.front());
  for (std::size_t leg = 1; leg < path.size(); ++leg) {
    const Vec2 from = path[leg - 1], to = path[leg];
    // Starts at 1 because the leg's first point was already reported: from 0 to 12 in 6 steps
    // gives 2, 4 and so on to 12.
    for (int i = 1; i <= stepsPerLeg; ++i)
      put(true, from + (to - from) * (static_cast<float>(i) / static_cast<float>(stepsPerLeg)));
    for (int i = 0; i < 3; ++i)
      put(true, to);
  }
  put(false, path.back());
  put(false, path.back());
}

}  // namespace tales::testing
