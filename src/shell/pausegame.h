#pragma once
// A bare pause switch without a menu. Its two operations are reached only by calling them by
// name on its object, as a flowchart's named call does.

#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class pausegame : public Component {
 public:
  static void Describe(TypeBuilder<pausegame>& type);

 private:
  void PauseGame();
  void ResumeGame();
};

}  // namespace tales
