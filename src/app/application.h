#pragma once
// Start-up shared by the front ends: folders (with the temporaries that ended runs left in them
// swept away), settings, the services the components reach through the engine (preferences,
// analytics, content delivery), the registered types and the build's scenes, then the first
// scene.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "delivery/net/static_server.h"
#include "engine/engine.h"
#include "engine/real_clock.h"
#include "services/analytics.h"
#include "services/folders.h"
#include "services/settings.h"
#include "services/system.h"

namespace tales::app {

struct StartOptions {
  std::optional<std::filesystem::path> dataDir;  // all folders under one root
  std::filesystem::path contentDir;              // settings.json and scenes/
  // Instead of the settings' first scene: one of the build, or else a scene of the content
  // folder's books, bundles or packages, read from its source folder.
  std::optional<std::string> scene;
  // A packed content folder served on loopback inside the application, in place of the
  // settings' "contentUrl".
  std::optional<std::filesystem::path> serveContent;
  // The packed demo books, served in the same way when there is no serveContent and the user's
  // own settings keep the shipped "contentUrl".
  std::optional<std::filesystem::path> demoPack;
  // Told of each analytics event once it is stored (the headless runner prints them).
  std::function<void(const AnalyticsEvent&)> onAnalyticsEvent;
  // The engine's real time since start-up; none: the stepped frames count (the headless runs).
  std::shared_ptr<RealClock> realClock;
  // The engine's wall clock; none: the system's.
  std::shared_ptr<UnixClock> unixClock;
};

// The shipped content: installed beside the executable, else the source tree's.
std::filesystem::path DefaultContentDir();

class Application {
 public:
  // Throws DataError with a clear message when the settings cannot be used, and
  // std::runtime_error when the folders cannot be found or made or the content cannot be served.
  explicit Application(const StartOptions& options);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Loads the first scene; throws SceneError.
  void Start();
  Engine& engine() { return *engine_; }

 private:
  // The content delivery services, set up against the served folder or the settings' address.
  void AddContentDelivery(Services& services, const StartOptions& options, const Settings& settings,
                          const Folders& folders);

  std::string firstScene_;
  // Answers downloads until the engine, and the transfers it runs, have ended.
  std::unique_ptr<net::StaticServer> contentServer_;
  // Its services end with it, after its objects: the store writes unsaved values out as it ends,
  // when the application ends normally.
  std::unique_ptr<Engine> engine_;
};

}  // namespace tales::app
