#include "app/all_types.h"

#include "app/engine_types.h"
#include "catalogue/catalogue_types.h"
#include "content/content_types.h"
#include "flowchart_commands/flowchart_commands_types.h"
#include "games/clock/clock_types.h"
#include "games/cookie_decorating/cookie_decorating_types.h"
#include "games/cookie_matching/cookie_matching_types.h"
#include "games/fish/fish_types.h"
#include "games/food/food_types.h"
#include "games/lamp/lamp_types.h"
#include "games/maze/maze_types.h"
#include "games/monster/monster_types.h"
#include "games/scene_effects/scene_effects_types.h"
#include "games/tree_sharing/tree_sharing_types.h"
#include "localisation/localisation_types.h"
#include "shell/shell_types.h"
#include "video/video_types.h"

namespace tales::app {

void RegisterAllTypes() {
  RegisterEngineTypes();
  RegisterShellTypes();
  RegisterLocalisationTypes();
  RegisterContentTypes();
  RegisterCatalogueTypes();
  RegisterVideoTypes();
  RegisterMonsterTypes();
  RegisterCookieMatchingTypes();
  RegisterClockTypes();
  RegisterFishTypes();
  RegisterCookieDecoratingTypes();
  RegisterLampTypes();
  RegisterFoodTypes();
  RegisterFlowchartCommandTypes();
  RegisterSceneEffectTypes();
  RegisterMazeTypes();
  RegisterTreeSharingTypes();
}

}  // namespace tales::app
