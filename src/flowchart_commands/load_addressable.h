#pragma once
// Opens a content scene by its key through the addressable scene manager. The block stays on
// this command: the scene switch closes the flowchart's own scene.

#include <string>

#include "content/addressables_manager.h"
#include "flowchart/flowchart.h"

namespace tales {

class LoadAddressable : public Command {
 public:
  StringData _sceneName;
  // The key as older scene files held it, a plain text under "sceneName"; carried over into
  // `_sceneName` when the command is enabled.
  std::string sceneNameOLD;
  ComponentRef<AddressablesManager> addressablesManager;  // found when the command last ran

  static void Describe(TypeBuilder<LoadAddressable>& type);

  void OnEnable() override;
  void OnEnter() override;
  std::string GetSummary() const override;
  Color GetButtonColor() const override;
  bool HasReference(std::string_view variable) const override;
  std::string DumpState() const override;

 protected:
  void ValidateCommand(std::vector<std::string>& problems) const override;
};

}  // namespace tales
