#pragma once
// A scatter spawner kept with the food catching game: when it starts, and on each call of
// spawnObject, it places `numberToSpawn` copies of random templates of `spawnPool` at random
// points over the picture of `background`.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"

namespace tales {

class Spawn : public Component {
 public:
  std::int32_t numberToSpawn = 0;
  std::vector<ObjectRef> spawnPool;
  ObjectRef background;  // its sprite's world rectangle is the area

  void spawnObject();

  void OnStart() override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<Spawn>& type);
};

}  // namespace tales
