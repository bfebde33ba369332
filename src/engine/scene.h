#pragma once
// Scenes: the build's scenes by name, the open scenes, and background loads.

#include <cstdint>
#include <filesystem>
#include <string>

namespace tales {

using SceneId = std::uint32_t;

// A scene the engine can load by name: the application's own or downloaded content.
struct SceneEntry {
  std::string name;
  std::string path;  // such as "Scenes/Tales/Kolobok"
  std::filesystem::path file;
  // A scene of downloaded content, which is packed: its sprites show pictures, never drawings.
  bool downloaded = false;
};

struct SceneInfo {
  SceneId id = 0;
  std::string name;
  std::string path;
};

enum class LoadSceneMode { Single, Additive };

// Where a scene the engine can load comes from: the application's own build, or content
// delivered later (downloaded books and bundles, installed packages).
enum class SceneOrigin { Build, Content };

// A load in the background. With activation held back it stops at progress 0.9.
class SceneLoadOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  const SceneInfo& scene() const { return scene_; }

  bool allowSceneActivation = true;

 private:
  friend class Engine;
  std::string name_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  int priority_ = 0;
  float progress_ = 0;
  bool done_ = false;
  bool staged_ = false;
  std::string error_;
  SceneInfo scene_;
};

}  // namespace tales
