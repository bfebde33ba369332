/*
 * Opens a book's scene by name: at once when the build or a bundle in memory holds it, otherwise
 * after downloading its bundle. The address travels in androidBandleURL, which must be set before
 * LoadScene rewrites it and copies it to bandleURL for the download. The routine then opens the
 * scene or shows a message with the retry button. Address and scene name stay in the members, so
 * LoadAgain and Load need no arguments.
 */
#include "content/load_scene_script.h"

#include "base/log.h"
#include "content/addressables_manager.h"
#include "content/bundle_download.h"
#include "delivery/bundles.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace tales {
namespace {

constexpr std::uint32_t kBundleVersion = 20;
constexpr const char* kOldFolder = "2021";
constexpr const char* kMainMenu = "MainMenuScene";

}  // namespace

void LoadSceneScript::Describe(TypeBuilder<LoadSceneScript>& type) {
  type.Help("Opens a book packed in a bundle at its own address, with a loading screen.")
      .Field("androidBandleURL", &LoadSceneScript::androidBandleURL)
      .Field("currentFolder", &LoadSceneScript::currentFolder)
      .Field("currentSceneName", &LoadSceneScript::currentSceneName)
      .Field("version", &LoadSceneScript::version)
      .Field("loadScreen", &LoadSceneScript::loadScreen)
      .Field("tryAgain", &LoadSceneScript::tryAgain)
      .Field("progress", &LoadSceneScript::progress)
      .Method("LoadScene", &LoadSceneScript::LoadScene)
      .Method("LoadAgain", &LoadSceneScript::LoadAgain)
      .Method("GoToIntroScreen", &LoadSceneScript::GoToIntroScreen)
      .Opens([](const LoadSceneScript&, const std::string&) { return std::string(kMainMenu); })
      .Method("Load", &LoadSceneScript::Load);
}

// The base's entries are taken over whole. Load is registered there through a pointer to a virtual
// method, so a call on this type still reaches its own override.
void LoadSceneScriptOld::Describe(TypeBuilder<LoadSceneScriptOld>& type) {
  type.Help("The older bundle loader; like LoadSceneScript but loads in its own way.")
      .Base<LoadSceneScript>();
}

void LoadSceneScript::LoadFullScene(const std::string& sceneName, const std::string& bundleUrl) {
  // LoadScene takes only the scene name and reads the address from this member, so the order
  // matters.
  androidBandleURL = bundleUrl;
  LoadScene(sceneName);
}

void LoadSceneScript::LoadScene(std::string sceneName) {
  bool old = androidBandleURL.find(kOldFolder) != std::string::npos;
  Log(old ? "True" : "False");
  // Overrides the version from the component's data, so the download started below asks the cache
  // for this fixed one.
  version = kBundleVersion;
  // The search resumes behind the inserted text, so the loop ends even if the new folder name
  // contained the old one. For example "x/2021/y" matches at 2, becomes "x/2022-1/y", and the
  // search goes on from 8.
  for (auto at = androidBandleURL.find(kOldFolder); at != std::string::npos;
       at = androidBandleURL.find(kOldFolder, at + currentFolder.size()))
    androidBandleURL.replace(at, std::string_view(kOldFolder).size(), currentFolder);
  Log(androidBandleURL);
  SetActive(tryAgain, false);
  bandleURL = androidBandleURL;
  Log("Android");
  currentSceneName = sceneName;
  // What the build holds, or a bundle in memory; a name only other delivered content made known
  // is not this loader's to open.
  if (engine().IsBuildScene(sceneName) ||
      engine().Service<AssetBundleCache>().HoldsSceneInMemory(sceneName)) {
    engine().LoadScene(sceneName);
    return;
  }
  SetActive(loadScreen, true);
  StartRoutine(DownloadRoutine(sceneName));
}

Routine LoadSceneScript::DownloadRoutine(std::string sceneName) {
  std::shared_ptr<BundleWebRequest> request;
  co_await DownloadBundle(engine().Service<AssetBundleCache>(), bandleURL, version, progress,
                          request);
  // DownloadBundle returns only once the request is done, so its error flags and bundle can be
  // read here.
  if (request->isHttpError() || request->isNetworkError()) {
    SetText(progress, "Нет подключения");
    SetActive(tryAgain, true);
    co_await NextFrame();
    request->Dispose();
    co_return;
  }
  auto bundle = request->bundle();
  if (bundle) Log("Бандл загружен");
  // The bundle is not unloaded here, unlike in LoadScript, because the scene being opened comes
  // from it.
  if (bundle && bundle->isStreamedSceneAssetBundle()) {
    engine().LoadScene(sceneName);
    isLoaded = true;
  } else {
    // A bundle without scenes, or none at all: the archive could not be used.
    SetText(progress, "Ошибка загрузки");
    SetActive(tryAgain, true);
    co_await NextFrame();
  }
  request->Dispose();
}

// Goes straight to the download: LoadScene has already rewritten the address and found that the
// scene is not at hand.
void LoadSceneScript::LoadAgain() {
  SetActive(tryAgain, false);
  bandleURL = androidBandleURL;
  Log("Android");
  SetActive(loadScreen, true);
  StartRoutine(DownloadRoutine(currentSceneName));
}

void LoadSceneScript::GoToIntroScreen() {
  engine().LoadScene(kMainMenu);
}

void LoadSceneScript::Load() {
  Log("Load from Addressable");
  // The instance is null until a manager has started and after the registered one is destroyed.
  if (AddressablesManager* manager = AddressablesManager::instance(engine()))
    manager->LoadSceneByName(currentSceneName);
  else
    Log("No AddressablesManager is running");
}

// Takes the bundle path again with the stored name and address, including the check for a scene
// already at hand.
void LoadSceneScriptOld::Load() {
  LoadScene(currentSceneName);
}

// The address and scene name are not checked, as they can arrive later with a request.
void LoadSceneScript::Validate(std::vector<std::string>& problems) const {
  if (loadScreen.empty()) problems.push_back("loadScreen is not set");
  if (tryAgain.empty()) problems.push_back("tryAgain is not set");
  if (progress.object().empty()) problems.push_back("progress is not set");
}

}  // namespace tales
