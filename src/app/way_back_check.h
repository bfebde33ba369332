#pragma once
// A book opened from the main menu must lead back to it: a child who cannot leave a tale is
// stuck. A way back is a button action or a flowchart command whose call opens the main menu,
// or the scene that goes on to it ("LoadIntro"): a TaleMenu's ToMainMenu, an ExitWindow's
// exitConfirmBtnClick, a loadintro's BeginTransition, a LoadScene of "MainMenuScene".

#include "app/validation.h"

namespace tales::app {

// A warning for a delivered scene without one; the application's own scenes are not checked.
void CheckWayBack(const ParsedScene& scene, ValidationReport& report);

}  // namespace tales::app
