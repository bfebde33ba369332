#pragma once
// The content patcher: named content packages from the content server, installed into the
// persistent data folder. The server's "packages/index.json" lists them:
//
//   {"format": 1, "packages": {"Kolobok": {"url": "packages/kolobok-0c1d2e3f4a5b.zip",
//                                          "size": 5120, "sha256": "0c1d2e3f4a5b..."}}}
//
// A package is a zip archive holding "package.json" ({"format": 1, "scenes": [{"name":
// "Kolobok", "path": "Packages/Kolobok/Kolobok", "file": "Kolobok.json"}]}) and the files its
// scenes name. An install downloads on a worker thread and unpacks into a fresh folder (named by
// the SHA-256 of the package name) that takes its place only when whole, so a package is never
// seen installed by halves. The scenes of installed packages are registered with the engine and
// open by name. Installs end at the start of a frame, from the engine's main-thread queue.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "delivery/net/content_server.h"

namespace tales {

class Engine;
struct PatcherState;

struct InstallProgress {
  float fraction = 0;      // 0 to 1
  std::string statusText;  // "Downloading 37%", "Unpacking", "Installed"
};

class InstallProcess {
 public:
  const std::string& packageName() const { return packageName_; }
  bool isDone() const { return done_; }
  // None until the package list has been read.
  const std::optional<InstallProgress>& progress() const { return progress_; }
  // None while it runs and when it succeeded.
  const std::optional<std::string>& error() const { return error_; }

  // Called once on the main thread, at a frame start, when the install ends.
  std::function<void(InstallProcess&)> onCompleted;

 private:
  friend struct PatcherState;
  std::string packageName_;
  bool done_ = false;
  std::optional<InstallProgress> progress_;
  std::optional<std::string> error_;
};

struct PatcherSettings {
  net::ContentServer server;
  std::filesystem::path installFolder;   // one folder per installed package
  std::filesystem::path downloadFolder;  // archives while they arrive
  std::uint64_t maxIndexBytes = 1 << 20;
};

// One of the parts made with an engine, found as its service.
class Patcher {
 public:
  // Not set up: nothing is installed, and every install fails.
  explicit Patcher(Engine& engine);
  // Registers the scenes of the packages installed already.
  Patcher(Engine& engine, PatcherSettings settings);
  ~Patcher();
  Patcher(const Patcher&) = delete;
  Patcher& operator=(const Patcher&) = delete;

  bool IsInstalled(std::string_view packageName) const;
  // The latest install started for the package during this run; none when none was.
  std::shared_ptr<InstallProcess> GetInstallProcess(std::string_view packageName) const;
  // Starts an install, or hands back the one running. Installing an installed package ends at
  // the next frame start without downloading.
  std::shared_ptr<InstallProcess> Install(const std::string& packageName);

 private:
  std::shared_ptr<PatcherState> state_;
};

}  // namespace tales
