/*
 * Moves an object with the pointer while one flag is set. OnUpdate sets the flag on a press that
 * hits the object and clears it on release. A collision with another object clears it too, after
 * which a new press is needed.
 */
#include "games/maze/maze_draggable.h"

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "physics2d/colliders.h"
#include "ui/camera.h"

namespace tales {

void MazeDraggable::Describe(TypeBuilder<MazeDraggable>& type) {
  type.Help("Follows the pointer from a press on it until it touches a wall.")
      .Field("dragging", &MazeDraggable::dragging);
}

void MazeDraggable::OnUpdate() {
  const Camera* camera = Camera::main(engine());
  if (camera == nullptr) return;
  const PointerInput& input = engine().input();
  const Vec3 pointer = camera->ScreenToWorldPoint(input.screenPosition());
  if (input.pressedThisFrame()) {
    auto hit = engine().Service<Physics2D>().Raycast(pointer.xy(), {});
    if (hit && &hit->collider->gameObject() == &gameObject()) dragging = true;
  } else if (input.releasedThisFrame() && dragging) {
    dragging = false;
  }
  // The depth is fixed at 1, whatever depth the camera's conversion gives.
  if (dragging) gameObject().SetWorldPosition({pointer.x, pointer.y, 1});
}

void MazeDraggable::OnCollisionBegin(Collider2D& other) {
  Log("collision with " + other.gameObject().name);
  // Contact between the object's own colliders does not end the drag.
  if (&other.gameObject() != &gameObject()) dragging = false;
}

std::string MazeDraggable::DumpState() const {
  return dragging ? "dragged" : "";
}

}  // namespace tales
