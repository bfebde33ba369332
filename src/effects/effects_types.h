#pragma once

namespace tales {

class TypeRegistry;

// Particle systems, animators, 2D lights and post-processing volumes.
void RegisterEffectsTypes(TypeRegistry& registry);

}  // namespace tales
