#pragma once
// The application's own scenes: every "*.json" under the scenes folder, named by its file name
// and known by its path without the extension (".../Scenes/MainMenu/MainMenuScene").

#include <filesystem>
#include <vector>

#include "engine/scene.h"

namespace tales::app {

// Sorted by path; throws DataError naming a scene name used twice.
std::vector<SceneEntry> FindBuildScenes(const std::filesystem::path& scenesFolder);

}  // namespace tales::app
