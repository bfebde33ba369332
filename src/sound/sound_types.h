#pragma once
// Registers the sound player component type.

namespace tales {

class TypeRegistry;

void RegisterSoundTypes(TypeRegistry& registry);

}  // namespace tales
