#pragma once
// The menu inside a tale: pausing shows the menu and stops game time and all sound; from it the
// child continues, starts the book again or goes back to the main menu. Time and sound run
// again before either way out of the tale.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class TaleMenu : public Component {
 public:
  ObjectRef menuBlock;
  std::string addressableBook;  // the content key of this tale's scene
  ComponentRef<Text> menuHeaderTxt;
  ComponentRef<Text> menuNewGameTxt;
  ComponentRef<Text> menuToMainTxt;
  ComponentRef<Text> menuContinueTxt;

  // Toggles between paused with the menu shown and running.
  void PauseGame();
  void ResumeGame();
  void ToMainMenu();
  void ToMainBook();
  bool paused() const { return isPaused; }

  void OnStart() override;
  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<TaleMenu>& type);

 private:
  ObjectRef AddressablesManager;
  bool isPaused = false;
};

}  // namespace tales
