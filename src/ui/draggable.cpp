/*
 * Moves an object with the one pointer that took it. The press stores pointer, start position and
 * grip; drag and release events from other pointers are ignored, and release or disabling clears
 * the pointer.
 */
#include "ui/draggable.h"

#include "engine/game_object.h"

namespace tales {

void Draggable::Describe(TypeBuilder<Draggable>& type) {
  type.Help(
          "Lets a child move the object with a finger or the mouse; it needs a collider. Its "
          "object's components hear OnBeginDrag, OnDrag and OnEndDrag.")
      .Field("returnOnRelease", &Draggable::returnOnRelease)
      .Field("onDragStart", &Draggable::onDragStart)
      .Field("onDragEnd", &Draggable::onDragEnd)
      .Note("returnOnRelease", "true: goes back to where the drag began when let go");
}

void Draggable::OnPointerDown(const PointerEvent& event) {
  if (!isActiveAndEnabled() || dragging()) return;
  pointer_ = event.pointer;
  start_ = gameObject().WorldPosition();
  // Taken at (3, 2) by a press at (2.5, 2), the grip is (0.5, 0); a pointer at (4, 4) then puts
  // the object at (4.5, 4).
  grip_ = start_.xy() - event.worldPosition.xy();
  Run(onDragStart);
  NotifyComponents(gameObject(), [&](Component& c) { c.OnBeginDrag(event); });
}

void Draggable::OnPointerDrag(const PointerEvent& event) {
  // An empty pointer_ equals no pointer, so this also drops events when nothing is held.
  if (pointer_ != event.pointer) return;
  Follow(event);
  NotifyComponents(gameObject(), [&](Component& c) { c.OnDrag(event); });
}

void Draggable::OnPointerUp(const PointerEvent& event) {
  if (pointer_ != event.pointer) return;
  Follow(event);
  if (returnOnRelease) gameObject().SetWorldPosition(start_);
  // Cleared before the actions and hooks run, so they see dragging() as false and disabling the
  // object there does not return it again.
  pointer_.reset();
  Run(onDragEnd);
  NotifyComponents(gameObject(), [&](Component& c) { c.OnEndDrag(event); });
}

// Hidden while held, it lets go at once and the pointer moves it no more.
void Draggable::OnDisable() {
  if (!dragging()) return;
  if (returnOnRelease) gameObject().SetWorldPosition(start_);
  pointer_.reset();
}

// A copy: an action may change the lists.
void Draggable::Run(const std::vector<ButtonAction>& actions) {
  for (const ButtonAction& action : std::vector<ButtonAction>(actions))
    if (GameObject* target = action.target.get())
      target->SendMessage(action.method, action.argument);
}

void Draggable::Follow(const PointerEvent& event) {
  Vec2 at = event.worldPosition.xy() + grip_;
  // Keeps the depth it had when taken.
  gameObject().SetWorldPosition({at.x, at.y, start_.z});
}

}  // namespace tales
