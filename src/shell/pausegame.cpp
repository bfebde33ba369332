#include "shell/pausegame.h"

#include "shell/game_pause.h"

namespace tales {

void pausegame::Describe(TypeBuilder<pausegame>& type) {
  type.Method("PauseGame", &pausegame::PauseGame).Method("ResumeGame", &pausegame::ResumeGame);
}

void pausegame::PauseGame() {
  PauseTimeAndSound(engine());
}

void pausegame::ResumeGame() {
  ResumeTimeAndSound(engine());
}

}  // namespace tales
