#pragma once
// A running engine with the engine's types registered and a folder for scene files, so a test
// can write a scene, load it and step exact frames. The engine is set up as the application sets
// its engine up, with a fresh set of services.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "services/system.h"
#include "support/journal.h"
#include "support/temp_dir.h"

namespace tales::testing {

class World {
 public:
  // The test's own services, and for each kind it does not give a fresh one: default settings,
  // a preference store in "config/prefs.json" and analytics keeping their outbox in "data" of
  // the world's folder, content delivery that is not set up and an empty journal. The engine's
  // own state and parts come last. The analytics and the engine read `unixClock`, the system's
  // when none.
  explicit World(Services services = {}, std::shared_ptr<UnixClock> unixClock = nullptr);

  // Writes `json` as the scene file of `name` and registers it with the engine.
  const SceneEntry& AddScene(const std::string& name, std::string_view json,
                             const std::string& path = "");
  // Adds and loads at once.
  SceneInfo LoadScene(const std::string& name, std::string_view json);
  void Step(int frames = 1, double seconds = 1.0 / 60);
  // Steps frames of `seconds` until `done` holds, pausing a little between them so worker
  // threads get on; false when it still does not after a generous while of real time.
  bool StepUntil(const std::function<bool()>& done, double seconds = 1.0 / 60);

  // What the test's components noted.
  std::vector<std::string>& journal() { return engine.Service<Journal>().lines; }

  TempDir dir;
  Engine engine;
};

}  // namespace tales::testing
