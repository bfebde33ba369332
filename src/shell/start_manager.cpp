/*
 * Brings up the main menu from the loading scene. StartManager::OnStart calls LoadIntro on the
 * component it refers to, and the routine that starts there begins the load a frame later, then
 * polls it once a frame until it is done.
 */
#include "shell/start_manager.h"

#include "engine/engine.h"
#include "shell/scene_names.h"

namespace tales {

void loadintro1::Describe(TypeBuilder<loadintro1>& type) {
  type.Help("Shows the main menu once the loading scene has brought it up.")
      .Method("LoadIntro", &loadintro1::LoadIntro);
}

void loadintro1::LoadIntro() {
  StartRoutine(LoadRoutine());
}

Routine loadintro1::LoadRoutine() {
  co_await NextFrame();
  load_ = engine().LoadSceneAsync(kMainMenuScene);
  // Held back, the load stops at 0.9; letting it go on then hands the screen to the menu.
  load_->allowSceneActivation = false;
  while (!load_->isDone()) {
    // Reaching 0.9 is not the end: the routine keeps waiting until isDone, which needs the
    // activation allowed here.
    if (load_->progress() >= 0.9f) load_->allowSceneActivation = true;
    co_await NextFrame();
  }
}

void StartManager::Describe(TypeBuilder<StartManager>& type) {
  type.Help("The loading scene: brings up the main menu in the background.")
      .Field("loading", &StartManager::loading);
}

void StartManager::OnStart() {
  if (loadintro1* intro = loading.get()) intro->LoadIntro();
}

void StartManager::Validate(std::vector<std::string>& problems) const {
  if (!loading) problems.push_back("loading names no object carrying loadintro1");
}

}  // namespace tales
