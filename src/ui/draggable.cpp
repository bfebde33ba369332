#include "ui/draggable.h"

#include "engine/game_object.h"

namespace tales {

void Draggable::Describe(TypeBuilder<Draggable>& type) {
  type.Help(
          "Lets a child move the object with a finger or the mouse; it needs a collider. Its "
          "object's components hear OnBeginDrag, OnDrag and OnEndDrag.")
      .Field("returnOnRelease", &Draggable::returnOnRelease)
      .Note("returnOnRelease", "true: goes back to where the drag began when let go");
}

void Draggable::OnPointerDown(const PointerEvent& event) {
  if (!isActiveAndEnabled() || dragging()) return;
  pointer_ = event.pointer;
  start_ = gameObject().WorldPosition();
  grip_ = start_.xy() - event.worldPosition.xy();
  NotifyComponents(gameObject(), [&](Component& c) { c.OnBeginDrag(event); });
}

void Draggable::OnPointerDrag(const PointerEvent& event) {
  if (pointer_ != event.pointer) return;
  Follow(event);
  NotifyComponents(gameObject(), [&](Component& c) { c.OnDrag(event); });
}

void Draggable::OnPointerUp(const PointerEvent& event) {
  if (pointer_ != event.pointer) return;
  Follow(event);
  if (returnOnRelease) gameObject().SetWorldPosition(start_);
  pointer_.reset();
  NotifyComponents(gameObject(), [&](Component& c) { c.OnEndDrag(event); });
}

// Hidden while held, it lets go at once and the pointer moves it no more.
void Draggable::OnDisable() {
  if (!dragging()) return;
  if (returnOnRelease) gameObject().SetWorldPosition(start_);
  pointer_.reset();
}

void Draggable::Follow(const PointerEvent& event) {
  Vec2 at = event.worldPosition.xy() + grip_;
  gameObject().SetWorldPosition({at.x, at.y, start_.z});
}

}  // namespace tales
