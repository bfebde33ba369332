#pragma once
// Notes in the debug log when the scene that carries it starts, in real seconds since start-up.

#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class SceneTimeStatistics : public Component {
 public:
  float start_time = 0;

  static void Describe(TypeBuilder<SceneTimeStatistics>& type);

  void OnStart() override;
  // Bound to scene controls; leaving a scene needs no bookkeeping here.
  void ExitCurrentScene() {}
};

}  // namespace tales
