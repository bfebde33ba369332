#include "support/screen_tap.h"

#include <stdexcept>

#include "support/object_path.h"
#include "ui/camera.h"

namespace tales::testing {

void TapWorldPoint(Engine& engine, Vec2 point) {
  const Camera* camera = Camera::main(engine);
  if (camera == nullptr) throw std::logic_error("no camera to tap through");
  const Vec2 screen = camera->WorldToScreenPoint({point.x, point.y, 0});
  engine.input().Report(true, screen);
  engine.Step(1.0 / 60);
  engine.input().Report(false, screen);
  engine.Step(1.0 / 60);
}

void TapWhere(Engine& engine, const std::string& path) {
  TapWorldPoint(engine, ObjectAt(engine, path).WorldPosition().xy());
}

}  // namespace tales::testing
