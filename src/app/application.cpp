#include "app/application.h"

#include <stdexcept>

#include "app/all_types.h"
#include "app/build_scenes.h"
#include "delivery/addressables.h"
#include "delivery/bundles.h"
#include "delivery/patcher.h"
#include "engine/scene_loader.h"
#include "services/folders.h"
#include "services/settings.h"
#include "services/system.h"
#include "ui/pointer.h"

namespace tales::app {

std::filesystem::path DefaultContentDir() {
  return TALES_CONTENT_DIR;
}

Application::Application(const StartOptions& options) {
  SetAppFolders(ResolveFolders(options.dataDir));
  auto loaded = LoadSettings(options.contentDir / "settings.json", UserSettingsFile(AppFolders()));
  SetAppSettings(std::move(loaded));

  prefs_ = std::make_unique<PreferenceStore>(AppFolders().config / "prefs.json");
  AnalyticsSettings analytics;
  analytics.folder = AppFolders().data;
  // None by default: the events then stay in the outbox on this device.
  analytics.endpoint = AppSettings().AnalyticsEndpoint().value_or("");
  analytics.clock = UnixTimeSeconds;
  analytics.onStored = options.onAnalyticsEvent;
  analytics_ = std::make_unique<Analytics>(std::move(analytics));
  SetPrefs(prefs_.get());
  SetAnalyticsServices(analytics_.get());

  RegisterAllTypes();
  Resolution design = AppSettings().DesignResolution();
  engine_.screen = {design.width, design.height};
  InstallPointerDispatch(engine_);
  for (SceneEntry& scene : FindBuildScenes(options.contentDir / "scenes"))
    engine_.RegisterScene(std::move(scene));
  ConfigureContent(options);
  firstScene_ = options.scene.value_or(AppSettings().FirstScene());
}

void Application::ConfigureContent(const StartOptions& options) {
  if (options.serveContent) {
    contentServer_ = std::make_unique<net::StaticServer>(*options.serveContent);
    if (const Result<void> started = contentServer_->Start("127.0.0.1", 0); !started)
      throw std::runtime_error("cannot serve the content folder: " + started.error());
    contentUrl_ = "http://127.0.0.1:" + std::to_string(contentServer_->port()) + "/";
  } else {
    contentUrl_ = AppSettings().ContentUrl();
  }
  // Without an address the content services stay unset: the addressable manager then says there
  // is no connection, and the bundle loaders wait for a cache that never becomes ready.
  if (contentUrl_.empty()) return;
  const Folders& folders = AppFolders();
  AddressablesSettings addressables;
  addressables.server.url = contentUrl_;
  addressables.cacheFolder = folders.cache / "addressables";
  engine_.Service<Addressables>().Configure(std::move(addressables));
  BundleCacheSettings bundles;
  bundles.server.url = contentUrl_;
  bundles.cacheFolder = folders.cache / "bundles";
  engine_.Service<AssetBundleCache>().Configure(std::move(bundles));
  PatcherSettings patcher;
  patcher.server.url = contentUrl_;
  patcher.installFolder = folders.data / "packages";
  patcher.downloadFolder = folders.cache / "packages";
  engine_.Service<Patcher>().Configure(std::move(patcher));
}

Application::Uninstall::~Uninstall() {
  SetAnalyticsServices(nullptr);
  SetPrefs(nullptr);
}

void Application::Start() {
  if (firstScene_.empty()) throw SceneError("no first scene: the settings name none");
  engine_.LoadSceneNow(firstScene_);
}

}  // namespace tales::app
