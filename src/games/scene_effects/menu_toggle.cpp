/*
 * Switches one referenced object on or off through calls by name. With no object set, the calls do
 * nothing.
 */
#include "games/scene_effects/menu_toggle.h"

#include "engine/game_object.h"

namespace tales {

void ChangeSortOrder2::Describe(TypeBuilder<ChangeSortOrder2>& type) {
  type.Help("Shows, hides or toggles a menu object.")
      .Field("tempObject", &ChangeSortOrder2::tempObject)
      .Method("EnableMenu", &ChangeSortOrder2::EnableMenu)
      .Method("DisableMenu", &ChangeSortOrder2::DisableMenu)
      .Method("ToggleObject", &ChangeSortOrder2::ToggleObject);
}

void ChangeSortOrder2::EnableMenu() {
  if (GameObject* menu = tempObject.get()) menu->SetActive(true);
}

void ChangeSortOrder2::DisableMenu() {
  if (GameObject* menu = tempObject.get()) menu->SetActive(false);
}

void ChangeSortOrder2::ToggleObject() {
  GameObject* menu = tempObject.get();
  // The object's own flag decides, so no separate state can drift from it. A missing menu goes to
  // EnableMenu, which ignores it.
  if (menu != nullptr && menu->activeSelf())
    DisableMenu();
  else
    EnableMenu();
}

}  // namespace tales
