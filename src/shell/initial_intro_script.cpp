/*
 * Reports the application's opening and shows the policy window until acceptance is stored.
 * OnStart reads the preference that ApprovePolicy writes, so the window stays away on later
 * starts. The policy link opens only through the parental gate.
 */
#include "shell/initial_intro_script.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "services/analytics.h"
#include "services/prefs.h"
#include "services/settings.h"
#include "shell/outside_link.h"
#include "shell/parental_gate.h"
#include "shell/preference_keys.h"

namespace tales {

void InitialIntroScript::Describe(TypeBuilder<InitialIntroScript>& type) {
  type.Help("Starts the main menu and asks once for acceptance of the privacy policy.")
      .Field("policyWindow", &InitialIntroScript::policyWindow)
      .Field("myFlowchart", &InitialIntroScript::myFlowchart)
      .Field("ageWindow", &InitialIntroScript::ageWindow)
      .Field("updateWindow", &InitialIntroScript::updateWindow)
      .Field("newEventTxt", &InitialIntroScript::newEventTxt)
      .Field("mainWindow", &InitialIntroScript::mainWindow)
      .Field("tickets", &InitialIntroScript::tickets)
      .Field("events", &InitialIntroScript::events)
      .Field("isTVShow", &InitialIntroScript::isTVShow)
      .Field("AddressablesManager", &InitialIntroScript::AddressablesManager)
      .Method("ApprovePolicy", &InitialIntroScript::ApprovePolicy)
      .Method("GoToPolicyLink", &InitialIntroScript::GoToPolicyLink);
}

void InitialIntroScript::OnStart() {
  engine().Service<Analytics>().SendProductEvent("Open App+");
  // A key never stored reads as 0, the same as not accepted, so a first start asks. Nothing here
  // hides the window when the policy is accepted already: the scene must keep it hidden.
  if (engine().Service<PreferenceStore>().GetInt(kAcceptPolicyKey, 0) == 0)
    if (GameObject* window = policyWindow.get()) window->SetActive(true);
}

void InitialIntroScript::ApprovePolicy() {
  // Not saved at once: the store writes it out when the application ends.
  engine().Service<PreferenceStore>().SetInt(kAcceptPolicyKey, 1);
  if (GameObject* window = policyWindow.get()) window->SetActive(false);
}

void InitialIntroScript::GoToPolicyLink() {
  // The action captures the engine and not this component, so it does not depend on the component
  // still being there when the gate is passed. The address is read from the settings only then.
  ParentalGate::Guard(engine(), [&engine = engine()] {
    OpenOutsideLink(engine, engine.Service<Settings>().PrivacyPolicyUrl());
  });
}

void InitialIntroScript::Validate(std::vector<std::string>& problems) const {
  if (!policyWindow) problems.push_back("no policyWindow");
}

}  // namespace tales
