#pragma once
// Registers the interface's component types: widgets, sprite displays and the camera.

namespace tales {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace tales
