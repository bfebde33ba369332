#pragma once
// A PNG sprite drawn larger than its pixels looks blurred. `tales validate` warns of each one:
// where a scene draws a PNG sprite (by its size, on the design screen) wider or higher than the
// picture is, so a sharper picture can be made before a child sees it.

#include "app/validation.h"

namespace tales::app {

// One warning per such sprite of the scene.
void CheckStretchedPictures(const ParsedScene& scene, ValidationReport& report);

}  // namespace tales::app
