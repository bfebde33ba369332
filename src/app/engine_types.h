#pragma once
// Registers the engine's own component types (widgets, sprites, camera, colliders, sound,
// flowchart). Safe to call more than once.

namespace tales {

void RegisterEngineTypes();

}  // namespace tales
