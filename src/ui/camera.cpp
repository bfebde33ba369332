/*
 * Picks the engine's main camera and converts between screen pixels and world units. Both
 * conversions rest on ViewRect, so they agree with the view that AddTo hands to the draw list.
 */
#include "ui/camera.h"

#include "engine/draw_list.h"
#include "engine/engine.h"

namespace tales {

Camera* Camera::main(const Engine& engine) {
  Camera* first = nullptr;
  Camera* tagged = nullptr;
  engine.VisitActive([&](GameObject& object) {
    Camera* camera = object.GetComponent<Camera>();
    if (camera == nullptr || !camera->enabled()) return true;
    if (first == nullptr) first = camera;
    if (object.tag == "MainCamera") tagged = camera;
    // A tagged camera ends the walk; without one it runs on and the first enabled camera is used.
    return tagged == nullptr;
  });
  return tagged ? tagged : first;
}

Rect Camera::ViewRect() const {
  const ScreenInfo& screen = engine().screen;
  float halfH = orthographicSize;
  // The width follows the screen's shape: size 5 on 1920x1080 gives a half width of about 8.89.
  float halfW = halfH * static_cast<float>(screen.width) / static_cast<float>(screen.height);
  Vec2 center = gameObject().WorldPosition().xy();
  return {{center.x - halfW, center.y - halfH}, {center.x + halfW, center.y + halfH}};
}

void Camera::AddTo(DrawList& list) const {
  if (main(engine()) == this) list.SetView({ViewRect(), backgroundColor});
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  const ScreenInfo& info = engine().screen;
  Rect view = ViewRect();
  Vec2 size = view.Size();
  // With that view centred on the origin, pixel (960, 270) becomes (0, -2.5); z is the camera's
  // own.
  return {view.min.x + screen.x / static_cast<float>(info.width) * size.x,
          view.min.y + screen.y / static_cast<float>(info.height) * size.y,
          gameObject().WorldPosition().z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const ScreenInfo& info = engine().screen;
  Rect view = ViewRect();
  Vec2 size = view.Size();
  // World z plays no part, and points outside the view give pixels outside the screen.
  return {(world.x - view.min.x) / size.x * static_cast<float>(info.width),
          (world.y - view.min.y) / size.y * static_cast<float>(info.height)};
}

void Camera::Describe(TypeBuilder<Camera>& type) {
  type.Help("What part of the scene is seen on the screen, and the colour behind it.")
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace tales
