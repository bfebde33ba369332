/*
 * Runs a world of objects and components frame by frame and owns what is in it. Step drives the
 * frame: clocks, starts, fixed steps, updates, routines, delayed calls, then destruction and scene
 * loads. Objects live in numbered slots whose generation rises on release, so an old ObjectRef
 * resolves to null. Activation feeds components into the start list and from there into the update
 * lists; deactivation leaves null gaps that RunUpdates closes. Scenes are built outside the world
 * and join it in Commit. Hooks may call back into the engine, so several work lists are copied or
 * swapped out before they are walked.
 */
#include "platform/engine.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/log.h"
#include "platform/scene_loader.h"

namespace tales {
namespace {

Engine* current = nullptr;

// Index in the high 32 bits: index 2 with generation 3 gives 0x200000003.
std::uint64_t Key(ObjectRef ref) {
  return (std::uint64_t{ref.index()} << 32) | ref.generation();
}

// The result says whether to go on: a skipped inactive branch returns true so that its siblings
// are still visited, while false from `visit` ends the whole walk.
template <class Visit>
bool VisitTree(GameObject& object, bool activeOnly, Visit& visit) {
  if (activeOnly && (!object.activeSelf() || object.destroyed())) return true;
  if (!visit(object)) return false;
  for (GameObject* child : object.children())
    if (!VisitTree(*child, activeOnly, visit)) return false;
  return true;
}

}  // namespace

struct Engine::RoutineEntry {
  RoutineId id;
  Component* owner;
  Routine root;
  std::coroutine_handle<> resumeAt;
  WaitKind kind = WaitKind::NextFrame;
  double wakeTime = 0;
  std::function<bool()> condition;
  std::uint64_t queuedInPhase = 0;
  // Only a mark; SweepRoutines frees the entry later, as a routine may stop itself while it runs.
  bool stopped = false;
};

GameObject* ObjectRef::get() const {
  return index_ == 0 || current == nullptr ? nullptr : current->Resolve(*this);
}

// Logs and returns instead of rethrowing, so the coroutine runs to its final suspend point and the
// error does not pass through Resume into the frame.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log(std::string("Routine stopped by an error: ") + e.what());
  } catch (...) {
    Log("Routine stopped by an error");
  }
}

namespace detail {
// Records on the running entry where to resume and what to wait for. Nothing is scheduled here;
// RunRoutines checks the entries in its passes.
void SuspendCurrentRoutine(std::coroutine_handle<> at, WaitKind kind, double seconds,
                           std::function<bool()> condition) {
  Engine& engine = Engine::Current();
  Engine::RoutineEntry* entry = engine.runningRoutine_;
  if (entry == nullptr) throw std::logic_error("a routine waited outside StartRoutine");
  entry->resumeAt = at;
  entry->kind = kind;
  // In scaled time: a wait of 2 s begun at time 5 ends at 7, and makes no progress while timeScale
  // is 0.
  entry->wakeTime = engine.time_.time + seconds;
  entry->condition = std::move(condition);
  entry->queuedInPhase = engine.phase_;
}
}  // namespace detail

Engine::Engine() {
  if (current != nullptr) throw std::logic_error("an engine is already running");
  current = this;
  slots_.emplace_back();  // index 0 is the empty handle
  // The persistent scene stays at index 0; loops over loaded scenes start at 1 and rely on that.
  scenes_.push_back({{kPersistentScene, "DontDestroyOnLoad", ""}, {}});
}

// `current` and the services outlast the scenes, so OnDisable and OnDestroy hooks can still reach
// them. Routines go first, as their frames may refer to objects freed below.
Engine::~Engine() {
  routines_.clear();
  for (auto& [operation, document] : stagedDocuments_)
    SceneBuilder(*this).Discard(*document);
  stagedDocuments_.clear();
  while (!scenes_.empty()) {
    // A copy, because DestroyNow takes each root out of the scene's own list.
    auto roots = scenes_.back().roots;
    for (GameObject* root : roots)
      DestroyNow(*root);
    scenes_.pop_back();
  }
  physicsStep_ = nullptr;
  pointerStep_ = nullptr;
  services_.clear();
  current = nullptr;
}

Engine& Engine::Current() {
  if (current == nullptr) throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::HasCurrent() {
  return current != nullptr;
}

// ---------------------------------------------------------------------------------------------
// The frame, in order.

void Engine::Step(double realSeconds) {
  time_.unscaledDeltaTime = realSeconds;
  time_.deltaTime = realSeconds * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realtimeSinceStartup += realSeconds;
  ++time_.frameCount;

  // Copied so that a handler may add or remove handlers; the change counts from the next frame.
  auto handlers = frameStartHandlers_;
  for (auto& [id, handler] : handlers)
    handler();
  input_.BeginFrame();
  if (pointerStep_) pointerStep_();
  RunStarts();
  RunFixedSteps();
  RunUpdates();
  // The first pass wakes all waits but the end-of-frame ones, which get the second pass after the
  // delayed calls.
  RunRoutines(false);
  RunInvocations();
  RunRoutines(true);
  DestroyPending();
  RunSceneLoads();
}

void Engine::RunStarts() {
  // Components that come alive during this phase start on the next frame.
  std::vector<Component*> starting;
  starting.swap(pendingStart_);
  for (Component* c : starting) {
    // Null entries were released before their start. A component switched off meanwhile is
    // dropped, and Enable lists it again because started_ is still false. One listed twice is
    // skipped the second time by started_.
    if (c == nullptr || !c->live_ || c->started_) continue;
    c->started_ = true;
    c->OnStart();
    if (!c->live_) continue;
    if (c->type().updates) {
      c->updateSlot_ = static_cast<std::uint32_t>(updaters_.size());
      updaters_.push_back(c);
    }
    if (c->type().fixedUpdates) {
      c->fixedSlot_ = static_cast<std::uint32_t>(fixedUpdaters_.size());
      fixedUpdaters_.push_back(c);
    }
  }
}

void Engine::RunFixedSteps() {
  constexpr int kMostStepsPerFrame = 10;
  // Scaled time is saved up and spent in fixed portions. With a step of 0.02 s, two frames of 0.03
  // s run one step and then two, as the 0.01 s left over carries on.
  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  // The small slack keeps 0.02 s frames from losing a step to rounding.
  while (fixedAccumulator_ + 1e-9 >= GameTime::fixedDeltaTime && steps < kMostStepsPerFrame) {
    fixedAccumulator_ -= GameTime::fixedDeltaTime;
    time_.fixedTime += GameTime::fixedDeltaTime;
    ++steps;
    // Components added during a step wait for the next one; those switched off leave a null, so
    // positions hold.
    std::size_t count = fixedUpdaters_.size();
    for (std::size_t i = 0; i < count; ++i)
      if (Component* c = fixedUpdaters_[i]) c->OnFixedUpdate();
    if (physicsStep_) physicsStep_();
  }
  // Drops the backlog after a long frame, or slow frames would owe ever more steps. With a step of
  // 0.02 s, a frame of 0.5 s runs 10 steps and the other 0.3 s is lost.
  if (steps == kMostStepsPerFrame) fixedAccumulator_ = 0;
}

void Engine::RunUpdates() {
  // Large scenes outgrow the caches: fetch the components, then their objects, ahead of the
  // calls, so the walk costs the same per object at any size.
  constexpr std::size_t kComponentsAhead = 16;
  constexpr std::size_t kObjectsAhead = 8;
  // Taken before the loop, so a component added by an OnUpdate gets its first update next frame.
  std::size_t count = updaters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kComponentsAhead < count) __builtin_prefetch(updaters_[i + kComponentsAhead]);
    // This component was itself fetched 8 places earlier, so reading its gameObject_ should seldom
    // wait on memory.
    if (i + kObjectsAhead < count)
      if (const Component* ahead = updaters_[i + kObjectsAhead])
        __builtin_prefetch(ahead->gameObject_);
    if (Component* c = updaters_[i]) c->OnUpdate();
  }
  if (!updatersHaveGaps_) return;
  // Slides the components down over the nulls in order and corrects the slots by which Disable and
  // Release find them: [null, A, null, B] becomes [A, B] with slots 0 and 1. This must wait until
  // the loop is over, since moving entries during it would skip calls.
  auto compact = [](std::vector<Component*>& list, std::uint32_t Component::*slot) {
    std::size_t kept = 0;
    for (Component* c : list) {
      if (c == nullptr) continue;
      c->*slot = static_cast<std::uint32_t>(kept);
      list[kept++] = c;
    }
    list.resize(kept);
  };
  compact(updaters_, &Component::updateSlot_);
  compact(fixedUpdaters_, &Component::fixedSlot_);
  updatersHaveGaps_ = false;
}

void Engine::DestroyPending() {
  // Hooks run by DestroyNow may destroy more objects, so this repeats until a round leaves nothing
  // queued.
  while (!pendingDestroy_.empty()) {
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    // Refs and not pointers: a child and its parent may both be queued, and releasing the parent
    // frees the child too.
    for (ObjectRef ref : pending)
      if (GameObject* object = Resolve(ref)) DestroyNow(*object);  // gone already: skipped
  }
}

void Engine::RunSceneLoads() {
  // Copied because Commit runs hooks and listeners that may call LoadSceneAsync; such operations
  // are first looked at next frame.
  auto operations = asyncLoads_;
  for (auto& operation : operations) {
    if (operation->done_) continue;
    if (!operation->staged_) {
      const SceneEntry* entry = FindSceneEntry(operation->name_);
      try {
        if (entry == nullptr)
          throw SceneError("no scene named " + operation->name_ + " in the build");
        // The right side of an assignment is evaluated first, so a Build that throws leaves no
        // empty entry behind for the destructor to dereference.
        stagedDocuments_[operation.get()] = SceneBuilder(*this).Build(*entry);
        operation->staged_ = true;
        operation->progress_ = 0.9f;
      } catch (const SceneError& e) {
        operation->error_ = e.what();
        operation->done_ = true;
        Log(e.what());
      }
      // Activation comes a frame after staging at the earliest, which lets the caller see 0.9 and
      // hold allowSceneActivation back.
      continue;
    }
    if (!operation->allowSceneActivation) continue;
    auto document = std::move(stagedDocuments_[operation.get()]);
    stagedDocuments_.erase(operation.get());
    operation->scene_ = Commit(*document, operation->mode_);
    operation->progress_ = 1;
    operation->done_ = true;
  }
  std::erase_if(asyncLoads_, [](const auto& operation) { return operation->done_; });

  // Taken out first, so a LoadScene call from a hook of the new scene waits for the next frame.
  // One load that fails is logged and the rest go on.
  auto loads = std::move(pendingLoads_);
  pendingLoads_.clear();
  for (const PendingLoad& load : loads) {
    try {
      LoadSceneNow(load.name, load.mode);
    } catch (const SceneError& e) {
      Log(e.what());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Objects.

GameObject& Engine::NewObject(std::string name, SceneId scene) {
  // A reused slot keeps the generation that Release raised, so refs to its former object stay
  // dead. Objects sit behind a unique_ptr and do not move when slots_ grows.
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object = std::make_unique<GameObject>();
  slot.object->name = std::move(name);
  slot.object->ref_ = ObjectRef(index, slot.generation);
  slot.object->scene_ = scene;
  ++liveObjects_;
  return *slot.object;
}

// Frees a tree, children first, and calls no lifecycle hooks itself; DestroyNow calls them and
// unlinks the object beforehand.
void Engine::Release(GameObject& object) {
  for (GameObject* child : object.children_) {
    child->parent_ = nullptr;
    Release(*child);
  }
  for (const auto& c : object.components_) {
    Component* component = c.get();
    StopRoutines(*component);
    CancelInvoke(*component);
    if (!component->started_)
      std::replace(pendingStart_.begin(), pendingStart_.end(), component,
                   static_cast<Component*>(nullptr));
    // Nulled and not erased: erasing would shift the slots of the components behind it and upset a
    // loop under way.
    if (component->updateSlot_ != Component::kNoSlot) updaters_[component->updateSlot_] = nullptr;
    if (component->fixedSlot_ != Component::kNoSlot)
      fixedUpdaters_[component->fixedSlot_] = nullptr;
    component->updateSlot_ = component->fixedSlot_ = Component::kNoSlot;
    updatersHaveGaps_ = true;
  }
  Slot& slot = slots_[object.ref_.index()];
  // From here old refs resolve to null, even in the component destructors that run at the reset
  // below: a ref with generation 4 no longer matches a slot at 5.
  ++slot.generation;
  freeSlots_.push_back(object.ref_.index());
  --liveObjects_;
  slot.object.reset();
}

// An object marked by Destroy still resolves until it is released, as destroyed_ is not looked at
// here.
GameObject* Engine::Resolve(ObjectRef ref) const {
  if (ref.index() == 0 || ref.index() >= slots_.size()) return nullptr;
  const Slot& slot = slots_[ref.index()];
  return slot.generation == ref.generation() ? slot.object.get() : nullptr;
}

std::vector<GameObject*>& Engine::RootsOf(SceneId scene) {
  for (auto& open : scenes_)
    if (open.info.id == scene) return open.roots;
  throw std::logic_error("object of a scene that is not open");
}

void Engine::AddRoot(GameObject& object) {
  RootsOf(object.scene_).push_back(&object);
}

void Engine::RemoveRoot(GameObject& object) {
  for (auto& open : scenes_)
    std::erase(open.roots, &object);
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  // A parent decides the scene; without one it is the active scene, or the persistent scene while
  // none is active.
  SceneId scene = parent ? parent->scene_ : (activeScene_.id ? activeScene_.id : kPersistentScene);
  GameObject& object = NewObject(std::move(name), scene);
  object.inWorld_ = true;
  if (parent != nullptr) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
  } else {
    AddRoot(object);
  }
  return object;
}

// Works in passes: the whole tree with fresh components, then the field values, then entry into
// the world and activation. By the time a hook runs, the copy is complete.
GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
  std::unordered_map<std::uint64_t, ObjectRef> copies;
  std::vector<std::pair<const Component*, Component*>> components;
  SceneId scene = parent ? parent->scene_ : (activeScene_.id ? activeScene_.id : kPersistentScene);

  auto copyTree = [&](auto& self, const GameObject& from, GameObject* to) -> GameObject& {
    GameObject& copy = NewObject(from.name, scene);
    copy.tag = from.tag;
    copy.transform = from.transform;
    copy.activeSelf_ = from.activeSelf_;
    copy.parent_ = to;
    if (to != nullptr) to->children_.push_back(&copy);
    copies[Key(from.ref_)] = copy.ref_;
    for (const auto& c : from.components_) {
      auto made = c->type().create();
      made->gameObject_ = &copy;
      made->type_ = &c->type();
      made->enabled_ = c->enabled_;
      components.emplace_back(c.get(), made.get());
      copy.components_.push_back(std::move(made));
    }
    for (const GameObject* child : from.children_)
      self(self, *child, &copy);
    return copy;
  };
  // The copy stays apart from `parent` until the copying is over. If `parent` lies within
  // `original`, the walk would otherwise come upon the copy as a new child.
  GameObject& root = copyTree(copyTree, original, nullptr);

  // Refs into the copied tree turn to the matching copy and others keep their target: if A refers
  // to its child B, the copy of A refers to the copy of B, while a ref to an outside C still means
  // C.
  struct Remap : RefRemap {
    const std::unordered_map<std::uint64_t, ObjectRef>& copies;
    explicit Remap(const std::unordered_map<std::uint64_t, ObjectRef>& c) : copies(c) {}
    ObjectRef Map(ObjectRef ref) const override {
      auto it = copies.find(Key(ref));
      return it == copies.end() ? ref : it->second;
    }
  } remap(copies);
  // Needs the finished map, since a field may refer to an object copied later than its holder.
  for (auto [from, to] : components) {
    for (const FieldInfo& field : from->type().fields) {
      field.copy(to, from);
      field.remap(to, remap);
    }
  }

  auto enterWorld = [](auto& self, GameObject& o) -> void {
    o.inWorld_ = true;
    for (GameObject* child : o.children_)
      self(self, *child);
  };
  enterWorld(enterWorld, root);
  root.parent_ = parent;
  if (parent != nullptr)
    parent->children_.push_back(&root);
  else
    AddRoot(root);
  if (root.activeInHierarchy()) ActivateTree(root);
  return root;
}

// Works in two parts: OnDisable runs now and the tree is marked, while OnDestroy and the freeing
// wait for DestroyPending. As children are marked too, a later Destroy on one of them does
// nothing.
void Engine::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  if (object.activeInHierarchy()) DeactivateTree(object);
  auto mark = [](auto& self, GameObject& o) -> void {
    o.destroyed_ = true;
    for (GameObject* child : o.children_)
      self(self, *child);
  };
  mark(mark, object);
  pendingDestroy_.push_back(object.ref_);
}

// OnDisable runs through the active tree before the first OnDestroy, and parents get OnDestroy
// before their children.
void Engine::DestroyNow(GameObject& object) {
  if (object.activeInHierarchy()) DeactivateTree(object);
  auto notify = [](auto& self, GameObject& o) -> void {
    o.destroyed_ = true;
    // A component that was never awakened gets no OnDestroy, having had no OnCreate.
    for (const auto& c : o.components_)
      if (c->created_) c->OnDestroy();
    for (GameObject* child : o.children_)
      self(self, *child);
  };
  notify(notify, object);
  if (object.parent_ != nullptr)
    std::erase(object.parent_->children_, &object);
  else
    RemoveRoot(object);
  object.parent_ = nullptr;
  Release(object);
}

// Moves the whole tree, so a call on a child takes its root along. Commit and UnloadSceneNow leave
// the persistent scene open, which is what keeps the tree.
void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_ != nullptr)
    root = root->parent_;
  if (root->scene_ == kPersistentScene || !root->inWorld_) return;
  RemoveRoot(*root);
  auto move = [](auto& self, GameObject& o) -> void {
    o.scene_ = kPersistentScene;
    for (GameObject* child : o.children_)
      self(self, *child);
  };
  // AddRoot picks the list by scene_, so the scene has to change before it is called.
  move(move, *root);
  AddRoot(*root);
}

// `visit` returns false to stop. It must not add or remove roots, as the root lists are walked in
// place.
void Engine::VisitActive(const std::function<bool(GameObject&)>& visit) const {
  // The persistent scene last, as engines list it after the loaded scenes.
  auto visitScene = [&](const OpenScene& open) {
    for (GameObject* root : open.roots)
      if (!VisitTree(*root, true, visit)) return false;
    return true;
  };
  for (std::size_t i = 1; i < scenes_.size(); ++i)
    if (!visitScene(scenes_[i])) return;
  visitScene(scenes_[0]);
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  auto slash = name.find('/');
  // For "A/B/C" this looks for a root A and asks it for "B/C". If the match is missing or
  // inactive, a later root of the same name can still answer.
  if (slash != std::string_view::npos) {
    std::string_view rootName = name.substr(0, slash);
    for (const auto& open : scenes_)
      for (GameObject* root : open.roots)
        if (root->name == rootName)
          if (GameObject* o = root->Find(name.substr(slash + 1)); o && o->activeInHierarchy())
            return o;
    return nullptr;
  }
  VisitActive([&](GameObject& o) {
    if (o.name == name) found = &o;
    return found == nullptr;
  });
  return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  VisitActive([&](GameObject& o) {
    if (o.tag == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  VisitActive([&](GameObject& o) {
    if (o.tag == tag) found.push_back(&o);
    return true;
  });
  return found;
}

// ---------------------------------------------------------------------------------------------
// Component lifecycle.

void Engine::ActivateTree(GameObject& object) {
  if (!object.activeSelf_) return;
  // Copy the lists: hooks may add components or children.
  auto components = std::vector<Component*>();
  for (const auto& c : object.components_)
    components.push_back(c.get());
  for (Component* c : components) {
    // Asked again before each component, since the hooks of the one before may have switched the
    // object off.
    if (!object.activeInHierarchy()) return;
    // OnCreate runs even for a component that is not enabled. Each component is created and
    // enabled before the next one is touched.
    if (!c->created_) Awaken(*c);
    if (c->enabled_) Enable(*c);
  }
  auto children = object.children_;
  for (GameObject* child : children)
    if (object.activeInHierarchy()) ActivateTree(*child);
}

// Routines are stopped here and not in Disable, so Disable alone leaves a component's routines
// running. Delayed calls stay queued in both cases.
void Engine::DeactivateTree(GameObject& object) {
  for (const auto& c : object.components_) {
    Disable(*c);
    StopRoutines(*c);
  }
  for (GameObject* child : object.children_)
    if (child->activeSelf_) DeactivateTree(*child);
}

void Engine::Awaken(Component& component) {
  component.created_ = true;
  component.OnCreate();
}

// A component enabled for the first time goes to the start list and reaches the update lists
// through RunStarts; one that has started before rejoins them at once.
void Engine::Enable(Component& component) {
  if (!component.enabled_ || component.live_) return;
  // Set before the hook so that OnEnable can switch the component off again, which the check after
  // it notices.
  component.live_ = true;
  component.OnEnable();
  if (!component.live_) return;
  if (!component.started_) {
    pendingStart_.push_back(&component);
    return;
  }
  // The slot test avoids a second entry when OnEnable switched the component off and on, as the
  // inner call has then added it.
  if (component.type().updates && component.updateSlot_ == Component::kNoSlot) {
    component.updateSlot_ = static_cast<std::uint32_t>(updaters_.size());
    updaters_.push_back(&component);
  }
  if (component.type().fixedUpdates && component.fixedSlot_ == Component::kNoSlot) {
    component.fixedSlot_ = static_cast<std::uint32_t>(fixedUpdaters_.size());
    fixedUpdaters_.push_back(&component);
  }
}

void Engine::Disable(Component& component) {
  if (!component.live_) return;
  component.live_ = false;
  if (component.updateSlot_ != Component::kNoSlot) {
    updaters_[component.updateSlot_] = nullptr;
    component.updateSlot_ = Component::kNoSlot;
    updatersHaveGaps_ = true;
  }
  if (component.fixedSlot_ != Component::kNoSlot) {
    fixedUpdaters_[component.fixedSlot_] = nullptr;
    component.fixedSlot_ = Component::kNoSlot;
    updatersHaveGaps_ = true;
  }
  component.OnDisable();
}

// On an inactive object nothing happens yet; ActivateTree awakens the component later because
// created_ is still false.
void Engine::OnComponentAttached(Component& component) {
  if (!component.gameObject().activeInHierarchy()) return;
  Awaken(component);
  Enable(component);
}

// ---------------------------------------------------------------------------------------------
// Routines and delayed calls.

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  // An id of 0 means nothing was started. Otherwise the routine runs up to its first wait before
  // this returns, and its id comes back even if it has already finished.
  if (routine.done() || !owner.gameObject().activeInHierarchy()) return 0;
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = &owner;
  entry->resumeAt = routine.handle();
  entry->root = std::move(routine);
  RoutineEntry& started = *entry;
  routines_.push_back(std::move(entry));
  Resume(started);
  RoutineId id = started.id;
  // SweepRoutines spares only the innermost running routine. With routines nested, an outer one
  // that was stopped could lose its frame while still on the stack, so the sweep waits until none
  // is running.
  if (runningRoutine_ == nullptr) SweepRoutines();
  return id;
}

// One routine may start another, so the outer entry is put back afterwards and its next wait is
// recorded on the right one.
void Engine::Resume(RoutineEntry& entry) {
  RoutineEntry* outer = runningRoutine_;
  runningRoutine_ = &entry;
  entry.resumeAt.resume();
  runningRoutine_ = outer;
  if (entry.root.done()) entry.stopped = true;
}

void Engine::StopRoutine(RoutineId id) {
  for (auto& entry : routines_)
    if (entry->id == id) entry->stopped = true;
}

void Engine::StopRoutines(const Component& owner) {
  for (auto& entry : routines_)
    if (entry->owner == &owner) entry->stopped = true;
}

void Engine::SweepRoutines() {
  // A stopped routine's frame may still be on the stack while it runs; those wait a little.
  std::vector<std::unique_ptr<RoutineEntry>> finished;
  auto keep = std::stable_partition(routines_.begin(), routines_.end(), [this](const auto& e) {
    return !e->stopped || e.get() == runningRoutine_;
  });
  // The entries are freed when the function ends and routines_ is whole again, so destructors in
  // the coroutine frames may start or stop routines.
  std::move(keep, routines_.end(), std::back_inserter(finished));
  routines_.erase(keep, routines_.end());
}

void Engine::RunRoutines(bool endOfFrame) {
  // Counting from 0, this pass is 1 and phase_ becomes 2. A wait made during it is stamped 2 and
  // skipped, being above 1; the next pass is 3 and considers it. Without the stamp the loop could
  // reach a routine again in the pass that started it.
  std::uint64_t phase = ++phase_;
  ++phase_;  // waits made during this phase belong to a later one
  // By index, as a resumed routine may start others and grow the vector; the entries themselves
  // stay put on the heap.
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& entry = *routines_[i];
    if (entry.stopped || entry.queuedInPhase > phase) continue;
    bool wake = false;
    switch (entry.kind) {
      case WaitKind::EndOfFrame:
        wake = endOfFrame;
        break;
      case WaitKind::NextFrame:
        wake = !endOfFrame;
        break;
      case WaitKind::ScaledSeconds:
        // The slack absorbs rounding in the summed clock, so a wait that ends exactly on this
        // frame is not put off by one.
        wake = !endOfFrame && time_.time + 1e-9 >= entry.wakeTime;
        break;
      case WaitKind::Condition:
        wake = !endOfFrame && entry.condition();
        break;
    }
    if (wake) Resume(entry);
  }
  SweepRoutines();
}

// The object's ref is kept beside the component pointer so that RunInvocations can check that the
// object still exists before it touches the component.
void Engine::Invoke(Component& component, std::string_view method, double seconds) {
  invocations_.push_back({component.gameObject().ref(), &component, std::string(method),
                          time_.time + seconds, nextInvocation_++});
}

void Engine::CancelInvoke(const Component& component) {
  std::erase_if(invocations_, [&](const Invocation& i) { return i.component == &component; });
}

void Engine::RunInvocations() {
  // Due calls are moved out before the first one runs, so a call queued by one of them, even with
  // no delay, waits for the next frame.
  std::vector<Invocation> due;
  auto notDue = std::stable_partition(invocations_.begin(), invocations_.end(),
                                      [this](auto& i) { return i.due > time_.time + 1e-9; });
  due.assign(std::make_move_iterator(notDue), std::make_move_iterator(invocations_.end()));
  invocations_.erase(notDue, invocations_.end());
  // Earliest first, with ties in the order of the Invoke calls: due 1.5 order 9 runs before due
  // 2.0 order 4, and that before due 2.0 order 6.
  std::sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (const Invocation& call : due) {
    if (Resolve(call.object) == nullptr) continue;
    if (const MethodInfo* method = call.component->type().FindMethod(call.method))
      method->call(*call.component, std::nullopt);
    else
      Log("Delayed call of " + call.method + ": " + call.component->type().name +
          " has no such method");
  }
}

// ---------------------------------------------------------------------------------------------
// Scenes.

void Engine::RegisterScene(SceneEntry entry) {
  // A name registered again replaces the earlier entry.
  std::string name = entry.name;
  sceneEntries_[name] = std::move(entry);
}

const SceneEntry* Engine::FindSceneEntry(std::string_view name) const {
  auto it = sceneEntries_.find(name);
  return it == sceneEntries_.end() ? nullptr : &it->second;
}

// Only queues; RunSceneLoads does the work at the end of the frame, and an unknown name is logged
// there instead of thrown here.
void Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
  pendingLoads_.push_back({std::string(name), mode});
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string_view name,
                                                           LoadSceneMode mode) {
  auto operation = std::make_shared<SceneLoadOperation>();
  operation->name_ = std::string(name);
  operation->mode_ = mode;
  asyncLoads_.push_back(operation);
  return operation;
}

SceneInfo Engine::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
  const SceneEntry* entry = FindSceneEntry(name);
  if (entry == nullptr) throw SceneError("no scene named " + std::string(name) + " in the build");
  // Built before Commit closes any scene, so a build that fails throws with the open scenes as
  // they were.
  auto document = SceneBuilder(*this).Build(*entry);
  return Commit(*document, mode);
}

SceneInfo Engine::Commit(SceneDocument& document, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    while (scenes_.size() > 1) {
      auto roots = scenes_.back().roots;
      for (GameObject* root : roots)
        DestroyNow(*root);
      scenes_.pop_back();
    }
  }
  SceneInfo info{document.id, document.entry.name, document.entry.path};
  // The scene must be listed before activation, since hooks that create root objects look it up
  // through RootsOf.
  scenes_.push_back({info, document.roots});
  auto enterWorld = [](auto& self, GameObject& o) -> void {
    o.inWorld_ = true;
    for (GameObject* child : o.children_)
      self(self, *child);
  };
  for (GameObject* root : document.roots)
    enterWorld(enterWorld, *root);
  // Set before activation, so that after a Single load the parentless objects made by OnCreate
  // land in the new scene. An additive load takes over only if no scene is active.
  if (mode == LoadSceneMode::Single || activeScene_.id == 0) activeScene_ = info;
  for (GameObject* root : document.roots)
    if (Resolve(root->ref()) && root->activeInHierarchy()) ActivateTree(*root);
  auto listeners = sceneLoadedListeners_;
  for (auto& [id, listener] : listeners)
    listener(info, mode);
  return info;
}

bool Engine::UnloadSceneNow(SceneId scene) {
  // The search starts past the persistent scene, which therefore cannot be unloaded here.
  auto open = std::find_if(scenes_.begin() + 1, scenes_.end(),
                           [scene](const OpenScene& s) { return s.info.id == scene; });
  if (open == scenes_.end()) return false;
  auto roots = open->roots;
  for (GameObject* root : roots)
    DestroyNow(*root);
  // The iterator may be stale: the destroy hooks ran in between.
  std::erase_if(scenes_, [scene](const OpenScene& s) { return s.info.id == scene; });
  // The scene opened last takes over; with none left, new root objects go to the persistent scene.
  if (activeScene_.id == scene)
    activeScene_ = scenes_.size() > 1 ? scenes_.back().info : SceneInfo{};
  return true;
}

std::vector<SceneInfo> Engine::OpenScenes() const {
  std::vector<SceneInfo> open;
  for (std::size_t i = 1; i < scenes_.size(); ++i)
    open.push_back(scenes_[i].info);
  return open;
}

std::vector<GameObject*> Engine::RootObjects(SceneId scene) const {
  for (const auto& open : scenes_)
    if (open.info.id == scene) return open.roots;
  return {};
}

// Ids come from one counter shared with the frame start handlers, but each kind has its own list
// and must be removed through its own function.
std::uint64_t Engine::AddSceneLoadedListener(SceneLoadedListener listener) {
  sceneLoadedListeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void Engine::RemoveSceneLoadedListener(std::uint64_t id) {
  std::erase_if(sceneLoadedListeners_, [id](const auto& entry) { return entry.first == id; });
}

std::uint64_t Engine::AddFrameStartHandler(std::function<void()> handler) {
  frameStartHandlers_.emplace_back(nextListenerId_, std::move(handler));
  return nextListenerId_++;
}

void Engine::RemoveFrameStartHandler(std::uint64_t id) {
  std::erase_if(frameStartHandlers_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace tales
