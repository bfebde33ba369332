// Creating, copying, finding and destroying objects, and switching their components on and off.

#include "engine/engine.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <unordered_map>

namespace tales {
namespace {

constexpr std::size_t kFewComponents = 8;

// Index above, generation below, so objects that used one slot in turn get different keys: index 3
// with generation 2 gives 0x300000002.
std::uint64_t Key(ObjectRef ref) {
  return (std::uint64_t{ref.index()} << 32) | ref.generation();
}

// Visits parents before children. False stops the whole walk, while a skipped inactive branch
// returns true so that its siblings are still visited. visit must not change the child lists being
// walked.
template <class Visit>
bool VisitTree(GameObject& object, bool activeOnly, Visit& visit) {
  if (activeOnly && (!object.activeSelf() || object.destroyed())) return true;
  if (!visit(object)) return false;
  for (GameObject* child : object.children())
    if (!VisitTree(*child, activeOnly, visit)) return false;
  return true;
}

// Exactly what is asked when that is more than growth would give, else as growth would.
template <class T>
void Reserve(std::vector<T>& table, std::size_t more) {
  const std::size_t needed = table.size() + more;
  // With 100 entries and room for 128, 50 more reserves 256 and 500 more reserves exactly 600.
  if (needed > table.capacity()) table.reserve(std::max(needed, 2 * table.capacity()));
}

}  // namespace

void Engine::ReserveObjects(std::size_t more) {
  // NewObject uses up the free slots first. The test also keeps the unsigned subtraction from
  // wrapping.
  if (more > freeSlots_.size()) Reserve(slots_, more - freeSlots_.size());
}

void Engine::ReserveStarts(std::size_t more) {
  Reserve(pendingStart_, more);
}

// The new object is in no child or root list yet; the caller links it. A reused slot keeps the
// generation that Release raised, so handles to its former object do not match.
GameObject& Engine::NewObject(std::string name, SceneId scene) {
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
  slot.object->ref_ = ObjectRef(*this, index, slot.generation);
  slot.object->scene_ = scene;
  ++liveObjects_;
  return *slot.object;
}

// Frees a tree, children first, without calling the lifecycle hooks; DestroyNow runs those and
// unlinks the object beforehand. The engine's lists hold raw component pointers, so they are
// cleared before the component goes.
void Engine::Release(GameObject& object) {
  for (GameObject* child : object.children()) {
    child->parent_ = nullptr;
    Release(*child);
  }
  for (const auto& c : object.components_) {
    Component* component = c.get();
    StopRoutines(*component);
    CancelInvoke(*component);
    // Nulled, not erased: erasing would shift the entries behind it away from their recorded
    // slots.
    if (component->startSlot_ != Component::kNoSlot) pendingStart_[component->startSlot_] = nullptr;
    if (component->updateSlot_ != Component::kNoSlot) updaters_[component->updateSlot_] = nullptr;
    if (component->fixedSlot_ != Component::kNoSlot)
      fixedUpdaters_[component->fixedSlot_] = nullptr;
    component->startSlot_ = component->updateSlot_ = component->fixedSlot_ = Component::kNoSlot;
    updatersHaveGaps_ = true;
  }
  Slot& slot = slots_[object.ref_.index()];
  // This empties the handles still held elsewhere: slot 5 goes from generation 1 to 2, and Resolve
  // refuses index 5 with generation 1 even when a new object moves in.
  ++slot.generation;
  freeSlots_.push_back(object.ref_.index());
  --liveObjects_;
  slot.object.reset();
}

// An object marked by Destroy still resolves until it is freed. A handle of another engine, or
// with index 0, gives nullptr.
GameObject* Engine::Resolve(ObjectRef ref) const {
  if (ref.engine() != this || ref.index() == 0 || ref.index() >= slots_.size()) return nullptr;
  const Slot& slot = slots_[ref.index()];
  return slot.generation == ref.generation() ? slot.object.get() : nullptr;
}

std::vector<GameObject*>& Engine::RootsOf(SceneId scene) {
  auto open = std::find_if(scenes_.begin(), scenes_.end(),
                           [scene](const auto& candidate) { return candidate.info.id == scene; });
  assert(open != scenes_.end() && "an object of a scene that is not open");
  return open->roots;
}

void Engine::AddRoot(GameObject& object) {
  RootsOf(object.scene_).push_back(&object);
}

void Engine::RemoveRoot(GameObject& object) {
  for (auto& open : scenes_) {
    auto& roots = open.roots;
    // Searched from the back, where DestroyRoots finds its object soonest. next(it).base() below
    // is the forward iterator to the same element.
    auto it = std::find(roots.rbegin(), roots.rend(), &object);
    if (it == roots.rend()) continue;
    roots.erase(std::next(it).base());
    return;
  }
}

// Takes a copy of the list, as DestroyNow erases from the scene's own.
void Engine::DestroyRoots(std::vector<GameObject*> roots) {
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    DestroyNow(**it);
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  // With neither a parent nor an active scene, the object lands in the persistent scene.
  SceneId scene = parent ? parent->scene_ : (activeScene_.id ? activeScene_.id : kPersistentScene);
  GameObject& object = NewObject(std::move(name), scene);
  object.inWorld_ = true;
  if (parent != nullptr) {
    object.parent_ = parent;
    parent->ChildList().push_back(&object);
  } else {
    AddRoot(object);
  }
  return object;
}

// Works in stages: copy the tree detached, then its fields, then link it and switch it on.
// Lifecycle hooks thus run on a finished copy whose references are already redirected.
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
    if (to != nullptr) to->ChildList().push_back(&copy);
    copies[Key(from.ref_)] = copy.ref_;
    for (const auto& c : from.components_) {
      auto made = c->type().create();
      made->gameObject_ = &copy;
      made->type_ = &c->type();
      // The enabled flag is carried over, but not created_ or started_, so the copy goes through
      // its own OnCreate and OnStart.
      made->enabled_ = c->enabled_;
      components.emplace_back(c.get(), made.get());
      copy.components_.push_back(std::move(made));
    }
    for (const GameObject* child : from.children())
      self(self, *child, &copy);
    return copy;
  };
  // The parent is not linked yet: if it lay inside the original, the copy would turn up in the
  // child lists being copied.
  GameObject& root = copyTree(copyTree, original, nullptr);

  struct Remap : RefRemap {
    const std::unordered_map<std::uint64_t, ObjectRef>& copies;
    explicit Remap(const std::unordered_map<std::uint64_t, ObjectRef>& c) : copies(c) {}
    ObjectRef Map(ObjectRef ref) const override {
      auto it = copies.find(Key(ref));
      return it == copies.end() ? ref : it->second;
    }
  } remap(copies);
  // A second pass, because a field may refer to an object copied later than its owner. A reference
  // to the original's child now leads to the copy's child; one to an object outside the original
  // stays as it is.
  for (auto [from, to] : components) {
    for (const FieldInfo& field : from->type().fields) {
      field.copy(to, from);
      field.remap(to, remap);
    }
  }

  auto enterWorld = [](auto& self, GameObject& o) -> void {
    o.inWorld_ = true;
    for (GameObject* child : o.children())
      self(self, *child);
  };
  enterWorld(enterWorld, root);
  root.parent_ = parent;
  if (parent != nullptr)
    parent->ChildList().push_back(&root);
  else
    AddRoot(root);
  if (root.activeInHierarchy()) ActivateTree(root);
  return root;
}

void Engine::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  // OnDisable runs now; OnDestroy waits for DestroyNow.
  if (object.activeInHierarchy()) DeactivateTree(object);
  auto mark = [](auto& self, GameObject& o) -> void {
    o.destroyed_ = true;
    for (GameObject* child : o.children())
      self(self, *child);
  };
  mark(mark, object);
  // Queued as a handle, not a pointer, since the object may be freed sooner along with its parent.
  pendingDestroy_.push_back(object.ref_);
}

// Switches the tree off, notifies parents before children, unlinks the object and frees it last,
// so OnDestroy still finds the tree in place. After Destroy the components are no longer live, so
// OnDisable is not called twice. A component that was never awakened gets no OnDestroy.
void Engine::DestroyNow(GameObject& object) {
  if (object.activeInHierarchy()) DeactivateTree(object);
  auto notify = [](auto& self, GameObject& o) -> void {
    o.destroyed_ = true;
    for (const auto& c : o.components_)
      if (c->created_) c->OnDestroy();
    for (GameObject* child : o.children())
      self(self, *child);
  };
  notify(notify, object);
  if (object.parent_ != nullptr)
    std::erase(object.parent_->ChildList(), &object);
  else
    RemoveRoot(object);
  object.parent_ = nullptr;
  Release(object);
}

// Moves the whole tree, whichever of its objects is passed. scene_ has to change before AddRoot,
// which picks the root list by it.
void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_ != nullptr)
    root = root->parent_;
  if (root->scene_ == kPersistentScene || !root->inWorld_) return;
  RemoveRoot(*root);
  auto move = [](auto& self, GameObject& o) -> void {
    o.scene_ = kPersistentScene;
    for (GameObject* child : o.children())
      self(self, *child);
  };
  move(move, *root);
  AddRoot(*root);
}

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
  if (slash != std::string_view::npos) {
    // For "Menu/Panel/Ok", roots named Menu are asked in turn for "Panel/Ok" until one yields an
    // active object.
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
  // Only the object's own flag is tested here; callers have already made sure of its ancestors.
  if (!object.activeSelf_) return;
  // Copy the lists: hooks may add components or children. Most objects have a few components
  // and no children, which need no copy on the heap.
  auto activate = [&](Component* c) {
    // OnCreate comes once, even for a disabled component. enabled_ is read after it, as the hook
    // may change it.
    if (!c->created_) Awaken(*c);
    if (c->enabled_) Enable(*c);
  };
  const std::size_t count = object.components_.size();
  if (count <= kFewComponents) {
    std::array<Component*, kFewComponents> few;
    for (std::size_t i = 0; i < count; ++i)
      few[i] = object.components_[i].get();
    for (std::size_t i = 0; i < count; ++i) {
      // A hook may have switched the object off; the remaining components then wait for its next
      // activation.
      if (!object.activeInHierarchy()) return;
      activate(few[i]);
    }
  } else {
    std::vector<Component*> components;
    for (const auto& c : object.components_)
      components.push_back(c.get());
    for (Component* c : components) {
      if (!object.activeInHierarchy()) return;
      activate(c);
    }
  }
  if (object.children().empty()) return;
  auto children = object.children();
  for (GameObject* child : children)
    if (object.activeInHierarchy()) ActivateTree(*child);
}

// Routines end for good here, even those of disabled components, whereas Disable alone leaves them
// running. Delayed calls stay queued.
void Engine::DeactivateTree(GameObject& object) {
  for (const auto& c : object.components_) {
    Disable(*c);
    StopRoutines(*c);
  }
  for (GameObject* child : object.children())
    if (child->activeSelf_) DeactivateTree(*child);
}

void Engine::Awaken(Component& component) {
  // Set before the hook, so that an activation from inside it does not create the component twice.
  component.created_ = true;
  component.OnCreate();
}

void Engine::Enable(Component& component) {
  if (!component.enabled_ || component.live_) return;
  // Set first, so that a nested Enable from the hook returns at once.
  component.live_ = true;
  component.OnEnable();
  if (!component.live_) return;
  if (!component.started_) {
    // If it was switched off and on again before its start, it keeps its place in the queue.
    if (component.startSlot_ == Component::kNoSlot) {
      component.startSlot_ = static_cast<std::uint32_t>(pendingStart_.size());
      pendingStart_.push_back(&component);
    }
    return;
  }
  // A started component rejoins at the end of the lists, so switching it off and on changes its
  // turn.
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
  // startSlot_ is left alone: RunStarts checks live_ and passes over the entry.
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

void Engine::OnComponentAttached(Component& component) {
  // On an inactive object the component waits for ActivateTree to awaken it.
  if (!component.gameObject().activeInHierarchy()) return;
  Awaken(component);
  Enable(component);
}

}  // namespace tales
