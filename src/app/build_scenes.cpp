/*
 * Collects the scene files under a folder, at any depth, into a list whose order does not depend
 * on the file system, and refuses two with the same name.
 */
#include "app/build_scenes.h"

#include <algorithm>
#include <set>

#include "base/errors.h"

namespace tales::app {

std::vector<SceneEntry> FindBuildScenes(const std::filesystem::path& scenesFolder) {
  std::vector<SceneEntry> scenes;
  // A folder that is not there gives an empty list, not an error.
  if (!std::filesystem::is_directory(scenesFolder)) return scenes;
  for (const auto& item : std::filesystem::recursive_directory_iterator(scenesFolder)) {
    if (!item.is_regular_file() || item.path().extension() != ".json") continue;
    auto relative = item.path().lexically_relative(scenesFolder).replace_extension();
    scenes.push_back({item.path().stem().string(), relative.generic_string(), item.path()});
  }
  std::sort(scenes.begin(), scenes.end(),
            [](const SceneEntry& a, const SceneEntry& b) { return a.path < b.path; });
  // "a/Menu.json" and "b/Menu.json" clash although their paths differ, because both are named
  // Menu.
  std::set<std::string> names;
  for (const SceneEntry& scene : scenes)
    if (!names.insert(scene.name).second) throw DataError("two scenes are named " + scene.name);
  return scenes;
}

}  // namespace tales::app
