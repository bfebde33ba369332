#pragma once
// Registers the engine's own component types (widgets, sprites, camera, colliders, flowchart).
// Safe to call more than once.

namespace tales {

void RegisterPlatformTypes();

}  // namespace tales
