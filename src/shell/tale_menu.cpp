/*
 * Runs the pause menu of a tale. PauseGame and ResumeGame keep three things in step: the menu
 * block's visibility, the engine's time and sound, and isPaused. Both ways out go through
 * ResumeGame first, because the pause is applied to the engine and not to this menu alone.
 */
#include "shell/tale_menu.h"

#include "content/addressables_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "localisation/captions.h"
#include "services/prefs.h"
#include "shell/game_pause.h"
#include "shell/scene_names.h"

namespace tales {
void TaleMenu::Describe(TypeBuilder<TaleMenu>& type) {
  type.Help("The in-tale menu: pause, start again, or go back to the main menu.")
      .Field("menuBlock", &TaleMenu::menuBlock)
      .Field("addressableBook", &TaleMenu::addressableBook)
      .Field("menuHeaderTxt", &TaleMenu::menuHeaderTxt)
      .Field("menuNewGameTxt", &TaleMenu::menuNewGameTxt)
      .Field("menuToMainTxt", &TaleMenu::menuToMainTxt)
      .Field("menuContinueTxt", &TaleMenu::menuContinueTxt)
      .Method("PauseGame", &TaleMenu::PauseGame)
      .Method("ResumeGame", &TaleMenu::ResumeGame)
      .Method("ToMainMenu", &TaleMenu::ToMainMenu)
      .Opens([](const TaleMenu&, const std::string&) { return std::string(kMainMenuScene); })
      .Method("ToMainBook", &TaleMenu::ToMainBook);
}

void TaleMenu::OnStart() {
  ShowCaptions(ReadStoredLanguage(engine().Service<PreferenceStore>()).language,
               {{menuHeaderTxt, texts::kMenu},
                {menuNewGameTxt, texts::kNewGame},
                {menuToMainTxt, texts::kToMainMenu},
                {menuContinueTxt, texts::kContinue}});
  // Looked up once here and used later by ToMainBook.
  AddressablesManager = FindAddressablesManager(engine());
}

void TaleMenu::PauseGame() {
  // The same button can open and close the menu, since a second call while paused resumes.
  if (isPaused) {
    ResumeGame();
    return;
  }
  if (GameObject* menu = menuBlock.get()) menu->SetActive(true);
  PauseTimeAndSound(engine());
  isPaused = true;
}

// Also called by the exits when nothing is paused; it then hides the menu and starts time and
// sound all the same.
void TaleMenu::ResumeGame() {
  isPaused = false;
  if (GameObject* menu = menuBlock.get()) menu->SetActive(false);
  ResumeTimeAndSound(engine());
}

void TaleMenu::ToMainMenu() {
  ResumeGame();
  engine().LoadScene(kMainMenuScene);
}

void TaleMenu::ToMainBook() {
  ResumeGame();
  // Without a manager object or its component the tale only resumes and no scene is loaded. The
  // tales:: prefix is needed because the member of the same name hides the class inside TaleMenu.
  if (GameObject* manager = AddressablesManager.get())
    if (auto* addressables = manager->GetComponent<tales::AddressablesManager>())
      addressables->LoadSceneByName(addressableBook);
}

std::string TaleMenu::DumpState() const {
  return isPaused ? "paused" : "running";
}

void TaleMenu::Validate(std::vector<std::string>& problems) const {
  if (!menuBlock) problems.push_back("no menuBlock");
  if (addressableBook.empty()) problems.push_back("no addressableBook");
}

}  // namespace tales
