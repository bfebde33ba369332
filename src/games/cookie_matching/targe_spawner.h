#pragma once
// A target of the cookie board: a picture standing for a number, dealt at random, with a
// particle effect that plays when a matching cookie is dropped on it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"

namespace tales {

// The name every target object has; cookies answer contacts with objects of this name only.
inline constexpr std::string_view kTargetName = "DragTargetSprite";

class TargeSpawner : public Component {
 public:
  std::vector<SpriteRef> SpriteTarget;  // a picture's index is the number it stands for
  std::int32_t rand = 0;
  ComponentRef<Flowchart> flowchart;  // kept from scene data; a target runs no block
  ObjectRef particles;
  std::int32_t currentNum = 0;

  // Draws a picture and takes its index as the target's number.
  void RandTarget();
  void PlayParticles();

  static void Describe(TypeBuilder<TargeSpawner>& type);
  void Validate(std::vector<std::string>& problems) const override;
  std::string DumpState() const override;
};

}  // namespace tales
