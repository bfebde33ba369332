/*
 * Enters the food game's four components in the global type registry, each under its class name;
 * they are registered once RegisterFoodTypes is called.
 */
#include "games/food/food_types.h"

#include "engine/type_registry.h"
#include "games/food/food_manager.h"
#include "games/food/object_move.h"
#include "games/food/player_script.h"
#include "games/food/spawn.h"

namespace tales {

void RegisterFoodTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<FoodManager>("FoodManager");
  registry.Register<ObjectMove>("ObjectMove");
  registry.Register<PlayerScript>("PlayerScript");
  registry.Register<Spawn>("Spawn");
}

}  // namespace tales
