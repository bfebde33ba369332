/*
 * Keeps one manager per engine and turns scene loads into analytics events. Each manager listens
 * from OnCreate, but only in OnStart does the first one register itself and a later one destroy
 * its object. OnSceneLoaded closes the time of the previous scene before it records and reports
 * the new one.
 */
#include "shell/super_game_manager.h"

#include "base/log.h"
#include "engine/class_wide.h"
#include "engine/engine.h"
#include "services/analytics.h"
#include "services/system.h"
#include "shell/global_statistic.h"

namespace tales {

SuperGameManager* SuperGameManager::instance(const Engine& engine) {
  return shared(engine).instance;
}

SuperGameManager::Shared& SuperGameManager::shared(const Engine& engine) {
  return engine.Service<ClassWide>().Of<Shared>();
}

void SuperGameManager::Describe(TypeBuilder<SuperGameManager>& type) {
  type.Help("The game manager that lives across scenes and reports which scenes open.")
      .Field("currentUserInfo", &SuperGameManager::currentUserInfo)
      .Field("openedBooks", &SuperGameManager::openedBooks);
}

void SuperGameManager::OnCreate() {
  // Listening from creation on, so the load of the scene that holds the manager is reported too.
  listener_ = engine().AddSceneLoadedListener(
      [this](const SceneInfo& scene, LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void SuperGameManager::OnStart() {
  openedBooks = {};
  // A reference to the shared slot, so the assignment below registers the manager for the whole
  // engine.
  SuperGameManager*& registered = shared(engine()).instance;
  if (registered == nullptr) {
    registered = this;
  } else if (registered != this) {
    engine().Destroy(gameObject());
    return;
  }
  engine().DontDestroyOnLoad(gameObject());
}

void SuperGameManager::OnDestroy() {
  // The listener captures this, so it has to go before the object does.
  if (listener_) engine().RemoveSceneLoadedListener(*listener_);
  listener_.reset();
  // A duplicate being destroyed must not clear the slot, which still holds the first manager.
  if (SuperGameManager*& registered = shared(engine()).instance; registered == this)
    registered = nullptr;
}

void SuperGameManager::OnSceneLoaded(const SceneInfo& scene, LoadSceneMode /*mode*/) {
  // A duplicate that came with a reload of its scene hears that load before it destroys
  // itself; the registered manager reports it already.
  if (const SuperGameManager* first = instance(engine()); first != nullptr && first != this) return;

  const std::int64_t now = engine().Service<UnixClock>().secondsSinceEpoch();
  // The first load has no previous scene, and a reload of the same scene reports no duration. A
  // scene opened at 1000 and followed by another at 1060 is reported with 60 seconds.
  if (currentSceneName && *currentSceneName != scene.name) {
    Log("Предыдущая сцена начало: " + std::to_string(currentSceneTime));
    Log("Предыдущая сцена конец: " + std::to_string(now));
    GlobalStatistic::OpenSceneTime(engine().Service<Analytics>(), *currentSceneName,
                                   static_cast<float>(now - currentSceneTime));
  }
  currentSceneName = scene.name;
  currentSceneTime = now;
  Log("Текущая сцена: " + scene.name);
  Log("Текущия путь: " + scene.path);
  Log("Текущая сцена старт: " + std::to_string(now));
  GlobalStatistic::OpenScene(engine().Service<Analytics>(), ContentTypeOfScenePath(scene.path),
                             scene.name);
}

std::string SuperGameManager::DumpState() const {
  if (!currentSceneName) return {};
  return "scene \"" + *currentSceneName + "\" since " + std::to_string(currentSceneTime);
}

std::string ContentTypeOfScenePath(const std::string& path) {
  // Case-sensitive search anywhere in the path, where the first match in list order wins: a path
  // with both "Tales" and "Games" in it counts as "Games".
  for (const char* type : {"Games", "Tales", "MainMenu"})
    if (path.find(type) != std::string::npos) return type;
  return "Other";
}

}  // namespace tales
