/*
 * Enters the three components of the monster game in the global type registry, each under a string
 * equal to its class name.
 */
#include "games/monster/monster_types.h"

#include "engine/type_registry.h"
#include "games/monster/monster.h"
#include "games/monster/monster_cookie.h"
#include "games/monster/monster_game_manager.h"

namespace tales {

void RegisterMonsterTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<Monster>("Monster");
  registry.Register<MonsterGameManager>("MonsterGameManager");
  registry.Register<MonsterCookie>("MonsterCookie");
}

}  // namespace tales
