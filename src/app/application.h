#pragma once
// Start-up shared by the front ends: folders, settings, the registered types and the build's
// scenes, then the first scene.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine.h"

namespace tales::app {

struct StartOptions {
  std::optional<std::filesystem::path> dataDir;  // all folders under one root
  std::filesystem::path contentDir;              // settings.json and scenes/
  std::optional<std::string> scene;              // instead of the settings' first scene
};

// The demo content beside the sources.
std::filesystem::path DefaultContentDir();

class Application {
 public:
  // Throws std::runtime_error with a clear message when the settings cannot be used.
  explicit Application(const StartOptions& options);

  // Loads the first scene; throws SceneError.
  void Start();
  Engine& engine() { return engine_; }

 private:
  std::string firstScene_;
  Engine engine_;
};

}  // namespace tales::app
