/*
 * Builds a running engine for tests out of whatever services the caller hands over, filling in the
 * kinds that are absent before the engine is constructed from them. Scenes are written as JSON
 * into the world's temporary folder and registered by name, and loading goes through the same two
 * steps first. Frames then run only when a test steps them, either a fixed number or until a
 * condition holds.
 */
#include "support/world.h"
#include "support/hang_guard.h"

#include <chrono>
#include <thread>

#include "app/engine_state.h"
#include "app/engine_types.h"
#include "delivery/addressables.h"
#include "delivery/bundles.h"
#include "delivery/patcher.h"
#include "services/analytics.h"
#include "services/prefs.h"
#include "services/settings.h"
#include "services/system.h"
#include "ui/engine_parts.h"

namespace tales::testing {
namespace {

Services WithDefaults(Services services, std::shared_ptr<UnixClock> unixClock, const TempDir& dir) {
  if (!unixClock) unixClock = std::make_shared<UnixClock>();
  if (!services.Has<Settings>()) services.Add(std::make_shared<Settings>());
  if (!services.Has<PreferenceStore>())
    services.Add(std::make_shared<PreferenceStore>(dir / "config/prefs.json"));
  if (!services.Has<Analytics>()) {
    AnalyticsSettings analytics;
    analytics.folder = dir / "data";
    analytics.clock = unixClock->secondsSinceEpoch;
    services.Add(std::make_shared<Analytics>(std::move(analytics)));
  }
  // Content delivery not set up, as in the application without a content address.
  if (!services.Has<Addressables>()) services.Make<Addressables>();
  if (!services.Has<AssetBundleCache>()) services.Make<AssetBundleCache>();
  if (!services.Has<Patcher>()) services.Make<Patcher>();
  services.Add(std::make_shared<Journal>());
  // Moved away last, because the analytics settings above still read secondsSinceEpoch through
  // this pointer.
  services.Add(std::move(unixClock));
  AddEngineState(services);
  AddEngineParts(services);
  return services;
}

}  // namespace

// The defaults put files under dir, so dir has to stay declared before engine in the class:
// members are constructed in that order.
World::World(Services services, std::shared_ptr<UnixClock> unixClock)
    : engine(WithDefaults(std::move(services), std::move(unixClock), dir)) {
  RegisterEngineTypes();
}

const SceneEntry& World::AddScene(const std::string& name, std::string_view json,
                                  const std::string& path) {
  auto file = dir / (name + ".json");
  WriteFile(file, std::string(json));
  // With no path given, a scene named "Board" is registered as "Scenes/Board" and read from
  // Board.json.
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
  auto deadline = std::chrono::steady_clock::now() + kHangGuard;
  // The condition is asked before the clock, so one that already holds steps no frame at all.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.Step(seconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace tales::testing
