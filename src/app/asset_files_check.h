#pragma once
// The picture, sound and video files a scene names must be there: a missing one would show an
// empty place or stay silent, and only packing would notice.

#include "app/validation.h"

namespace tales::app {

// One problem per sprite, sound or video of the scene whose file does not exist.
void CheckAssetFiles(const ParsedScene& scene, ValidationReport& report);

}  // namespace tales::app
