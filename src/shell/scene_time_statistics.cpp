/*
 * Takes the engine's real time since start-up when the component starts, keeps it in a field and
 * logs it.
 */
#include "shell/scene_time_statistics.h"

#include <string>

#include "base/log.h"
#include "engine/engine.h"
#include "services/system.h"

namespace tales {

void SceneTimeStatistics::Describe(TypeBuilder<SceneTimeStatistics>& type) {
  type.Help("Notes in the debug log when its scene starts.")
      .Field("start_time", &SceneTimeStatistics::start_time)
      .Method("ExitCurrentScene", &SceneTimeStatistics::ExitCurrentScene);
}

void SceneTimeStatistics::OnStart() {
  start_time = static_cast<float>(engine().time().realtimeSinceStartup);
  // Formats the field, so the log shows the same float as start_time.
  Log("Старт сцены: " + FormatFloat(start_time));
}

}  // namespace tales
