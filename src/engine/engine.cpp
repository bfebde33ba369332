/*
 * Runs an engine through its life: the constructor sets up the persistent scene and the services,
 * Step carries a frame through its phases in a fixed order, and the destructor takes the objects
 * down while the services still exist. A component waits in pendingStart_, joins updaters_ or
 * fixedUpdaters_ once started, and is nulled there, not erased, so a walk in progress keeps its
 * indices. A coroutine runs until it waits, SuspendRoutine records the wait in the running entry,
 * and RunRoutines resumes it in the phase the wait asks for.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "base/log.h"
#include "engine/scene_loader.h"

namespace tales {

// One started routine. root owns the coroutine frame, while resumeAt is whichever coroutine waited
// last. Entries are held by pointer, so a reference to one stays good when a running routine
// starts others and routines_ grows.
struct Engine::RoutineEntry {
  RoutineId id;
  Component* owner;
  Routine root;
  std::coroutine_handle<> resumeAt;
  WaitKind kind = WaitKind::NextFrame;
  double wakeTime = 0;
  std::function<bool()> condition;
  std::uint64_t queuedInPhase = 0;
  long long queuedInFrame = 0;
  bool stopped = false;
};

GameObject* ObjectRef::get() const {
  return engine_ == nullptr ? nullptr : engine_->Resolve(*this);
}

// The error ends here, so it does not pass out of resume() and the other routines still get their
// turn.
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
// Files the wait in the entry that Resume made current, for RunRoutines to read later. wakeTime is
// in game time: 2 seconds asked for at time 10 gives 12.
void SuspendRoutine(Engine* engine, std::coroutine_handle<> at, WaitKind kind, double seconds,
                    std::function<bool()> condition) {
  Engine::RoutineEntry* entry = engine ? engine->runningRoutine_ : nullptr;
  assert(entry != nullptr && "a routine waited outside StartRoutine");
  entry->resumeAt = at;
  entry->kind = kind;
  entry->wakeTime = engine->time_.time + seconds;
  entry->condition = std::move(condition);
  entry->queuedInPhase = engine->phase_;
  entry->queuedInFrame = engine->time_.frameCount;
}
}  // namespace detail

Engine::Engine(Services services, std::vector<SceneEntry> scenes) {
  slots_.emplace_back();  // index 0 is the empty handle
  scenes_.push_back({{kPersistentScene, "DontDestroyOnLoad", ""}, {}});
  for (SceneEntry& scene : scenes)
    RegisterScene(std::move(scene));
  for (auto& entry : services.entries_)
    services_.emplace_back(entry.key, entry.make(*this));
  realClock_ = FindService<RealClock>();
  if (realClock_) time_.realtimeSinceStartup = realClock_->secondsSinceStart();
}

Engine::~Engine() {
  // Coroutine frames go first, while the objects and services their locals may use still exist.
  routines_.clear();
  for (auto& [operation, document] : stagedDocuments_)
    SceneBuilder(*this).Discard(*document);
  stagedDocuments_.clear();
  while (!scenes_.empty()) {
    DestroyRoots(scenes_.back().roots);
    scenes_.pop_back();
  }
  physicsStep_ = nullptr;
  pointerStep_ = nullptr;
  screenOverlay_ = nullptr;
  // The last made may use those before it.
  while (!services_.empty())
    services_.pop_back();
}

// ---------------------------------------------------------------------------------------------
// The frame, in order.

void Engine::Step(double realSeconds) {
  time_.unscaledDeltaTime = realSeconds;
  // At a time scale of 0.5, a 0.02 s frame moves game time by 0.01 s; at 0, waits in scaled
  // seconds stand still.
  time_.deltaTime = realSeconds * time_.timeScale;
  time_.time += time_.deltaTime;
  // Frames may be cut short after a stall; real time is not.
  time_.realtimeSinceStartup =
      realClock_ ? realClock_->secondsSinceStart() : time_.realtimeSinceStartup + realSeconds;
  ++time_.frameCount;

  try {
    mainThread_.Drain();
  } catch (const std::exception& failure) {
    Log(std::string("Main-thread task failed: ") + failure.what());
  }
  input_.BeginFrame();
  if (pointerStep_) pointerStep_();
  RunStarts();
  RunFixedSteps();
  RunUpdates();
  RunRoutines(false);
  RunInvocations();
  RunRoutines(true);
  // Objects passed to Destroy are freed only now, so handles to them still resolve in the phases
  // above.
  DestroyPending();
  RunSceneLoads();
}

double Engine::SecondsUntilDue() const {
  if (!pendingStart_.empty() || !pendingLoads_.empty() || !asyncLoads_.empty() ||
      !pendingDestroy_.empty())
    return 0;
  double due = std::numeric_limits<double>::infinity();
  for (const auto& entry : routines_)
    if (!entry->stopped && entry->kind == WaitKind::ScaledSeconds)
      due = std::min(due, entry->wakeTime);
  for (const Invocation& call : invocations_)
    due = std::min(due, call.due);
  if (std::isinf(due) || time_.timeScale <= 0) return std::numeric_limits<double>::infinity();
  // Turns game seconds into real ones: due at 12, now 10, scale 0.5 gives 4. An overdue wait gives
  // 0.
  return std::max(0.0, (due - time_.time) / time_.timeScale);
}

void Engine::RunStarts() {
  // Components that come alive during this phase start on the next frame.
  std::vector<Component*> starting;
  starting.swap(pendingStart_);
  // The list was swapped out, so these indices no longer point into pendingStart_. They are
  // cleared before any hook runs, so that Enable can queue a component anew.
  for (Component* c : starting)
    if (c != nullptr) c->startSlot_ = Component::kNoSlot;
  for (Component* c : starting) {
    // One switched off while it waited is dropped here; Enable queues it again.
    if (c == nullptr || !c->live_ || c->started_) continue;
    c->started_ = true;
    c->OnStart();
    if (!c->live_) continue;
    // Joining the lists now gives it its first update in this same frame.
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
  // Frame time is banked and spent in fixed steps: with a step of 0.02 s, a 0.05 s frame runs two
  // and leaves 0.01 s for the next.
  fixedAccumulator_ += time_.deltaTime;
  int steps = 0;
  // The small slack keeps 0.02 s frames from losing a step to rounding.
  while (fixedAccumulator_ + 1e-9 >= GameTime::fixedDeltaTime && steps < kMostStepsPerFrame) {
    fixedAccumulator_ -= GameTime::fixedDeltaTime;
    time_.fixedTime += GameTime::fixedDeltaTime;
    ++steps;
    std::size_t count = fixedUpdaters_.size();
    for (std::size_t i = 0; i < count; ++i)
      if (Component* c = fixedUpdaters_[i]) c->OnFixedUpdate();
    if (physicsStep_) physicsStep_();
  }
  // A frame that reaches the limit drops the time left over, so one long stall does not burden the
  // frames after it.
  if (steps == kMostStepsPerFrame) fixedAccumulator_ = 0;
}

void Engine::RunUpdates() {
  // Large scenes outgrow the caches: fetch the components, then their objects, ahead of the
  // calls, so the walk costs the same per object at any size.
  constexpr std::size_t kComponentsAhead = 16;
  constexpr std::size_t kObjectsAhead = 8;
  std::size_t count = updaters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kComponentsAhead < count) __builtin_prefetch(updaters_[i + kComponentsAhead]);
    if (i + kObjectsAhead < count)
      if (const Component* ahead = updaters_[i + kObjectsAhead])
        __builtin_prefetch(ahead->gameObject_);
    if (Component* c = updaters_[i]) c->OnUpdate();
  }
  if (!updatersHaveGaps_) return;
  // Closes the gaps in place and renumbers the slots: [A, null, B] becomes [A, B], and B's slot
  // goes from 2 to 1. It has to stay outside the walk, whose index it would upset.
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
  while (!pendingDestroy_.empty()) {
    // Taken out first because OnDestroy may call Destroy; what that adds is handled by the next
    // turn of the loop, in the same frame.
    auto pending = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (ObjectRef ref : pending)
      if (GameObject* object = Resolve(ref)) DestroyNow(*object);  // gone already: skipped
  }
}

// ---------------------------------------------------------------------------------------------
// Routines and delayed calls.

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
  // 0 means not started; real ids begin at 1.
  if (routine.done() || !owner.gameObject().activeInHierarchy()) return 0;
  routine.handle().promise().engine = this;
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = &owner;
  entry->resumeAt = routine.handle();
  entry->root = std::move(routine);
  RoutineEntry& started = *entry;
  routines_.push_back(std::move(entry));
  // Runs at once up to the first wait, before the caller has the id.
  Resume(started);
  RoutineId id = started.id;
  // Inside another routine the sweep is left for later, as SweepRoutines spares only the innermost
  // running entry.
  if (runningRoutine_ == nullptr) SweepRoutines();
  return id;
}

void Engine::Resume(RoutineEntry& entry) {
  // Routines can start routines, so the outer one is put back afterwards and its next wait is
  // filed under it.
  RoutineEntry* outer = runningRoutine_;
  runningRoutine_ = &entry;
  entry.resumeAt.resume();
  runningRoutine_ = outer;
  if (entry.root.done()) entry.stopped = true;
}

// Only marks the entry: a routine may be stopping itself, and its frame must not be freed while it
// executes.
void Engine::StopRoutine(RoutineId id) {
  for (auto& entry : routines_)
    if (entry->id == id) entry->stopped = true;
}

void Engine::StopRoutines(const Component& owner) {
  for (auto& entry : routines_)
    if (entry->owner == &owner) entry->stopped = true;
}

// Finished entries are moved out and freed as the function ends, so destructors in their frames
// find routines_ already whole. The others keep their order.
void Engine::SweepRoutines() {
  // A stopped routine's frame may still be on the stack while it runs; those wait a little.
  std::vector<std::unique_ptr<RoutineEntry>> finished;
  auto keep = std::stable_partition(routines_.begin(), routines_.end(), [this](const auto& e) {
    return !e->stopped || e.get() == runningRoutine_;
  });
  std::move(keep, routines_.end(), std::back_inserter(finished));
  routines_.erase(keep, routines_.end());
}

// From phase_ 0, this call is phase 1 and waits made during it carry 2, so they are passed over
// now and considered in phase 3. This also covers routines started meanwhile, which the index loop
// reaches at the end of the list.
void Engine::RunRoutines(bool endOfFrame) {
  std::uint64_t phase = ++phase_;
  ++phase_;  // waits made during this phase belong to a later one
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& entry = *routines_[i];
    if (entry.stopped || entry.queuedInPhase > phase) continue;
    // Only the end of the frame still lies ahead of a wait begun in this frame; the others,
    // begun from a start or an every-frame hook, would otherwise last no frame at all.
    const bool laterFrame = entry.queuedInFrame < time_.frameCount;
    bool wake = false;
    switch (entry.kind) {
      case WaitKind::EndOfFrame:
        wake = endOfFrame;
        break;
      case WaitKind::NextFrame:
        wake = !endOfFrame && laterFrame;
        break;
      case WaitKind::ScaledSeconds:
        wake = !endOfFrame && laterFrame && time_.time + 1e-9 >= entry.wakeTime;
        break;
      case WaitKind::Condition:
        wake = !endOfFrame && laterFrame && entry.condition();
        break;
    }
    if (wake) Resume(entry);
  }
  SweepRoutines();
}

void Engine::Invoke(Component& component, std::string_view method, double seconds) {
  invocations_.push_back({component.gameObject().ref(), &component, std::string(method),
                          time_.time + seconds, nextInvocation_++});
}

void Engine::CancelInvoke(const Component& component) {
  std::erase_if(invocations_, [&](const Invocation& i) { return i.component == &component; });
}

void Engine::RunInvocations() {
  // Due calls leave the list before any of them runs, so one that invokes again with no delay
  // waits for the next frame.
  std::vector<Invocation> due;
  auto notDue = std::stable_partition(invocations_.begin(), invocations_.end(),
                                      [this](auto& i) { return i.due > time_.time + 1e-9; });
  due.assign(std::make_move_iterator(notDue), std::make_move_iterator(invocations_.end()));
  invocations_.erase(notDue, invocations_.end());
  std::sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (const Invocation& call : due) {
    // component is a bare pointer, followed only if the handle shows that no earlier call in this
    // batch freed the object.
    if (Resolve(call.object) == nullptr) continue;
    if (const MethodInfo* method = call.component->type().FindMethod(call.method))
      method->call(*call.component, std::nullopt);
    else
      Log("Delayed call of " + call.method + ": " + call.component->type().name +
          " has no such method");
  }
}

}  // namespace tales
