#pragma once
// An object the child can pick up and move: it follows the pointer from the press on its
// collider to the release, keeping where it was caught, and runs actions when the drag starts
// and ends (to bring it to the front and put it back, say).

#include <vector>

#include "base/math.h"
#include "engine/component.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class Draggable : public Component {
 public:
  std::vector<ButtonAction> onDragStart;
  std::vector<ButtonAction> onDragEnd;

  static void Describe(TypeBuilder<Draggable>& type);
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  static void Run(const std::vector<ButtonAction>& actions);
  Vec2 grip_;  // from the pointer to the object's centre
  bool held_ = false;
};

}  // namespace tales
