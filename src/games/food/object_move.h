#pragma once
// A falling item of the food catching game: down 0.05 at every physics step, and gone once at or
// below the bottom, where food (tagged "Food") counts as lost.

#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class ObjectMove : public Component {
 public:
  static constexpr float kStep = 0.05f;
  static constexpr float kBottom = -5.0f;

  void OnFixedUpdate() override;
  static void Describe(TypeBuilder<ObjectMove>& type);
};

}  // namespace tales
