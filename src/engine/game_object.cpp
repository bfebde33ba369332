/*
 * Keeps the tree of game objects with their active state, transforms and components. An object is
 * active when it is in the world, not destroyed, and it and all its ancestors have their own flag
 * set. SetActive and SetParent change the flag or the links first, then have the engine activate
 * or deactivate the tree if that state changed. A root in the world is listed by the engine and a
 * child by its parent, so a move has to update both sides.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/type_registry.h"

namespace tales {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// Turns x and y and leaves z alone: (1, 0, 5) by 90 degrees gives about (0, 1, 5).
Vec3 Rotate(Vec3 v, float degrees) {
  float c = std::cos(degrees * kRadiansPerDegree);
  float s = std::sin(degrees * kRadiansPerDegree);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

bool GameObject::activeInHierarchy() const {
  if (!inWorld_ || destroyed_) return false;
  for (const GameObject* o = this; o != nullptr; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // For a root, being in the world stands in for an active parent. Under an inactive parent the
  // flag is stored and the engine is not called.
  bool parentActive = parent_ == nullptr ? inWorld_ && !destroyed_ : parent_->activeInHierarchy();
  activeSelf_ = active;
  if (!parentActive) return;
  if (active)
    engine().ActivateTree(*this);
  else
    engine().DeactivateTree(*this);
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return;
  // A cycle would make the walks up parent_ endless, so such a move is silently dropped.
  for (GameObject* p = parent; p != nullptr; p = p->parent_)
    if (p == this) return;  // an object cannot become its own descendant
  bool wasActive = activeInHierarchy();
  Engine& engine = this->engine();
  if (parent_ != nullptr)
    std::erase(parent_->ChildList(), this);
  else if (inWorld_)
    engine.RemoveRoot(*this);
  // The local transform is kept, so the object's world position may change with its new parent.
  parent_ = parent;
  if (parent != nullptr) {
    parent->ChildList().push_back(this);
    scene_ = parent->scene_;
  } else if (inWorld_) {
    engine.AddRoot(*this);
  }
  // A move between two active parents leaves the state as it was and triggers neither call.
  bool nowActive = activeInHierarchy();
  if (wasActive && !nowActive) engine.DeactivateTree(*this);
  if (!wasActive && nowActive) engine.ActivateTree(*this);
}

std::size_t GameObject::SiblingIndex() const {
  if (parent_ == nullptr) return 0;
  auto& siblings = parent_->ChildList();
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                  siblings.begin());
}

void GameObject::SetSiblingIndex(std::size_t index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->ChildList();
  // Removed first, so the index counts among the other siblings: in a, b, c, moving a to 1 gives
  // b, a, c. Too large an index means last.
  std::erase(siblings, this);
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())),
                  this);
}

GameObject* GameObject::Child(std::string_view childName) const {
  for (GameObject* child : children())
    if (child->name == childName) return child;
  return nullptr;
}

// Each step looks among direct children only, inactive ones included. An empty path gives the
// object itself.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    at = at->Child(path.substr(0, slash));
    if (at == nullptr) return nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
  Vec3 scaled{local.x * transform.localScale.x, local.y * transform.localScale.y,
              local.z * transform.localScale.z};
  // The order is scale, rotate, move. With scale 2, rotation 90 and position (5, 0, 0), the point
  // (1, 0, 0) becomes (2, 0, 0), (0, 2, 0), then (5, 2, 0).
  Vec3 inParent = Rotate(scaled, transform.localRotation) + transform.localPosition;
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse order, so the outermost parent comes first.
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 unrotated = Rotate(inParent - transform.localPosition, -transform.localRotation);
  // An axis scaled to 0 has lost its coordinate, so 0 is returned for it.
  auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {divide(unrotated.x, transform.localScale.x), divide(unrotated.y, transform.localScale.y),
          divide(unrotated.z, transform.localScale.z)};
}

Vec3 GameObject::WorldPosition() const {
  return parent_ ? parent_->TransformPoint(transform.localPosition) : transform.localPosition;
}

void GameObject::SetWorldPosition(Vec3 position) {
  transform.localPosition = parent_ ? parent_->InverseTransformPoint(position) : position;
}

float GameObject::WorldRotation() const {
  // Angles are summed without wrapping: 270 under 180 gives 450.
  return transform.localRotation + (parent_ ? parent_->WorldRotation() : 0.0f);
}

Vec3 GameObject::WorldScale() const {
  Vec3 s = transform.localScale;
  if (parent_ == nullptr) return s;
  Vec3 p = parent_->WorldScale();
  return {s.x * p.x, s.y * p.y, s.z * p.z};
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  const TypeInfo* wanted = TypeRegistry::Global().Find(typeName);
  if (wanted == nullptr) return nullptr;
  // IsA also accepts derived types; the first match in order of attachment wins.
  for (const auto& c : components_)
    if (c->type().IsA(*wanted)) return c.get();
  return nullptr;
}

Component& GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::Global().Find(typeName);
  assert(type != nullptr && type->create && "no component type of that name");
  return Attach(type->create(), *type);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
  component->gameObject_ = this;
  component->type_ = &type;
  // Taken before the move; the component stays at the same address when its owner changes.
  Component& attached = *component;
  components_.push_back(std::move(component));
  if (inWorld_) engine().OnComponentAttached(attached);
  return attached;
}

void GameObject::SendMessage(std::string_view method, const std::optional<std::string>& argument) {
  // Methods may attach components and so reallocate components_; the list taken here stays valid,
  // and newcomers miss this message.
  std::vector<Component*> receivers;
  receivers.reserve(components_.size());
  for (const auto& c : components_)
    receivers.push_back(c.get());
  for (Component* c : receivers)
    if (const MethodInfo* info = c->type().FindMethod(method)) info->call(*c, argument);
}

void SetActive(ObjectRef object, bool active) {
  if (GameObject* found = object.get()) found->SetActive(active);
}

}  // namespace tales
