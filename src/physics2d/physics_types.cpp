/*
 * Hands the three collider component types to the caller's registry, each under a string equal to
 * its class name.
 */
#include "physics2d/physics_types.h"

#include "engine/type_registry.h"
#include "physics2d/colliders.h"

namespace tales {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.Register<Collider2D>("Collider2D");
  registry.Register<BoxCollider2D>("BoxCollider2D");
  registry.Register<CircleCollider2D>("CircleCollider2D");
}

}  // namespace tales
