#pragma once
// Pausing the whole game: game time stands still and every sound halts where it is.

namespace tales {

class Engine;

void PauseTimeAndSound(Engine& engine);
// Time runs at its normal rate again, whatever rate it had before the pause.
void ResumeTimeAndSound(Engine& engine);

}  // namespace tales
