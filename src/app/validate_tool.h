#pragma once
// `tales validate DIR`: loads every scene file under DIR without running it and checks the
// structure its components expect. One line per problem; non-zero when there is any.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace tales::app {

// Each problem names the file and, where there is one, the object.
std::vector<std::string> ValidateScenes(const std::filesystem::path& folder);
// The same for scene files wherever they lie.
std::vector<std::string> ValidateSceneFiles(const std::vector<SceneEntry>& scenes);

int RunValidate(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

}  // namespace tales::app
