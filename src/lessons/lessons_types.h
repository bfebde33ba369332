#pragma once
// The lesson components: the masterclass player with its play button and the knob of its
// progress bar, around the engine's video player.

namespace tales {

void RegisterLessonsTypes();

}  // namespace tales
