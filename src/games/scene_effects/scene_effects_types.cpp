/*
 * Enters seven small scene components in the global type registry, each under its class name.
 */
#include "games/scene_effects/scene_effects_types.h"

#include "engine/type_registry.h"
#include "games/scene_effects/disable_script.h"
#include "games/scene_effects/global_light_intensity.h"
#include "games/scene_effects/menu_toggle.h"
#include "games/scene_effects/play_particles.h"
#include "games/scene_effects/sort_order.h"

namespace tales {

void RegisterSceneEffectsTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  registry.Register<PlayParticles>("PlayParticles");
  registry.Register<SortingOrderScript>("SortingOrderScript");
  // This type and the next behave alike, but each needs its own entry to be known under its own
  // name.
  registry.Register<ChangeSortOrder>("ChangeSortOrder");
  registry.Register<Change1SortOrder>("Change1SortOrder");
  // In spite of its name this one shows and hides a menu and is not derived from ChangeSortOrder.
  registry.Register<ChangeSortOrder2>("ChangeSortOrder2");
  registry.Register<disablescript>("disablescript");
  registry.Register<globallightintensity>("globallightintensity");
}

}  // namespace tales
