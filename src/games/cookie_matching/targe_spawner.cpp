/*
 * Deals a target its number and plays its effect. The board calls RandTarget for each deal;
 * cookies then compare their own number with currentNum and call PlayParticles on a match.
 */
#include "games/cookie_matching/targe_spawner.h"

#include "effects/particle_system.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "ui/sprite_renderer.h"

namespace tales {

// The picture's index becomes the number, so a cookie matches by index and the target's pictures
// must follow the same order as the numbers they stand for. The number is set even without a
// renderer to show it.
void TargeSpawner::RandTarget() {
  rand = engine().Service<Random>().Range(0, static_cast<int>(SpriteTarget.size()));
  if (auto* renderer = gameObject().GetComponent<SpriteRenderer>();
      renderer && !SpriteTarget.empty())
    renderer->sprite = SpriteTarget[static_cast<std::size_t>(rand)];
  currentNum = rand;
}

// The effect is optional: with no particles object, or one without a ParticleSystem, the match
// still counts and nothing plays.
void TargeSpawner::PlayParticles() {
  GameObject* object = particles.get();
  if (object == nullptr) return;
  if (auto* system = object->GetComponent<ParticleSystem>()) system->Play();
}

void TargeSpawner::Describe(TypeBuilder<TargeSpawner>& type) {
  type.Help(
          "A target of the cookie board: dealt one of its pictures, whose index is its number. "
          "Its object is named DragTargetSprite and has a sprite renderer and a trigger collider.")
      .Field("SpriteTarget", &TargeSpawner::SpriteTarget)
      .Field("flowchart", &TargeSpawner::flowchart)
      .Hidden()
      .Field("particles", &TargeSpawner::particles)
      .Method("RandTarget", &TargeSpawner::RandTarget)
      .Method("PlayParticles", &TargeSpawner::PlayParticles);
}

void TargeSpawner::Validate(std::vector<std::string>& problems) const {
  if (SpriteTarget.empty()) problems.push_back("SpriteTarget: a target needs pictures");
  if (gameObject().name != kTargetName)
    problems.push_back("a target's object is named " + std::string(kTargetName) +
                       ", or cookies pass it by");
  if (gameObject().GetComponent<SpriteRenderer>() == nullptr)
    problems.push_back("a target needs a SpriteRenderer to show its picture");
}

std::string TargeSpawner::DumpState() const {
  return "number " + std::to_string(currentNum);
}

}  // namespace tales
