/*
 * Shows and hides a tale's exit confirmation and loads the scene that follows. Opening and
 * continuing are mirror images that swap the confirmation with an optional hidden object; the
 * remaining actions load a scene by fixed name, by given name or by content key. OnStart fills the
 * captions and finds the manager that loading by key depends on.
 */
#include "shell/exit_window.h"

#include "content/addressables_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "localisation/captions.h"
#include "services/prefs.h"
#include "shell/scene_names.h"

namespace tales {
void ExitWindow::Describe(TypeBuilder<ExitWindow>& type) {
  type.Help("The window that asks whether to leave a tale, and leaves it on yes.")
      .Field("confirmWindow", &ExitWindow::confirmWindow)
      .Field("hiddenObject", &ExitWindow::hiddenObject)
      .Field("continueGameText", &ExitWindow::continueGameText)
      .Field("yesText", &ExitWindow::yesText)
      .Field("exitText", &ExitWindow::exitText)
      .Method("exitBtnClick", &ExitWindow::exitBtnClick)
      .Method("continueBtnClick", &ExitWindow::continueBtnClick)
      .Method("exitConfirmBtnClick", &ExitWindow::exitConfirmBtnClick)
      .Opens([](const ExitWindow&, const std::string&) { return std::string(kLoadIntroScene); })
      .Method("bakBtnClick", &ExitWindow::bakBtnClick)
      .Opens([](const ExitWindow&, const std::string& scene) { return scene; })
      .Method("loadAddressable", &ExitWindow::loadAddressable);
}

void ExitWindow::OnStart() {
  // The language is read once, at the start; a language stored later does not change these
  // captions.
  ShowCaptions(
      ReadStoredLanguage(engine().Service<PreferenceStore>()).language,
      {{continueGameText, texts::kContinueGame}, {yesText, texts::kYes}, {exitText, texts::kExit}});
  addressablesManager = ComponentRef<tales::AddressablesManager>(FindAddressablesManager(engine()));
}

void ExitWindow::exitBtnClick() {
  SetActive(hiddenObject, false);
  SetActive(confirmWindow, true);
}

// Undoes exitBtnClick exactly. The Escape key calls it too while the confirmation shows.
void ExitWindow::continueBtnClick() {
  SetActive(hiddenObject, true);
  SetActive(confirmWindow, false);
}

void ExitWindow::exitConfirmBtnClick() {
  engine().LoadScene(kLoadIntroScene);
}

void ExitWindow::bakBtnClick(const std::string& sceneName) {
  engine().LoadScene(sceneName);
}

void ExitWindow::loadAddressable(const std::string& sceneName) {
  // The key goes to the manager found in OnStart; without one the call does nothing and the tale
  // stays open.
  if (auto* manager = addressablesManager.get()) manager->LoadSceneByName(sceneName);
}

void ExitWindow::Validate(std::vector<std::string>& problems) const {
  // The one reference reported when missing, as without it there is no window to show.
  if (!confirmWindow) problems.push_back("no confirmWindow");
}

}  // namespace tales
