/*
 * Makes the cookie board's components known to the global type registry under the names scenes
 * use.
 */
#include "games/cookie_matching/cookie_matching_types.h"

#include "engine/type_registry.h"
#include "games/cookie_matching/biscuit_board.h"
#include "games/cookie_matching/cookies.h"
#include "games/cookie_matching/destroy_all_objects_that_hit_this.h"
#include "games/cookie_matching/targe_spawner.h"

namespace tales {

void RegisterCookieMatchingTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  // The bases BiscuitBoard and BoardCookie are abstract and so are not registered; their fields
  // reach scenes through DescribeShared in each concrete type.
  registry.Register<BiscuitManager>("BiscuitManager");
  registry.Register<BiscuitRandManager>("BiscuitRandManager");
  registry.Register<CookieSpawner>("CookieSpawner");
  registry.Register<CookieRandSpawner>("CookieRandSpawner");
  registry.Register<TargeSpawner>("TargeSpawner");
  registry.Register<DestroyAllObjectsThatHitThis>("DestroyAllObjectsThatHitThis");
}

}  // namespace tales
