#pragma once
// A simpler maze control: the object follows the pointer freely from a press on it until it
// touches something, where it drops.

#include <string>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class MazeDraggable : public Component {
 public:
  bool dragging = false;

  void OnUpdate() override;
  void OnCollisionBegin(Collider2D& other) override;
  std::string DumpState() const override;
  static void Describe(TypeBuilder<MazeDraggable>& type);
};

}  // namespace tales
