/*
 * Enters the fish game's three components in the global type registry, each under its class name;
 * they are registered once RegisterFishTypes is called.
 */
#include "games/fish/fish_types.h"

#include "engine/type_registry.h"
#include "games/fish/fish_game_aim.h"
#include "games/fish/fish_game_fish.h"
#include "games/fish/fish_game_manager.h"

namespace tales {

void RegisterFishTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<FishGameManager>("FishGameManager");
  registry.Register<FishGameFish>("FishGameFish");
  registry.Register<FishGameAim>("FishGameAim");
}

}  // namespace tales
