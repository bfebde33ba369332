#include "app/application.h"

#include <algorithm>
#include <stdexcept>

#include "app/all_types.h"
#include "app/build_scenes.h"
#include "app/content_scenes.h"
#include "app/data_layout.h"
#include "app/engine_state.h"
#include "delivery/addressables.h"
#include "delivery/bundles.h"
#include "delivery/patcher.h"
#include "engine/scene_loader.h"
#include "engine/share_sheet.h"
#include "localisation/language.h"
#include "render/screen_capture.h"
#include "services/folders.h"
#include "services/prefs.h"
#include "services/settings.h"
#include "services/system.h"
#include "services/temporary_files.h"
#include "ui/engine_parts.h"

namespace tales::app {
namespace {

// A scene of the content folder's books, bundles or packages, opened from its source folder as
// its author writes it; none when no such scene is there.
std::optional<SceneEntry> SourceScene(const std::filesystem::path& contentDir,
                                      const std::string& name) {
  std::optional<SceneEntry> found;
  for (SceneEntry& scene : FindContentScenes(contentDir)) {
    if (scene.name != name) continue;
    if (found)
      throw DataError("two scenes are named " + name + ": " + found->file.string() + " and " +
                      scene.file.string());
    found = std::move(scene);
  }
  return found;
}

// One name for a folder however a command line wrote it.
std::string FolderName(const std::filesystem::path& folder) {
  std::error_code unresolved;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, unresolved);
  return (unresolved ? folder.lexically_normal() : resolved).string();
}

}  // namespace

std::filesystem::path DefaultContentDir() {
  return OwnDataLayout().content;
}

Application::Application(const StartOptions& options) {
  const Result<Folders> found = ResolveFolders(options.dataDir);
  if (!found) throw std::runtime_error(found.error());
  const Folders& folders = *found;
  if (const Result<void> made = CreateFolders(folders); !made)
    throw std::runtime_error(made.error());
  // What runs killed mid-write left behind; a run still going keeps its own.
  for (const auto* folder : {&folders.config, &folders.data, &folders.cache})
    SweepStaleTemporaries(*folder);
  const std::filesystem::path shippedSettings = options.contentDir / "settings.json";
  auto settings =
      std::make_shared<Settings>(LoadSettings(shippedSettings, UserSettingsFile(folders)));

  auto prefs = std::make_shared<PreferenceStore>(folders.config / "prefs.json");
  // The scenes' language controllers keep their configured language when nothing is stored, so
  // the device's is stored for them before the first scene.
  StoreDeviceLanguageOnFirstStart(*prefs);
  AnalyticsSettings analytics;
  analytics.folder = folders.data;
  // None by default: the events then stay in the outbox on this device.
  analytics.endpoint = settings->AnalyticsEndpoint().value_or("");
  const auto unixClock = options.unixClock ? options.unixClock : std::make_shared<UnixClock>();
  analytics.clock = unixClock->secondsSinceEpoch;
  analytics.onStored = options.onAnalyticsEvent;
  Services services;
  services.Add(settings).Add(prefs).Add(std::make_shared<Analytics>(std::move(analytics)));
  services.Add(unixClock);
  services.Add(std::make_shared<Folders>(folders));
  // Off-screen until a window says otherwise; the share sheet only logs until then.
  services.Add(MakeOffscreenScreenCapture()).Add(std::make_shared<ShareSheet>());
  if (options.realClock) services.Add(options.realClock);
  AddEngineState(services);
  AddEngineParts(services);

  RegisterAllTypes();
  auto scenes = FindBuildScenes(options.contentDir / "scenes");
  StartOptions delivery = options;
  if (!delivery.serveContent && delivery.demoPack &&
      settings->ContentUrl() == LoadSettings(shippedSettings).ContentUrl())
    delivery.serveContent = delivery.demoPack;
  AddContentDelivery(services, delivery, *settings, folders);
  std::optional<SceneEntry> sourceScene;
  if (options.scene && std::none_of(scenes.begin(), scenes.end(), [&](const SceneEntry& scene) {
        return scene.name == *options.scene;
      }))
    sourceScene = SourceScene(options.contentDir, *options.scene);
  engine_ = std::make_unique<Engine>(std::move(services), std::move(scenes));
  if (sourceScene) engine_->RegisterScene(std::move(*sourceScene), SceneOrigin::Content);
  Resolution design = settings->DesignResolution();
  engine_->screen = {design.width, design.height};
  if (std::optional<std::vector<std::string>> layers = settings->SortingLayers())
    engine_->sortingLayers = std::move(*layers);
  firstScene_ = options.scene.value_or(settings->FirstScene());
}

void Application::AddContentDelivery(Services& services, const StartOptions& options,
                                     const Settings& settings, const Folders& folders) {
  std::string contentUrl;
  AddressablesSettings addressables;
  if (options.serveContent) {
    contentServer_ = std::make_unique<net::StaticServer>(*options.serveContent);
    if (const Result<void> started = contentServer_->Start("127.0.0.1", 0); !started)
      throw std::runtime_error("cannot serve the content folder: " + started.error());
    contentUrl = "http://127.0.0.1:" + std::to_string(contentServer_->port()) + "/";
    // The folder, not the port it got this time, is where the books come from.
    addressables.source = "served folder " + FolderName(*options.serveContent);
  } else {
    contentUrl = settings.ContentUrl();
    addressables.source = contentUrl;
  }
  // Without an address the content services are not set up: the addressable manager then says
  // there is no connection, and the bundle loaders wait for a cache that never becomes ready.
  if (contentUrl.empty()) {
    services.Make<Addressables>().Make<AssetBundleCache>().Make<Patcher>();
    return;
  }
  addressables.server.url = contentUrl;
  addressables.cacheFolder = folders.cache / "addressables";
  addressables.cacheBudgetBytes = settings.ContentCacheBytes();
  BundleCacheSettings bundles;
  bundles.server.url = contentUrl;
  bundles.cacheFolder = folders.cache / "bundles";
  PatcherSettings patcher;
  patcher.server.url = contentUrl;
  patcher.installFolder = folders.data / "packages";
  patcher.downloadFolder = folders.cache / "packages";
  services.Make<Addressables>(std::move(addressables))
      .Make<AssetBundleCache>(std::move(bundles))
      .Make<Patcher>(std::move(patcher));
}

void Application::Start() {
  if (firstScene_.empty()) throw SceneError("no first scene: the settings name none");
  engine_->LoadSceneNow(firstScene_);
}

}  // namespace tales::app
