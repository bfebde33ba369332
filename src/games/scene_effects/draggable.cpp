/*
 * Moves an object with the pointer between press and release, keeping the offset at which it was
 * caught. held_ links the three events: a drag or release without a press before it does nothing.
 */
#include "games/scene_effects/draggable.h"

#include "engine/game_object.h"

namespace tales {

void Draggable::Describe(TypeBuilder<Draggable>& type) {
  type.Help(
          "Lets the child move its object by dragging its collider; runs actions as a drag "
          "starts and ends.")
      .Field("onDragStart", &Draggable::onDragStart)
      .Field("onDragEnd", &Draggable::onDragEnd);
}

void Draggable::OnPointerDown(const PointerEvent& event) {
  // An object at (5, 3) pressed at (4, 1) gives a grip of (1, 2); a pointer at (6, 6) then puts it
  // at (7, 8).
  grip_ = gameObject().WorldPosition().xy() - event.worldPosition.xy();
  held_ = true;
  Run(onDragStart);
}

void Draggable::OnPointerDrag(const PointerEvent& event) {
  if (!held_) return;
  Vec2 at = event.worldPosition.xy() + grip_;
  gameObject().SetWorldPosition({at.x, at.y, gameObject().WorldPosition().z});
}

void Draggable::OnPointerUp(const PointerEvent& /*event*/) {
  if (!held_) return;
  held_ = false;
  Run(onDragEnd);
}

void Draggable::Run(const std::vector<ButtonAction>& actions) {
  // The loop runs over a copy, so an action that changes the original list cannot upset it.
  for (const ButtonAction& action : std::vector<ButtonAction>(actions))
    if (GameObject* target = action.target.get())
      target->SendMessage(action.method, action.argument);
}

}  // namespace tales
