/*
 * Enters the tree and the two share buttons in the global type registry, each under its class
 * name.
 */
#include "games/tree_sharing/tree_sharing_types.h"

#include "engine/type_registry.h"
#include "games/tree_sharing/pine.h"
#include "games/tree_sharing/share_buttons.h"

namespace tales {

void RegisterTreeSharingTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<Pine>("Pine");
  registry.Register<SharePineTree>("SharePineTree");
  registry.Register<ShareSnowman>("ShareSnowman");
}

}  // namespace tales
