#include "shell/game_pause.h"

#include "engine/engine.h"
#include "sound/sound.h"

namespace tales {

void PauseTimeAndSound() {
  Engine::Current().time().timeScale = 0;
  AudioListener::SetPause(true);
}

void ResumeTimeAndSound() {
  Engine::Current().time().timeScale = 1;
  AudioListener::SetPause(false);
}

}  // namespace tales
