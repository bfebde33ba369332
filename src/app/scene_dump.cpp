/*
 * Walks the object trees of the open scenes depth first and returns them as one text, with the
 * objects of the persistent scene last.
 */
#include "app/scene_dump.h"

#include "engine/engine.h"

namespace tales::app {
namespace {

void DumpObject(const GameObject& object, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += object.name;
  if (!object.activeSelf()) out += " [inactive]";
  bool first = true;
  for (const auto& component : object.components()) {
    std::string state = component->DumpState();
    if (state.empty()) continue;
    // Two spaces set the first state off from the name and "; " separates the rest; components
    // with nothing to show leave no gap.
    out += first ? "  " : "; ";
    out += state;
    first = false;
  }
  out += '\n';
  for (const GameObject* child : object.children())
    DumpObject(*child, depth + 1, out);
}

}  // namespace

std::string DumpScenes(const Engine& engine) {
  std::string out;
  auto dumpScene = [&](const SceneInfo& scene) {
    auto roots = engine.RootObjects(scene.id);
    // Only the persistent scene is skipped when empty; another scene without objects still gets
    // its heading.
    if (roots.empty() && scene.id == kPersistentScene) return;
    out += "scene " + scene.name + (scene.path.empty() ? "" : " (" + scene.path + ")") + "\n";
    for (const GameObject* root : roots)
      DumpObject(*root, 1, out);
  };
  for (const SceneInfo& scene : engine.OpenScenes())
    dumpScene(scene);
  dumpScene({kPersistentScene, "DontDestroyOnLoad", ""});
  return out;
}

}  // namespace tales::app
