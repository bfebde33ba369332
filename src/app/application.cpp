#include "app/application.h"

#include <stdexcept>

#include "app/all_types.h"
#include "app/build_scenes.h"
#include "platform/folders.h"
#include "platform/pointer.h"
#include "platform/scene_loader.h"
#include "platform/settings.h"
#include "platform/system.h"

namespace tales::app {

std::filesystem::path DefaultContentDir() {
  return TALES_CONTENT_DIR;
}

Application::Application(const StartOptions& options) {
  SetAppFolders(ResolveFolders(options.dataDir));
  auto loaded = LoadSettings(options.contentDir / "settings.json", UserSettingsFile(AppFolders()));
  if (!loaded.settings) throw std::runtime_error(loaded.error);
  SetAppSettings(*loaded.settings);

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
  firstScene_ = options.scene.value_or(AppSettings().FirstScene());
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
