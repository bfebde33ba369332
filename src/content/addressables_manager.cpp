/*
 * Turns a content key into an open scene through a chain of callbacks: the size answer starts the
 * download routine, the end of the download starts the scene load, and the end of that load hides
 * the window. Meanwhile the routine writes targetProgress and OnUpdate moves the bar after it.
 * currentLoadingScene decides whether a finished download may still open its scene, so it must be
 * set before the chain starts. A failed download or scene load ends in ShowFailure, from which
 * TryAgain restarts the chain.
 */
#include "content/addressables_manager.h"

#include <memory>

#include "base/log.h"
#include "content/percent.h"
#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/while_alive.h"
#include "localisation/captions.h"
#include "services/prefs.h"
#include "ui/screen_log.h"

namespace tales {

AddressablesManager* AddressablesManager::instance(const Engine& engine) {
  return shared(engine).instance;
}

// The slot is kept by the engine's ClassWide service instead of a C++ static, so each engine has
// its own registered manager.
AddressablesManager::Shared& AddressablesManager::shared(const Engine& engine) {
  return engine.Service<ClassWide>().Of<Shared>();
}

void AddressablesManager::Describe(TypeBuilder<AddressablesManager>& type) {
  type.Help("Opens a book by its content key, downloading it first with a loading window.")
      .Field("window", &AddressablesManager::window)
      .Field("progressText", &AddressablesManager::progressText)
      .Field("slider", &AddressablesManager::slider)
      .Field("tryAgain", &AddressablesManager::tryAgain)
      .Field("closeBtn", &AddressablesManager::closeBtn)
      .Field("loadingText", &AddressablesManager::loadingText)
      .Field("tryAgainText", &AddressablesManager::tryAgainText)
      .Field("noRoomText", &AddressablesManager::noRoomText)
      .Tooltip("Optional: the line for the parent when a book does not fit on the device.")
      .Field("fillSpeed", &AddressablesManager::fillSpeed)
      .Method("LoadSceneByName", &AddressablesManager::LoadSceneByName)
      .Method("TryAgain", &AddressablesManager::TryAgain)
      .Method("CloseWindow", &AddressablesManager::CloseWindow)
      .Method("UnloadScene", &AddressablesManager::UnloadScene);
}

void AddressablesManager::OnStart() {
  // A reference to the shared pointer, so the assignment below registers the manager rather than
  // changing a local copy.
  AddressablesManager*& registered = shared(engine()).instance;
  if (registered == nullptr)
    registered = this;
  else if (registered != this)
    engine().Destroy(gameObject());
  engine().DontDestroyOnLoad(gameObject());

  const Language language = ReadStoredLanguage(engine().Service<PreferenceStore>()).language;
  ShowCaptions(language, {{loadingText, texts::kLoading},
                          {tryAgainText, texts::kTryAgain},
                          {noRoomText, texts::kNoRoom}});
  // Kept for later because ShowFailure writes it into the text that otherwise carries the
  // percentage.
  noConnectionText = texts::kNoConnection.In(language);
}

void AddressablesManager::OnDestroy() {
  // A duplicate manager is destroyed as well, and must not clear the slot held by the registered
  // one.
  if (AddressablesManager*& registered = shared(engine()).instance; registered == this)
    registered = nullptr;
}

void AddressablesManager::LoadSceneByName(std::string key) {
  // The two keys start equal but part later: CloseWindow empties currentLoadingScene, while
  // _sceneName stays for TryAgain.
  _sceneName = key;
  currentLoadingScene = key;
  SetActive(tryAgain, false);
  auto size = engine().Service<Addressables>().GetDownloadSize(key);
  // The callback is handed to the operation itself, so a strong pointer in its capture could keep
  // that operation alive through itself.
  std::weak_ptr<ContentResult<std::int64_t>> answer = size;
  size->Completed(WhileAlive(*this, [answer, key](AddressablesManager& self) {
    if (auto op = answer.lock()) self.SizeAnswered(*op, key);
  }));
}

void AddressablesManager::SizeAnswered(const ContentResult<std::int64_t>& size,
                                       const std::string& key) {
  // A size that cannot be told shows the window all the same, so the failure of the download
  // that follows is seen rather than hidden.
  const bool told = size.status() != OperationStatus::Failed;
  Log(told ? "Addressable Size: " + std::to_string(size.result())
           : "Addressable Size: unknown (" + size.error() + ")");
  // With a known size of 0 the window is not opened and the chain simply goes on; any other size,
  // or an unknown one, shows it.
  if (!told || size.result() != 0) {
    SetActive(window, true);
    isLoadScreenShow = true;
    // OnUpdate only raises the bar, so one left at 0.8 by an earlier request has to be set back
    // here.
    if (Slider* bar = slider.get()) bar->SetValue(0);
    ShowLoading();
  }
  StartRoutine(DownloadRoutine(key));
}

// The key is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first wait.
Routine AddressablesManager::DownloadRoutine(std::string key) {
  DownloadHandle download = engine().Service<Addressables>().DownloadDependencies(key);
  std::weak_ptr<ContentOperation> ended = download;
  download->Completed(WhileAlive(*this, [ended, key](AddressablesManager& self) {
    if (auto op = ended.lock()) self.DownloadEnded(*op, key);
  }));
  WriteBothLogs("Starting scene download");
  while (true) {
    // The loop looks only at isDone, not at the outcome; success or failure is judged in
    // DownloadEnded.
    if (download->isDone()) {
      targetProgress = 1;
      Log("Download Complete");
      co_return;
    }
    targetProgress = download->GetDownloadStatus().Percent();
    co_await NextFrame();
  }
}

void AddressablesManager::DownloadEnded(const ContentOperation& download, const std::string& key) {
  Log(key);
  if (download.status() == OperationStatus::Failed) {
    ShowFailure(download.noRoom());
    return;
  }
  // A newer request, or a closed window, leaves the finished download in the cache unopened.
  if (currentLoadingScene != key) return;
  // Single mode replaces the open scenes. The manager lives through it because OnStart marked its
  // object as persistent, and the callback below depends on that.
  SceneHandle load = engine().Service<Addressables>().LoadScene(key, LoadSceneMode::Single, 100);
  std::weak_ptr<ContentResult<SceneInfo>> ended = load;
  load->Completed(WhileAlive(*this, [ended](AddressablesManager& self) {
    if (auto op = ended.lock()) self.SceneLoadEnded(*op);
  }));
  Log("Scene Load");
}

void AddressablesManager::SceneLoadEnded(const ContentResult<SceneInfo>& load) {
  if (load.status() == OperationStatus::Failed) {
    ShowFailure(load.noRoom());
    return;
  }
  WriteBothLogs(load.result().name + " successfully loaded.");
  // The window goes only after the scene has loaded, so it covers the loading time too.
  SetActive(window, false);
  isLoadScreenShow = false;
  handle = load.result();
}

void AddressablesManager::ShowFailure(bool noRoom) {
  SetActive(tryAgain, true);
  SetActive(closeBtn, true);
  targetProgress = 0;
  // Without this flag OnUpdate would overwrite the message with a percentage on the next frame, as
  // both use progressText.
  isFailureShown = true;
  SetActive(loadingText.object(), false);
  SetActive(slider.object(), false);
  SetText(progressText, noConnectionText);
  SetActive(noRoomText.object(), noRoom);
}

// Undoes the failure view except for the two buttons; LoadSceneByName has already hidden the retry
// button.
void AddressablesManager::ShowLoading() {
  isFailureShown = false;
  SetActive(loadingText.object(), true);
  SetActive(slider.object(), true);
  SetActive(noRoomText.object(), false);
}

void AddressablesManager::OnUpdate() {
  Slider* bar = slider.get();
  if (!isLoadScreenShow || bar == nullptr) return;
  // The bar glides instead of jumping: at fillSpeed 0.5 and a frame of 0.02 s the step is 0.01, so
  // going from 0 to 1 takes about 2 s even if the download is instant. The last step may aim
  // slightly past the target, after which the bar rests.
  if (bar->value() < targetProgress) {
    float step = fillSpeed * static_cast<float>(engine().time().deltaTime);
    bar->SetValue(bar->value() + step);
  }
  if (!isFailureShown) SetText(progressText, OneDecimalPercent(bar->value()));
}

void AddressablesManager::TryAgain() {
  LoadSceneByName(_sceneName);
}

// An empty key matches no real request, so DownloadEnded returns before opening the scene. The
// download itself is not cancelled.
void AddressablesManager::CloseWindow() {
  SetActive(window, false);
  isLoadScreenShow = false;
  currentLoadingScene = "";
}

Routine AddressablesManager::UnloadScene() {
  WriteBothLogs("Wait for unload");
  co_await WaitSeconds(10);
  WriteBothLogs("Start unload");
  // The handle is read after the wait, so a scene opened during those seconds is the one unloaded.
  UnloadHandle unload = engine().Service<Addressables>().UnloadScene(handle);
  std::weak_ptr<ContentOperation> ended = unload;
  unload->Completed(WhileAlive(*this, [ended](AddressablesManager& self) {
    auto op = ended.lock();
    if (!op || op->status() != OperationStatus::Succeeded) return;
    SetActive(self.window, true);
    self.WriteBothLogs("Successfully unload");
  }));
  co_await WaitSeconds(10);
  WriteBothLogs("Start new download");
}

void AddressablesManager::WriteBothLogs(const std::string& line) {
  Log(line);
  engine().Service<ScreenLog>().Write(line);
}

void AddressablesManager::Validate(std::vector<std::string>& problems) const {
  auto need = [&](bool present, const char* field) {
    if (!present) problems.push_back(std::string(field) + " is not set");
  };
  need(!window.empty(), "window");
  need(!progressText.object().empty(), "progressText");
  need(!slider.object().empty(), "slider");
  need(!tryAgain.empty(), "tryAgain");
  need(!closeBtn.empty(), "closeBtn");
  need(!loadingText.object().empty(), "loadingText");
  need(!tryAgainText.object().empty(), "tryAgainText");
  // The window must survive scene loads with the manager.
  if (GameObject* shown = window.get()) {
    // Climbs through the parents until it meets the manager's object; running past the root leaves
    // null, which means the window belongs elsewhere.
    const GameObject* up = shown;
    while (up != nullptr && up != &gameObject())
      up = up->parent();
    if (up == nullptr) problems.push_back("window is not a part of the manager's object");
  }
}

// Searches by name rather than through the registered instance, so it does not depend on the
// manager's OnStart having run.
ObjectRef FindAddressablesManager(const Engine& engine) {
  GameObject* manager = engine.Find("AddressablesManager");
  return manager ? manager->ref() : ObjectRef{};
}

}  // namespace tales
