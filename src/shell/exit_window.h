#pragma once
// A tale's exit confirmation ("Continue game?" with yes and exit). It does not pause the game.
// Leaving loads the scene "LoadIntro", a scene by name or a content scene by its key.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class AddressablesManager;

class ExitWindow : public Component {
 public:
  ObjectRef confirmWindow;
  ObjectRef hiddenObject;  // optional: hidden while the confirmation shows
  ComponentRef<Text> continueGameText;
  ComponentRef<Text> yesText;
  ComponentRef<Text> exitText;

  void exitBtnClick();
  void continueBtnClick();
  void exitConfirmBtnClick();
  void bakBtnClick(const std::string& sceneName);
  // Here the argument is a content key.
  void loadAddressable(const std::string& sceneName);

  void OnStart() override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<ExitWindow>& type);

 private:
  ComponentRef<tales::AddressablesManager> addressablesManager;
};

}  // namespace tales
