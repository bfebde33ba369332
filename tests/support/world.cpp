#include "support/world.h"

#include <chrono>
#include <thread>

#include "app/engine_types.h"
#include "ui/pointer.h"

namespace tales::testing {

World::World() {
  RegisterEngineTypes();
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

bool World::StepUntil(const std::function<bool()>& done, double seconds) {
  // Only a guard against a hang; the work itself finishes far sooner.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.Step(seconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace tales::testing
