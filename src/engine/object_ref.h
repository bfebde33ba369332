#pragma once
// Handles to scene objects: an index into the engine's object table and a generation, so a
// handle to a destroyed object turns empty instead of dangling. Zero means none.

#include <cstdint>

namespace tales {

class GameObject;

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::uint32_t index, std::uint32_t generation)
      : index_(index), generation_(generation) {}

  // The object, or nullptr once it is destroyed (or when the handle is empty).
  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return index_ == 0; }

  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }
  friend bool operator==(const ObjectRef&, const ObjectRef&) = default;

 private:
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
