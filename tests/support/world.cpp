#include "support/world.h"

#include "platform/platform_types.h"
#include "platform/pointer.h"

namespace tales::testing {

World::World() {
  RegisterPlatformTypes();
  InstallPointerDispatch(engine);
}

const SceneEntry& World::AddScene(const std::string& name, std::string_view json,
                                  const std::string& path) {
  auto file = dir / (name + ".json");
  WriteFile(file, std::string(json));
  engine.RegisterScene({name, path.empty() ? "Scenes/" + name : path, file});
  return *engine.FindSceneEntry(name);
}

SceneInfo World::LoadScene(const std::string& name, std::string_view json) {
  AddScene(name, json);
  return engine.LoadSceneNow(name);
}

void World::Step(int frames, double seconds) {
  for (int i = 0; i < frames; ++i)
    engine.Step(seconds);
}

}  // namespace tales::testing
