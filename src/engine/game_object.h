#pragma once
// A scene object: name, tag, own active flag, parent and ordered children, a transform and
// components. It is active in the hierarchy only when it and all its parents are.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/math.h"
#include "engine/component.h"
#include "engine/name.h"
#include "engine/object_pool.h"
#include "engine/object_ref.h"

namespace tales {

using SceneId = std::uint32_t;

struct Transform {
  Vec3 localPosition;
  float localRotation = 0;  // degrees about the screen axis, counter-clockwise
  Vec3 localScale{1, 1, 1};
};

class GameObject {
 public:
  static void* operator new(std::size_t size) { return detail::PoolAllocate(size); }
  static void operator delete(void* block, std::size_t size) { detail::PoolFree(block, size); }

 private:
  // Ahead of the transform, in the room its alignment leaves: every byte counts in a scene of
  // many thousand objects.
  bool inWorld_ = false;  // part of an open scene, not a scene still being loaded
  bool activeSelf_ = true;
  bool destroyed_ = false;

 public:
  Transform transform;  // early: the frame's hooks touch it most
  std::string name;
  Name tag = Name::kUntagged;

  ObjectRef ref() const { return ref_; }
  Engine& engine() const { return *ref_.engine(); }
  SceneId scene() const { return scene_; }
  bool destroyed() const { return destroyed_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const {
    return children_ != nullptr ? *children_ : kNoChildren;
  }
  // Moves this object under `parent` (nullptr: a root of its scene), keeping its local values.
  void SetParent(GameObject* parent);
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);

  // A direct child by name, or a descendant by a path such as "Star/3/on"; active or not.
  GameObject* Child(std::string_view name) const;
  GameObject* Find(std::string_view path) const;

  // World values, derived from the parents' transforms.
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 position);
  float WorldRotation() const;
  Vec3 WorldScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  using Components =
      std::vector<std::unique_ptr<Component>, detail::PoolAllocator<std::unique_ptr<Component>>>;
  const Components& components() const { return components_; }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    return found;
  }
  // By registered type name, base types included ("Image" finds a component derived from it).
  Component* GetComponent(std::string_view typeName) const;
  // Searches this object and then its descendants, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* found = GetComponent<T>()) return found;
    for (auto* child : children()) {
      if (!includeInactive && !child->activeSelf()) continue;
      if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  template <class T>
  T& AddComponent();
  // A registered component type by its name; a name no type has is a bug (scene data is checked
  // where it is read).
  Component& AddComponent(std::string_view typeName);

  // Calls `method` on every component that registers it; a missing receiver is not an error.
  void SendMessage(std::string_view method, const std::optional<std::string>& argument = {});

 private:
  friend class Engine;
  friend class SceneBuilder;
  Component& Attach(std::unique_ptr<Component> component, const TypeInfo& type);

  SceneId scene_ = 0;
  ObjectRef ref_;
  GameObject* parent_ = nullptr;
  // Most objects have no children: their list is made with the first.
  std::vector<GameObject*>& ChildList() {
    if (children_ == nullptr) children_ = std::make_unique<std::vector<GameObject*>>();
    return *children_;
  }
  static inline const std::vector<GameObject*> kNoChildren;
  std::unique_ptr<std::vector<GameObject*>> children_;
  Components components_;
};

// Calls `hook` on each component of an active object; hooks may add or remove components.
template <class Hook>
void NotifyComponents(GameObject& object, Hook hook) {
  if (!object.activeInHierarchy()) return;
  std::vector<Component*> receivers;
  for (const auto& c : object.components())
    receivers.push_back(c.get());
  for (Component* c : receivers)
    hook(*c);
}

template <class T>
T* ComponentRef<T>::get() const {
  GameObject* object = object_.get();
  return object ? object->GetComponent<T>() : nullptr;
}

// Switches an object that scene data may have left unset or that may be gone.
void SetActive(ObjectRef object, bool active);

}  // namespace tales
