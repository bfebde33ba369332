/*
 * Resolves the scene key on entry and hands it to a manager found by its object's name. Neither
 * path through OnEnter calls Continue(), so later commands of the block do not run from here. A
 * key in the older field reaches OnEnter only after OnEnable has moved it into the current one.
 */
#include "flowchart_commands/load_addressable.h"

#include "base/log.h"
#include "engine/engine.h"
#include "flowchart_commands/message_commands.h"

namespace tales {

void LoadAddressable::Describe(TypeBuilder<LoadAddressable>& type) {
  DescribeCommand(type, {"Flow", "Load Addressable", "Loads a new scene from addressable content."})
      .HideInComponentMenu()
      .Field("_sceneName", &LoadAddressable::_sceneName)
      .Tooltip("Name of the addressable scene to load.")
      .Field("sceneName", &LoadAddressable::sceneNameOLD)
      .Hidden();
}

void LoadAddressable::OnEnable() {
  if (sceneNameOLD.empty()) return;
  // The older key replaces whatever _sceneName held, even a variable reference.
  _sceneName.SetLiteral(std::move(sceneNameOLD));
  // A moved-from string has no specified content; clearing it makes the next OnEnable return early
  // instead of overwriting _sceneName again.
  sceneNameOLD.clear();
}

void LoadAddressable::OnEnter() {
  GameObject* object = engine().Find("AddressablesManager");
  AddressablesManager* manager = object ? object->GetComponent<AddressablesManager>() : nullptr;
  if (manager == nullptr) {
    Log("LoadAddressable: no AddressablesManager to open '" + _sceneName.Value(GetFlowchart()) +
        "'");
    return;
  }
  addressablesManager = ComponentRef<AddressablesManager>(object->ref());
  manager->LoadSceneByName(_sceneName.Value(GetFlowchart()));
}

std::string LoadAddressable::GetSummary() const {
  // A variable-backed key shows the value the command would open now.
  const std::string name =
      _sceneName.IsVariable() ? _sceneName.Value(GetFlowchart()) : _sceneName.literal();
  // A variable that is missing or holds "" gives the same error text as an empty literal.
  return name.empty() ? "Error: No scene name selected" : name;
}

Color LoadAddressable::GetButtonColor() const {
  return kOutsideCommandColor;
}

bool LoadAddressable::HasReference(std::string_view variable) const {
  return _sceneName.RefersTo(variable) || Command::HasReference(variable);
}

std::string LoadAddressable::DumpState() const {
  std::string state = "_sceneName " + FieldCodec<StringData>::Show(_sceneName);
  if (!sceneNameOLD.empty()) state += ", sceneName " + FieldCodec<std::string>::Show(sceneNameOLD);
  return state;
}

void LoadAddressable::ValidateCommand(std::vector<std::string>& problems) const {
  // The older key counts as a name, so a command that has not been enabled yet is not reported.
  if (!_sceneName.IsVariable() && _sceneName.literal().empty() && sceneNameOLD.empty())
    problems.push_back("no scene name");
  ValidateVariable(_sceneName, problems);
}

}  // namespace tales
