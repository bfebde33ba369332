/*
 * Passes the global type registry through the registration function of each engine module in turn,
 * so the types belong to the whole process and not to one engine.
 */
#include "app/engine_types.h"

#include "effects/effects_types.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"
#include "paths/paths_types.h"
#include "physics2d/physics_types.h"
#include "sound/sound_types.h"
#include "ui/ui_types.h"

namespace tales {

void RegisterEngineTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  RegisterUiTypes(registry);
  RegisterEffectsTypes(registry);
  RegisterPhysicsTypes(registry);
  RegisterSoundTypes(registry);
  RegisterFlowchartTypes(registry);
  RegisterPathsTypes(registry);
}

}  // namespace tales
