#pragma once
// Starts and stops the particle system of its own object when the scene calls it by name.

#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class PlayParticles : public Component {
 public:
  static void Describe(TypeBuilder<PlayParticles>& type);

 private:
  void StartParticles();
  void StopParticles();
};

}  // namespace tales
