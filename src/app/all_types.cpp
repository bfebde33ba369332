/*
 * Calls each area's own registration function in turn and lists no types itself, so a new area
 * needs its include and call here; the application runs it before creating the engine.
 */
#include "app/all_types.h"

#include "app/engine_types.h"
#include "app/game_types.h"
#include "catalogue/catalogue_types.h"
#include "content/content_types.h"
#include "flowchart_commands/flowchart_commands_types.h"
#include "lessons/lessons_types.h"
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
  RegisterLessonsTypes();
  RegisterFlowchartCommandTypes();
  RegisterGameTypes();
}

}  // namespace tales::app
