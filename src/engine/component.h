#pragma once
// The base of every behaviour attached to a scene object. The engine calls the hooks at fixed
// moments; a switched-off component stays attached and gets no frame hooks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/math.h"
#include "engine/input.h"
#include "engine/object_pool.h"
#include "engine/object_ref.h"
#include "engine/routine.h"

namespace tales {

class Collider2D;
class Engine;
class GameObject;
struct TypeInfo;

struct PointerEvent {
  Vec2 screenPosition;
  Vec3 worldPosition;
  PointerId pointer = kPrimaryPointer;
};

using RoutineId = std::uint64_t;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  static void* operator new(std::size_t size) { return detail::PoolAllocate(size); }
  static void operator delete(void* block, std::size_t size) { detail::PoolFree(block, size); }

  GameObject& gameObject() const { return *gameObject_; }
  // The engine of its object, where its routines run and its services are.
  Engine& engine() const;
  const TypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Starts a routine at once; it runs until its first wait within this call.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Calls the method registered under `method` on this component after scaled seconds.
  void Invoke(std::string_view method, double scaledSeconds);
  void CancelInvoke();

  // Hooks. OnCreate runs when the object is first active (at once when it is created active);
  // OnStart once before the first frame; OnUpdate every frame; OnFixedUpdate every physics step.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnFixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerBegin(Collider2D& /*other*/) {}
  virtual void OnTriggerEnd(Collider2D& /*other*/) {}
  virtual void OnCollisionBegin(Collider2D& /*other*/) {}
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  // A draggable of the object took it, moved it with the pointer, and let it go (after it was
  // put back, when it goes back).
  virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& /*event*/) {}
  virtual void OnEndDrag(const PointerEvent& /*event*/) {}
  virtual void OnTap() {}

  // A short description of what the component shows, for scene dumps ("" when nothing).
  virtual std::string DumpState() const { return {}; }
  // Checks the structure the component expects of its scene (named children, tags, counts);
  // each problem is one line. Runs when a scene is validated, before anything runs.
  virtual void Validate(std::vector<std::string>& /*problems*/) const {}

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;               // OnCreate has run
  bool started_ = false;               // OnStart has run
  bool live_ = false;                  // OnEnable has run without an OnDisable since
  std::uint32_t startSlot_ = kNoSlot;  // in the engine's list of components waiting to start
  std::uint32_t updateSlot_ = kNoSlot;
  std::uint32_t fixedSlot_ = kNoSlot;
  static constexpr std::uint32_t kNoSlot = 0xffffffff;
};

}  // namespace tales
