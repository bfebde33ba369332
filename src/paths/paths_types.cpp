/*
 * Makes the curved track known to the given registry by name.
 */
#include "paths/paths_types.h"

#include "engine/type_registry.h"
#include "paths/bezier_path.h"

namespace tales {

void RegisterPathsTypes(TypeRegistry& registry) {
  registry.Register<BezierPath>("BezierPath");
}

}  // namespace tales
