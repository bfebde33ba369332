/*
 * Looks through the components of a delivered scene for one that opens the main menu or the intro
 * leading to it, and warns when there is none. A component is judged by the scenes its call would
 * open, without running the call.
 */
#include "app/way_back_check.h"

#include <algorithm>

#include "engine/call_check.h"
#include "engine/game_object.h"
#include "engine/type_registry.h"
#include "shell/scene_names.h"
#include "ui/widgets.h"

namespace tales::app {
namespace {

bool LeadsBack(const std::vector<std::string>& scenes) {
  return std::any_of(scenes.begin(), scenes.end(), [](const std::string& scene) {
    return scene == kMainMenuScene || scene == kLoadIntroScene;
  });
}

// A button is judged by its click actions alone. Any other component counts only if its type can
// tell which scene it opens.
bool IsWayBack(const Component& component) {
  if (const auto* button = dynamic_cast<const Button*>(&component)) {
    return std::any_of(button->onClick.begin(), button->onClick.end(), [](const auto& action) {
      const GameObject* target = action.target.get();
      // An action without a target opens nothing, and a missing argument is passed on as an empty
      // text.
      return target != nullptr &&
             LeadsBack(ScenesOpenedBy(*target, action.method, action.argument.value_or("")));
    });
  }
  const TypeInfo& type = component.type();
  return type.opensScene && LeadsBack({type.opensScene(component)});
}

}  // namespace

void CheckWayBack(const ParsedScene& scene, ValidationReport& report) {
  if (!scene.delivered) return;
  bool found = false;
  // The walk cannot be stopped early, but once a way back is found the remaining components are no
  // longer examined.
  scene.ForEachComponent(
      [&](const Component& component) { found = found || IsWayBack(component); });
  if (!found)
    report.Warning(scene.Place() + ": no way back to the main menu: no button or flowchart " +
                   "command opens " + kMainMenuScene + " (such as a TaleMenu's ToMainMenu or an " +
                   "ExitWindow's exitConfirmBtnClick)");
}

}  // namespace tales::app
