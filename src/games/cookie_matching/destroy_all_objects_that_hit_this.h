#pragma once
// A dragged square ("dragSquare") that runs into a square ("square") is taken off the board.

#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class DestroyAllObjectsThatHitThis : public Component {
 public:
  void OnCollisionBegin(Collider2D& other) override;
  static void Describe(TypeBuilder<DestroyAllObjectsThatHitThis>& type);
};

}  // namespace tales
