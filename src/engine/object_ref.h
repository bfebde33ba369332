#pragma once
// Handles to scene objects: the engine that owns the object, an index into its object table and
// a generation, so a handle to a destroyed object turns empty instead of dangling, and resolves
// in its own engine only. Index zero means none.

#include <cstdint>

namespace tales {

class Engine;
class GameObject;

class ObjectRef {
 public:
  ObjectRef() = default;

  // The object, or nullptr once it is destroyed (or when the handle is empty).
  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return index_ == 0; }

  Engine* engine() const { return engine_; }
  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }
  friend bool operator==(const ObjectRef&, const ObjectRef&) = default;

 private:
  friend class Engine;
  ObjectRef(Engine& engine, std::uint32_t index, std::uint32_t generation)
      : engine_(&engine), index_(index), generation_(generation) {}

  Engine* engine_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// A reference to the component of type T on an object.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  explicit ComponentRef(ObjectRef object) : object_(object) {}

  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectRef object() const { return object_; }
  ObjectRef& object() { return object_; }

 private:
  ObjectRef object_;
};

}  // namespace tales
