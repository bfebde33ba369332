#pragma once
// Registers the collider component types.

namespace tales {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace tales
