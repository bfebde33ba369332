#pragma once
// The engine: the object table, the open scenes, time, the frame loop and the services its
// components reach. It is headless; a front end draws its state and feeds it input. Engines
// are independent of each other: handles, routines and services belong to one.

#include <cassert>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/main_thread_queue.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/game_time.h"
#include "engine/input.h"
#include "engine/real_clock.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/sorting_layers.h"
#include "engine/type_registry.h"

namespace tales {

class DrawList;
class SceneDocument;

struct ScreenInfo {
  int width = 1280;
  int height = 720;
};

// Sleep timeout values of the screen.
inline constexpr int kSleepTimeoutNever = -1;
inline constexpr int kSleepTimeoutSystem = -2;

class Engine {
 public:
  // Registers the build's `scenes`, then makes the parts of `services` that are made with the
  // engine, in their order (so installed content may add its scenes over the build's).
  explicit Engine(Services services = {}, std::vector<SceneEntry> scenes = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One frame of `realSeconds` (scaled by the time scale for game time). Real time since
  // start-up is the RealClock of the services when there is one, else the stepped frames' sum.
  void Step(double realSeconds);
  // Real seconds until the first wait in scaled seconds or delayed call comes due, 0 while a
  // start or scene load is pending, infinity when nothing is timed. Frame, condition and
  // every-frame work is not counted: a front end that idles looks at it now and then.
  double SecondsUntilDue() const;
  GameTime& time() { return time_; }
  const GameTime& time() const { return time_; }
  PointerInput& input() { return input_; }

  // Objects.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // A deep copy of `original` whose references into it point into the copy.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Deferred to the end of the frame; handles to the object and its children then turn empty.
  void Destroy(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);
  GameObject* Resolve(ObjectRef ref) const;
  // Active objects only, across the open scenes. A name with slashes is a path from a root.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    VisitActive([&](GameObject& o) {
      if (found == nullptr) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  // Calls `visit` on every active object in scene order until it returns false.
  void VisitActive(const std::function<bool(GameObject&)>& visit) const;
  std::size_t ObjectCount() const { return liveObjects_; }

  // Scenes. Loads replace the open scenes at the end of the frame; the scene-loaded listeners
  // hear of each after its objects exist and before their first frame.
  // A later registration under a name replaces the earlier one, and its origin with it.
  void RegisterScene(SceneEntry entry, SceneOrigin origin = SceneOrigin::Build);
  const SceneEntry* FindSceneEntry(std::string_view name) const;
  // A scene of the build by that name, not one that delivered content registered.
  bool IsBuildScene(std::string_view name) const;
  const std::map<std::string, SceneEntry, std::less<>>& sceneEntries() const {
    return sceneEntries_;
  }
  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Of the loads not begun yet, those of higher priority begin first.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                     LoadSceneMode mode = LoadSceneMode::Single,
                                                     int priority = 0);
  // Loads at once (start-up, tools); throws SceneError and keeps the open scenes on failure.
  SceneInfo LoadSceneNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Destroys the objects of an open scene at once and closes it; false when it is not open (the
  // persistent scene never is). Not for a scene whose components are running this moment.
  bool UnloadSceneNow(SceneId scene);
  std::vector<SceneInfo> OpenScenes() const;
  const SceneInfo& ActiveScene() const { return activeScene_; }
  std::vector<GameObject*> RootObjects(SceneId scene) const;
  using SceneLoadedListener = std::function<void(const SceneInfo&, LoadSceneMode)>;
  std::uint64_t AddSceneLoadedListener(SceneLoadedListener listener);
  void RemoveSceneLoadedListener(std::uint64_t id);

  // Device state the components set or read.
  ScreenInfo screen;
  // The drawing order by layer, back to front; the application sets the settings' own.
  std::vector<std::string> sortingLayers = kDefaultSortingLayers;
  int sleepTimeout = kSleepTimeoutSystem;
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Runs after the fixed-step hooks of each physics step (the 2D contacts use it).
  void SetPhysicsStep(std::function<void()> step) { physicsStep_ = std::move(step); }
  // Runs each frame right after the input is read (pointer notifications use it).
  void SetPointerStep(std::function<void()> step) { pointerStep_ = std::move(step); }
  // Adds what lies over the whole screen to each frame drawn, after the scenes' own commands (the
  // on-screen log uses it).
  void SetScreenOverlay(std::function<void(DrawList&)> overlay) {
    screenOverlay_ = std::move(overlay);
  }
  void AddScreenOverlay(DrawList& list) const {
    if (screenOverlay_) screenOverlay_(list);
  }

  // A service of the set the engine was built with; asking for one it lacks is a bug.
  template <class T>
  T& Service() const {
    T* service = FindService<T>();
    assert(service != nullptr && "the engine has no service of this type");
    return *service;
  }
  // The service, or nullptr for an engine set up without one (the tools' checking engines).
  template <class T>
  T* FindService() const {
    for (const auto& [key, service] : services_)
      if (key == detail::ServiceKey<T>()) return static_cast<T*>(service.get());
    return nullptr;
  }
  // Drained at the start of every frame, before input: work handed over from worker threads.
  MainThreadQueue& mainThread() { return mainThread_; }

 private:
  friend class Component;
  friend class GameObject;
  friend class SceneBuilder;
  friend void detail::SuspendRoutine(Engine*, std::coroutine_handle<>, WaitKind, double,
                                     std::function<bool()>);

  struct Slot {
    std::unique_ptr<GameObject> object;
    std::uint32_t generation = 1;
  };
  struct RoutineEntry;
  struct Invocation {
    ObjectRef object;
    Component* component;
    std::string method;
    double due;
    std::uint64_t order;
  };
  struct OpenScene {
    SceneInfo info;
    std::vector<GameObject*> roots;
  };

  // Object table.
  GameObject& NewObject(std::string name, SceneId scene);
  // Room for `more` objects, or components waiting to start, made at once: a large scene fills
  // its tables without the spare room growth one by one leaves.
  void ReserveObjects(std::size_t more);
  void ReserveStarts(std::size_t more);
  void Release(GameObject& object);
  void DestroyNow(GameObject& object);
  // The roots of a scene that closes, last first, so each leaves the end of its list.
  void DestroyRoots(std::vector<GameObject*> roots);
  void AddRoot(GameObject& object);
  void RemoveRoot(GameObject& object);
  std::vector<GameObject*>& RootsOf(SceneId scene);

  // Lifecycle of components.
  void ActivateTree(GameObject& object);
  void DeactivateTree(GameObject& object);
  void Awaken(Component& component);
  void Enable(Component& component);
  void Disable(Component& component);
  void OnComponentAttached(Component& component);

  // Routines and delayed calls.
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Component& owner);
  void Resume(RoutineEntry& entry);
  void RunRoutines(bool endOfFrame);
  void SweepRoutines();
  void Invoke(Component& component, std::string_view method, double seconds);
  void CancelInvoke(const Component& component);
  void RunInvocations();

  // Frame phases.
  void RunStarts();
  void RunFixedSteps();
  void RunUpdates();
  void DestroyPending();
  void RunSceneLoads();

  // Scene loading.
  SceneInfo Commit(SceneDocument& document, LoadSceneMode mode);
  SceneId NewSceneId() { return nextSceneId_++; }

  GameTime time_;
  PointerInput input_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t liveObjects_ = 0;
  std::vector<OpenScene> scenes_;  // the persistent scene first
  SceneInfo activeScene_;
  SceneId nextSceneId_ = 2;
  std::map<std::string, SceneEntry, std::less<>> sceneEntries_;
  std::set<std::string, std::less<>> contentScenes_;  // of sceneEntries_, the delivered ones

  std::vector<Component*> pendingStart_;
  std::vector<Component*> updaters_;
  std::vector<Component*> fixedUpdaters_;
  bool updatersHaveGaps_ = false;
  std::vector<ObjectRef> pendingDestroy_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineEntry* runningRoutine_ = nullptr;
  RoutineId nextRoutineId_ = 1;
  std::uint64_t phase_ = 0;
  std::vector<Invocation> invocations_;
  std::uint64_t nextInvocation_ = 0;

  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
  };
  std::vector<PendingLoad> pendingLoads_;
  std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
  std::map<SceneLoadOperation*, std::unique_ptr<SceneDocument>> stagedDocuments_;
  std::vector<std::pair<std::uint64_t, SceneLoadedListener>> sceneLoadedListeners_;
  std::uint64_t nextListenerId_ = 1;

  std::function<void()> physicsStep_;
  std::function<void()> pointerStep_;
  std::function<void(DrawList&)> screenOverlay_;
  MainThreadQueue mainThread_;  // outlives the services, whose work posts to it until it ends
  std::vector<std::pair<const void*, std::shared_ptr<void>>> services_;
  const RealClock* realClock_ = nullptr;  // of the services; none: the stepped frames count
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
};

// Kept for the persistent objects that survive scene loads.
inline constexpr SceneId kPersistentScene = 1;

}  // namespace tales
