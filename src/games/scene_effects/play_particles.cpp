/*
 * Passes two calls by name on to the particle system of the same object. It is looked up at each
 * call, so one attached later is found too, and an object without one ignores the call.
 */
#include "games/scene_effects/play_particles.h"

#include "effects/particle_system.h"
#include "engine/game_object.h"

namespace tales {

void PlayParticles::Describe(TypeBuilder<PlayParticles>& type) {
  type.Help("Starts or stops the particle system of its object, called by name.")
      .Method("StartParticles", &PlayParticles::StartParticles)
      .Method("StopParticles", &PlayParticles::StopParticles);
}

void PlayParticles::StartParticles() {
  if (auto* particles = gameObject().GetComponent<ParticleSystem>()) particles->Play();
}

void PlayParticles::StopParticles() {
  if (auto* particles = gameObject().GetComponent<ParticleSystem>()) particles->Stop();
}

}  // namespace tales
