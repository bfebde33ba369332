#pragma once
// A PNG sprite drawn larger than its pixels looks blurred. `tales validate` warns of each one:
// where a scene draws a PNG sprite (by its size, on the design screen) wider or higher than the
// picture is, so a sharper picture can be made before a child sees it.

#include <filesystem>
#include <iosfwd>

namespace tales::app {

// Writes one warning line to `out` per such sprite of the scene files under `folder`. Scenes
// that cannot be read are left to the validator's own problems.
void WarnOfStretchedPictures(const std::filesystem::path& folder, std::ostream& out);

}  // namespace tales::app
