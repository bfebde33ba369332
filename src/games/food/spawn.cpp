/*
 * Scatters copies of randomly picked templates over the area of a background picture. OnStart does
 * it once through spawnObject, which can also be called by name to add another batch; earlier
 * copies stay.
 */
#include "games/food/spawn.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "ui/sprite_renderer.h"

namespace tales {
namespace {

// The result is null both for an unset background and for one without a SpriteRenderer, so callers
// need a single test.
const SpriteRenderer* PictureOf(const ObjectRef& background) {
  const GameObject* object = background.get();
  return object ? object->GetComponent<SpriteRenderer>() : nullptr;
}

}  // namespace

void Spawn::OnStart() {
  spawnObject();
}

void Spawn::spawnObject() {
  const SpriteRenderer* picture = PictureOf(background);
  // An empty pool has no valid index to pick, so it has to be ruled out before the loop.
  if (picture == nullptr || spawnPool.empty()) return;
  const Rect area = picture->Bounds();
  Random& random = engine().Service<Random>();
  for (std::int32_t i = 0; i < numberToSpawn; ++i) {
    const int pick = random.Range(0, static_cast<int>(spawnPool.size()));
    const GameObject* original = spawnPool[static_cast<std::size_t>(pick)].get();
    // An unset entry uses up its turn: with numberToSpawn 10 and two such picks, eight copies
    // appear.
    if (original == nullptr) continue;
    GameObject& copy = engine().Instantiate(*original);
    copy.transform.localPosition = {random.Range(area.min.x, area.max.x),
                                    random.Range(area.min.y, area.max.y), 0};
    copy.SetActive(true);
  }
}

void Spawn::Validate(std::vector<std::string>& problems) const {
  const SpriteRenderer* picture = PictureOf(background);
  if (picture == nullptr || !picture->sprite)
    problems.push_back("background: no sprite whose area to scatter over");
  // An empty pool is a problem only when something is to be spawned.
  if (numberToSpawn > 0 && spawnPool.empty()) problems.push_back("spawnPool: nothing to scatter");
  for (const ObjectRef& ref : spawnPool)
    if (!ref) problems.push_back("spawnPool: an entry names no object");
}

void Spawn::Describe(TypeBuilder<Spawn>& type) {
  type.Help(
          "Scatters numberToSpawn random copies of spawnPool over the picture of background, "
          "when it starts and on each spawnObject.")
      .Field("numberToSpawn", &Spawn::numberToSpawn)
      .Range(0, 500)
      .Field("spawnPool", &Spawn::spawnPool)
      .Field("background", &Spawn::background)
      .Method("spawnObject", &Spawn::spawnObject);
}

}  // namespace tales
