#pragma once
// The small behaviours scenes attach to switch effects, drawing order, menus, scripts and light.

namespace tales {

void RegisterSceneEffectsTypes();

}  // namespace tales
