// The build's scenes: loading them now, at the end of the frame or in the background.

#include "engine/engine.h"

#include <algorithm>

#include "base/log.h"
#include "engine/scene_loader.h"

namespace tales {

// Loads, commits and unloads scenes, either at once or from two queues that RunSceneLoads empties,
// background loads first and plain ones after. Both routes build a document with SceneBuilder and
// hand it to Commit, which closes other scenes for a Single load, puts the objects into the world
// and tells the listeners. A background load needs at least two passes: one builds and stages it,
// a later one commits it once allowSceneActivation is set. The first entry of scenes_ is kept
// apart: Single loads, unloading and OpenScenes all pass over it.
void Engine::RunSceneLoads() {
  // A copy, because Commit runs listeners that may call LoadSceneAsync and change asyncLoads_; a
  // load added that way waits for the next pass.
  auto operations = asyncLoads_;
  for (auto& operation : operations) {
    if (operation->done_) continue;
    if (!operation->staged_) {
      const SceneEntry* entry = FindSceneEntry(operation->name_);
      try {
        if (entry == nullptr)
          throw SceneError("no scene named " + operation->name_ + " in the build");
        stagedDocuments_[operation.get()] = SceneBuilder(*this).Build(*entry);
        operation->staged_ = true;
        operation->progress_ = 0.9f;
      } catch (const SceneError& e) {
        operation->error_ = e.what();
        operation->done_ = true;
        Log(e.what());
      }
      continue;
    }
    if (!operation->allowSceneActivation) continue;
    // The map is keyed by the operation's address, so the entry goes before the operation can be
    // freed.
    auto document = std::move(stagedDocuments_[operation.get()]);
    stagedDocuments_.erase(operation.get());
    operation->scene_ = Commit(*document, operation->mode_);
    operation->progress_ = 1;
    operation->done_ = true;
  }
  std::erase_if(asyncLoads_, [](const auto& operation) { return operation->done_; });

  // Moved out first, so a LoadScene called while these run is queued for the next pass and leaves
  // this loop's vector alone.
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

void Engine::RegisterScene(SceneEntry entry, SceneOrigin origin) {
  std::string name = entry.name;
  if (origin == SceneOrigin::Content)
    contentScenes_.insert(name);
  else
    contentScenes_.erase(name);
  // The last registration of a name wins, for its origin as well: a content scene registered again
  // with another origin counts as a build scene.
  sceneEntries_[name] = std::move(entry);
}

bool Engine::IsBuildScene(std::string_view name) const {
  return sceneEntries_.contains(name) && !contentScenes_.contains(name);
}

const SceneEntry* Engine::FindSceneEntry(std::string_view name) const {
  auto it = sceneEntries_.find(name);
  return it == sceneEntries_.end() ? nullptr : &it->second;
}

void Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
  pendingLoads_.push_back({std::string(name), mode});
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string_view name,
                                                           LoadSceneMode mode, int priority) {
  auto operation = std::make_shared<SceneLoadOperation>();
  operation->name_ = std::string(name);
  operation->mode_ = mode;
  operation->priority_ = priority;
  // Finds the first unstaged load of lower priority; equal ones keep their order. With 5, 3
  // waiting, a new 4 goes between them and a new 3 goes last.
  auto before = std::find_if(asyncLoads_.begin(), asyncLoads_.end(), [priority](const auto& other) {
    return !other->staged_ && other->priority_ < priority;
  });
  asyncLoads_.insert(before, operation);
  return operation;
}

SceneInfo Engine::LoadSceneNow(std::string_view name, LoadSceneMode mode) {
  const SceneEntry* entry = FindSceneEntry(name);
  if (entry == nullptr) throw SceneError("no scene named " + std::string(name) + " in the build");
  // An unknown name or a failed build throws before Commit closes any scene.
  auto document = SceneBuilder(*this).Build(*entry);
  return Commit(*document, mode);
}

SceneInfo Engine::Commit(SceneDocument& document, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    while (scenes_.size() > 1) {
      DestroyRoots(scenes_.back().roots);
      scenes_.pop_back();
    }
  }
  SceneInfo info{document.id, document.entry.name, document.entry.path};
  scenes_.push_back({info, document.roots});
  // The whole scene is marked before any root is activated, since activeInHierarchy is false
  // outside the world.
  auto enterWorld = [](auto& self, GameObject& o) -> void {
    o.inWorld_ = true;
    for (GameObject* child : o.children())
      self(self, *child);
  };
  for (GameObject* root : document.roots)
    enterWorld(enterWorld, *root);
  if (mode == LoadSceneMode::Single || activeScene_.id == 0) activeScene_ = info;
  ReserveStarts(document.components);
  // Activating one root may destroy a later one, so each is resolved again first.
  for (GameObject* root : document.roots)
    if (Resolve(root->ref()) && root->activeInHierarchy()) ActivateTree(*root);
  // Copied so that a listener may add or remove listeners during the round.
  auto listeners = sceneLoadedListeners_;
  for (auto& [id, listener] : listeners)
    listener(info, mode);
  return info;
}

bool Engine::UnloadSceneNow(SceneId scene) {
  auto open = std::find_if(scenes_.begin() + 1, scenes_.end(),
                           [scene](const OpenScene& s) { return s.info.id == scene; });
  if (open == scenes_.end()) return false;
  DestroyRoots(open->roots);
  // The iterator may be stale: the destroy hooks ran in between.
  std::erase_if(scenes_, [scene](const OpenScene& s) { return s.info.id == scene; });
  // Falls back to the scene opened last, or to id 0, which Commit takes as no active scene.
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

std::uint64_t Engine::AddSceneLoadedListener(SceneLoadedListener listener) {
  sceneLoadedListeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void Engine::RemoveSceneLoadedListener(std::uint64_t id) {
  std::erase_if(sceneLoadedListeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace tales
