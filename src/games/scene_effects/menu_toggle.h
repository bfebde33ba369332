#pragma once
// Shows and hides a menu object from buttons.

#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class ChangeSortOrder2 : public Component {
 public:
  ObjectRef tempObject;  // the menu

  static void Describe(TypeBuilder<ChangeSortOrder2>& type);
  void EnableMenu();
  void DisableMenu();
  // By the menu's own setting: one hidden only by an inactive parent counts as shown.
  void ToggleObject();
};

}  // namespace tales
