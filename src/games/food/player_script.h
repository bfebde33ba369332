#pragma once
// The catcher of the food catching game: while the finger is held it steps 0.1 a frame toward
// the finger's x along the height -3, unless the finger is over a collider; what its trigger
// meets is caught. A catch of food scores and runs "Food" (and "GetFood" on the fiftieth); an
// object tagged "Finish" runs "Finish".

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"

namespace tales {

class PlayerScript : public Component {
 public:
  static constexpr float kStep = 0.1f;
  static constexpr float kHeight = -3.0f;

  ComponentRef<Flowchart> flowchart;

  void OnUpdate() override;
  void OnTriggerBegin(Collider2D& other) override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<PlayerScript>& type);

 private:
  void Move(float posX);
};

}  // namespace tales
