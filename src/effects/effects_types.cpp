/*
 * Enters the effect components in the caller's registry, each under a fixed name, and keeps no
 * state of its own.
 */
#include "effects/effects_types.h"

#include "effects/animator.h"
#include "effects/light_2d.h"
#include "effects/particle_system.h"
#include "effects/volume.h"
#include "engine/type_registry.h"

namespace tales {

void RegisterEffectsTypes(TypeRegistry& registry) {
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<Animator>("Animator");
  registry.Register<Light2D>("Light2D");
  registry.Register<Volume>("Volume");
}

}  // namespace tales
