#pragma once
// The maze game's buttons: closing the opening dialog frees the character; the exit leaves.

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"

namespace tales {

class UIMaze : public Component {
 public:
  ObjectRef dialog;    // shown when the maze opens
  ObjectRef follower;  // the character with its MazePathFollow

  void CloseDialog();
  // Loads "MainScene", which this build names its main menu.
  void ExitGame();

  static void Describe(TypeBuilder<UIMaze>& type);
};

}  // namespace tales
