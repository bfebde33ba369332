#pragma once
// The start-up controller of the main menu: reports the application's opening and asks for
// acceptance of the privacy policy until it has been given once.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "flowchart/flowchart.h"
#include "shell/save_records.h"
#include "ui/widgets.h"

namespace tales {

class InitialIntroScript : public Component {
 public:
  ObjectRef policyWindow;
  // Scene references the start-up does not use.
  ComponentRef<Flowchart> myFlowchart;
  ObjectRef ageWindow;
  ObjectRef updateWindow;
  ComponentRef<Text> newEventTxt;
  ObjectRef mainWindow;
  ObjectRef tickets;
  std::vector<EventData> events;
  bool isTVShow = false;
  ObjectRef AddressablesManager;

  static void Describe(TypeBuilder<InitialIntroScript>& type);

  void OnStart() override;
  // The policy window's accept button.
  void ApprovePolicy();
  // The policy window's link: the page named by the settings, in the browser, once an adult has
  // passed the parental gate.
  void GoToPolicyLink();

  void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace tales
