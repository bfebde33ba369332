#pragma once
// An object a child moves with a finger or the mouse: pressed, it follows the pointer at the
// distance it was taken at; released, it stays where it was dropped or goes back to where the
// drag began. The object needs a collider for the press to find it.

#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class Draggable : public Component {
 public:
  bool returnOnRelease = false;
  // Run when a drag starts and when it ends: to bring the object to the front and back, say.
  std::vector<ButtonAction> onDragStart;
  std::vector<ButtonAction> onDragEnd;

  bool dragging() const { return pointer_.has_value(); }

  static void Describe(TypeBuilder<Draggable>& type);
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override;

 private:
  void Follow(const PointerEvent& event);
  static void Run(const std::vector<ButtonAction>& actions);

  std::optional<PointerId> pointer_;  // the pointer that holds it
  Vec3 start_;                        // world position when taken
  Vec2 grip_;                         // from the pointer to the object's position
};

}  // namespace tales
