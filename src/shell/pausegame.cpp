/*
 * Registers two private methods under their names and passes each call on to the shared time and
 * sound functions with the component's own engine.
 */
#include "shell/pausegame.h"

#include "shell/game_pause.h"

namespace tales {

void pausegame::Describe(TypeBuilder<pausegame>& type) {
  type.Help("A pause switch without a menu, reached by calling it by name.")
      .Method("PauseGame", &pausegame::PauseGame)
      .Method("ResumeGame", &pausegame::ResumeGame);
}

void pausegame::PauseGame() {
  PauseTimeAndSound(engine());
}

void pausegame::ResumeGame() {
  ResumeTimeAndSound(engine());
}

}  // namespace tales
