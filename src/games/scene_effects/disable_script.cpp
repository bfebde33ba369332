/*
 * Finds a component by type name on another object and disables it, leaving the object itself
 * active. The lookup is made at each call, so later changes to otherobj or scr take effect.
 */
#include "games/scene_effects/disable_script.h"

#include "base/log.h"
#include "engine/game_object.h"

namespace tales {

void disablescript::Describe(TypeBuilder<disablescript>& type) {
  type.Help("Switches off a component of another object, named by its type.")
      .Field("otherobj", &disablescript::otherobj)
      .Field("scr", &disablescript::scr)
      .Method("disscript", &disablescript::disscript);
}

void disablescript::disscript() {
  GameObject* other = otherobj.get();
  Component* component = other ? other->GetComponent(scr) : nullptr;
  // A missing object and a missing component both end here; the log shows "(none)" for the object
  // in the first case.
  if (component == nullptr) {
    Log("disablescript: no component " + scr + " on '" + (other ? other->name : "(none)") +
        "' to switch off");
    return;
  }
  component->SetEnabled(false);
}

void disablescript::Validate(std::vector<std::string>& problems) const {
  GameObject* other = otherobj.get();
  if (other == nullptr)
    problems.push_back("otherobj: no object");
  else if (other->GetComponent(scr) == nullptr)
    problems.push_back("scr: '" + other->name + "' has no component " + scr);
}

}  // namespace tales
