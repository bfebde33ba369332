/*
 * Searches the persistent scene, then the open ones, for a root named like the path's first part
 * and follows the rest from there.
 */
#include "support/object_path.h"

#include <stdexcept>
#include <vector>

namespace tales::testing {

GameObject& ObjectAt(const Engine& engine, const std::string& path) {
  const auto slash = path.find('/');
  std::vector<SceneId> scenes = {kPersistentScene};
  for (const SceneInfo& scene : engine.OpenScenes())
    scenes.push_back(scene.id);
  for (SceneId scene : scenes)
    for (GameObject* root : engine.RootObjects(scene))
      if (root->name == path.substr(0, slash)) {
        // A root without the rest does not end the search, as another may share its name.
        GameObject* found = slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
        if (found != nullptr) return *found;
      }
  throw std::runtime_error("no object " + path);
}

bool ActiveAt(const Engine& engine, const std::string& path) {
  return ObjectAt(engine, path).activeInHierarchy();
}

}  // namespace tales::testing
