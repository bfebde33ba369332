/*
 * Switches the time scale and the audio listener's pause together; pauses are not counted, so one
 * resume ends them all.
 */
#include "shell/game_pause.h"

#include "engine/engine.h"
#include "sound/sound.h"

namespace tales {

void PauseTimeAndSound(Engine& engine) {
  engine.time().timeScale = 0;
  engine.Service<AudioListener>().SetPause(true);
}

void ResumeTimeAndSound(Engine& engine) {
  engine.time().timeScale = 1;
  engine.Service<AudioListener>().SetPause(false);
}

}  // namespace tales
