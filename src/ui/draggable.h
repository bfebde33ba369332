#pragma once
// An object a child moves with a finger or the mouse: pressed, it follows the pointer at the
// distance it was taken at; released, it stays where it was dropped or goes back to where the
// drag began. The object needs a collider for the press to find it.

#include <optional>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class Draggable : public Component {
 public:
  bool returnOnRelease = false;

  bool dragging() const { return pointer_.has_value(); }

  static void Describe(TypeBuilder<Draggable>& type);
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

 private:
  void Follow(const PointerEvent& event);

  std::optional<PointerId> pointer_;  // the pointer that holds it
  Vec3 start_;                        // world position when taken
  Vec2 grip_;                         // from the pointer to the object's position
};

}  // namespace tales
