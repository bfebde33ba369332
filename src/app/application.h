#pragma once
// Start-up shared by the front ends: folders, settings, the preference store and the analytics
// services, the registered types and the build's scenes, then the first scene.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "delivery/net/static_server.h"
#include "engine/engine.h"
#include "services/analytics.h"
#include "services/prefs.h"

namespace tales::app {

struct StartOptions {
  std::optional<std::filesystem::path> dataDir;  // all folders under one root
  std::filesystem::path contentDir;              // settings.json and scenes/
  std::optional<std::string> scene;              // instead of the settings' first scene
  // A packed content folder served on loopback inside the application, in place of the
  // settings' "contentUrl".
  std::optional<std::filesystem::path> serveContent;
  // Told of each analytics event once it is stored (the headless runner prints them).
  std::function<void(const AnalyticsEvent&)> onAnalyticsEvent;
};

// The demo content beside the sources.
std::filesystem::path DefaultContentDir();

class Application {
 public:
  // Throws DataError with a clear message when the settings cannot be used.
  explicit Application(const StartOptions& options);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Loads the first scene; throws SceneError.
  void Start();
  Engine& engine() { return engine_; }

 private:
  void ConfigureContent(const StartOptions& options);

  std::string firstScene_;
  std::string contentUrl_;  // where the books are downloaded from; empty when nowhere
  // Takes the store and the services out of the components' reach once the engine has ended.
  struct Uninstall {
    Uninstall() = default;
    Uninstall(const Uninstall&) = delete;
    Uninstall& operator=(const Uninstall&) = delete;
    ~Uninstall();
  };

  // They outlive the engine, whose objects may still reach them as they are destroyed; the
  // store writes unsaved values out as it ends, when the application ends normally.
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<Analytics> analytics_;
  Uninstall uninstall_;
  // Answers downloads until the engine, and the transfers it runs, have ended.
  std::unique_ptr<net::StaticServer> contentServer_;
  Engine engine_;
};

}  // namespace tales::app
