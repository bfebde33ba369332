/*
 * Turns world points into pointer reports through the main camera, and steps the engine one frame
 * after each so that the frame sees the report. A tap is therefore two frames, one down and one
 * up.
 */
#include "support/screen_tap.h"

#include <stdexcept>

#include "support/object_path.h"
#include "ui/camera.h"

namespace tales::testing {

namespace {

void Report(Engine& engine, bool down, Vec2 point) {
  const Camera* camera = Camera::main(engine);
  if (camera == nullptr) throw std::logic_error("no camera to tap through");
  engine.input().Report(down, camera->WorldToScreenPoint({point.x, point.y, 0}));
  engine.Step(1.0 / 60);
}

}  // namespace

void TapWorldPoint(Engine& engine, Vec2 point) {
  PressWorldPoint(engine, point);
  ReleaseWorldPoint(engine, point);
}

void PressWorldPoint(Engine& engine, Vec2 point) {
  Report(engine, true, point);
}

// The same report as a press: it acts as a move when the pointer is already down, so it belongs
// between press and release.
void MoveWorldPoint(Engine& engine, Vec2 point) {
  Report(engine, true, point);
}

void ReleaseWorldPoint(Engine& engine, Vec2 point) {
  Report(engine, false, point);
}

void TapWhere(Engine& engine, const std::string& path) {
  TapWorldPoint(engine, ObjectAt(engine, path).WorldPosition().xy());
}

}  // namespace tales::testing
