/*
 * Installs named packages by chaining callbacks that run from the engine's main-thread queue.
 * Install records a process and calls Start, which fetches the package list; IndexFetched looks
 * the name up and starts the transfer; Unpacked registers the scenes; and End closes the process,
 * whichever step it stopped at. `processes` keeps the latest result for each name after the work
 * is over, while `jobs` holds the downloads just as long as they run. With a Patcher made from
 * settings, packages already in the install folder have their scenes registered at construction.
 */
#include "delivery/patcher.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "base/errors.h"
#include "base/log.h"
#include "delivery/net/remote_file.h"
#include "delivery/net/sha256.h"
#include "delivery/net/unpacked_download.h"
#include "delivery/scene_list.h"
#include "engine/engine.h"

namespace tales {
namespace {

constexpr const char* kIndexLink = "packages/index.json";
constexpr const char* kManifestName = "package.json";

// Rounds down, so 0.999 shows as 99% and 100% is not shown early.
std::string Downloading(double fraction) {
  return "Downloading " + std::to_string(static_cast<int>(std::floor(fraction * 100))) + "%";
}

}  // namespace

struct PatcherState {
  PatcherState(Engine& running, std::optional<PatcherSettings> given)
      : engine(running), queue(running.mainThread()), settings(std::move(given)) {}

  // Hashing turns any package name into one plain folder name, whatever characters it holds. Needs
  // settings to be present, as IndexFile does.
  std::filesystem::path PackageFolder(std::string_view name) const {
    return settings->installFolder / net::Sha256Hex(name);
  }
  // Named by the server's address, so lists from different servers don't share a file.
  std::filesystem::path IndexFile() const {
    return settings->downloadFolder / ("index-" + net::Sha256Hex(settings->server.url) + ".json");
  }
  // Goes by the folder alone and doesn't open the manifest. An error while looking counts as not
  // installed.
  bool IsInstalled(std::string_view name) const {
    std::error_code error;
    return settings && std::filesystem::is_directory(PackageFolder(name), error);
  }

  std::shared_ptr<InstallProcess> Install(const std::string& name);
  void Start(const std::string& name);
  void IndexFetched(const std::string& name, const net::DownloadResult& result);
  void Unpacked(const std::string& name, const net::UnpackOutcome& outcome);
  // Registers the scenes of an installed package; throws DataError when it cannot.
  void RegisterScenes(const std::filesystem::path& folder);
  // A failure when `error` is set, else success.
  void End(const std::string& name, std::optional<std::string> error);

  Engine& engine;
  MainThreadQueue& queue;  // the engine's, which outlives the jobs that post to it
  std::optional<PatcherSettings> settings;
  // std::less<> lets GetInstallProcess look up a string_view without building a string.
  std::map<std::string, std::shared_ptr<InstallProcess>, std::less<>> processes;

  struct Job {
    std::unique_ptr<net::Download> index;
    std::unique_ptr<net::UnpackedDownload> transfer;
  };
  std::map<std::string, Job> jobs;  // by package name
};

std::shared_ptr<InstallProcess> PatcherState::Install(const std::string& name) {
  // A reference into the map: assigning to it below replaces a finished process with a new one,
  // while holders of the old one keep their result.
  auto& process = processes[name];
  if (process && !process->isDone()) return process;
  process = std::make_shared<InstallProcess>();
  process->packageName_ = name;
  Start(name);
  return process;
}

// Outcomes known at once are still posted to the queue instead of calling End here, so the caller
// has the process in hand, and can set onCompleted, before it ends.
void PatcherState::Start(const std::string& name) {
  if (!settings) {
    queue.Post([this, name] { End(name, "the patcher is not set up"); });
    return;
  }
  if (IsInstalled(name)) {
    queue.Post([this, name] { End(name, std::nullopt); });
    return;
  }
  auto request = net::RequestFor(settings->server, kIndexLink, IndexFile());
  if (!request) {
    queue.Post([this, name] { End(name, "unusable content address"); });
    return;
  }
  request->maxBytes = settings->maxIndexBytes;
  jobs[name].index = std::make_unique<net::Download>(
      queue, std::move(*request), nullptr,
      [this, name](const net::DownloadResult& result) { IndexFetched(name, result); });
}

void PatcherState::IndexFetched(const std::string& name, const net::DownloadResult& result) {
  if (result.status != net::DownloadStatus::kOk) {
    End(name, "package list: " + std::string(net::DownloadStatusName(result.status)) + ": " +
                  result.message);
    return;
  }
  nlohmann::json index;
  try {
    index = content::ReadManifest(IndexFile(), "index.json");
  } catch (const DataError& error) {
    End(name, std::string("package list: ") + error.what());
    return;
  }
  auto packages = index.find("packages");
  // The contains test also matters for the lookup below: operator[] on a JSON object that can be
  // changed would add a null entry for a missing name.
  if (packages == index.end() || !packages->is_object() || !packages->contains(name)) {
    End(name, "no package named " + name);
    return;
  }
  net::RemoteFile file;
  try {
    file = net::ReadRemoteFile((*packages)[name]);
  } catch (const DataError& error) {
    // Joins the name and the reader's message with a dot, so the error says which package's entry
    // is bad.
    End(name, "package list: " + name + "." + error.what());
    return;
  }
  auto request = net::RequestFor(settings->server, file.url,
                                 settings->downloadFolder / (net::Sha256Hex(name) + ".zip"));
  if (!request) {
    End(name, "unusable package address " + file.url);
    return;
  }
  // Size and hash come from the package list, so the transfer is held to what the list says about
  // the archive.
  request->expectedSize = file.size;
  request->expectedSha256 = file.sha256;
  // Set before the transfer starts, so progress is there from the moment the list has been read.
  processes[name]->progress_ = InstallProgress{0, Downloading(0)};
  // The index download stays in the job, since its callback may be what is running now; End lets
  // both go together.
  jobs[name].transfer = std::make_unique<net::UnpackedDownload>(
      queue, std::move(*request), PackageFolder(name),
      [this, name](const net::DownloadProgress& progress) {
        // Once every byte has arrived, the work left is the unpacking. With no known total the
        // text stays at "Downloading".
        bool whole = progress.total && progress.bytes == *progress.total;
        processes[name]->progress_ =
            InstallProgress{static_cast<float>(progress.fraction),
                            whole ? "Unpacking" : Downloading(progress.fraction)};
      },
      [this, name](const net::UnpackOutcome& outcome) { Unpacked(name, outcome); });
}

void PatcherState::Unpacked(const std::string& name, const net::UnpackOutcome& outcome) {
  if (!outcome.ok()) {
    End(name, outcome.Message());
    return;
  }
  try {
    RegisterScenes(PackageFolder(name));
  } catch (const DataError& error) {
    std::error_code ignored;
    // IsInstalled looks just for the folder, so leaving it would make a later Install report
    // success for a package that can't be used. With it gone, the next Install downloads again.
    std::filesystem::remove_all(PackageFolder(name), ignored);
    End(name, std::string("not a package: ") + error.what());
    return;
  }
  End(name, std::nullopt);
}

void PatcherState::RegisterScenes(const std::filesystem::path& folder) {
  const nlohmann::json manifest = content::ReadManifest(folder / kManifestName, kManifestName);
  auto list = manifest.find("scenes");
  // A manifest without "scenes" is accepted and registers nothing.
  if (list == manifest.end()) return;
  // The whole list is read before the loop starts, so a bad entry throws before any scene of the
  // package is registered.
  for (SceneEntry& scene : content::ReadSceneList(*list, folder)) {
    scene.downloaded = true;
    engine.RegisterScene(std::move(scene), SceneOrigin::Content);
  }
}

void PatcherState::End(const std::string& name, std::optional<std::string> error) {
  // The job may be the caller; it goes at the end of this call.
  auto job = jobs.extract(name);
  // Copied, so the process outlives its place in the map if the callback starts a new install.
  auto process = processes[name];
  process->done_ = true;
  process->error_ = std::move(error);
  if (process->error_) {
    Log("Package " + name + " not installed: " + *process->error_);
  } else {
    process->progress_ = InstallProgress{1, "Installed"};
  }
  // Runs last, when the process already shows its final state. The function is copied first, so it
  // may replace onCompleted while it runs.
  if (auto callback = process->onCompleted) callback(*process);
}

Patcher::Patcher(Engine& engine) : state_(std::make_shared<PatcherState>(engine, std::nullopt)) {}

Patcher::Patcher(Engine& engine, PatcherSettings settings)
    : state_(std::make_shared<PatcherState>(engine, std::move(settings))) {
  std::error_code error;
  for (const auto& item :
       std::filesystem::directory_iterator(state_->settings->installFolder, error)) {
    // Package folders have hexadecimal names, so one that starts with a dot is not a package.
    if (!item.is_directory() || item.path().filename().string().starts_with('.')) continue;
    try {
      state_->RegisterScenes(item.path());
    } catch (const DataError& problem) {
      // One bad package is logged and the others still load. The log shows the folder's hash, as
      // the package name can't be recovered from it.
      Log("Installed package " + item.path().filename().string() +
          " is unusable: " + problem.what());
    }
  }
}

Patcher::~Patcher() = default;

bool Patcher::IsInstalled(std::string_view packageName) const {
  return state_->IsInstalled(packageName);
}

std::shared_ptr<InstallProcess> Patcher::GetInstallProcess(std::string_view packageName) const {
  // Uses find, since operator[] would add an empty process for a name never installed.
  auto it = state_->processes.find(packageName);
  return it == state_->processes.end() ? nullptr : it->second;
}

std::shared_ptr<InstallProcess> Patcher::Install(const std::string& packageName) {
  return state_->Install(packageName);
}

}  // namespace tales
