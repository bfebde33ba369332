#pragma once
// Registers the curved track types.

namespace tales {

class TypeRegistry;

void RegisterPathsTypes(TypeRegistry& registry);

}  // namespace tales
