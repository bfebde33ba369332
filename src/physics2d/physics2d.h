#pragma once
// 2D overlap: colliders with a shape and a pose, the trigger and collision pairs they form from one
// physics step to the next, and point and ray queries. There are no bodies and no response: the
// engine moves colliders with its transforms and turns the events into component hooks.

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "base/math.h"

namespace tales {

namespace physics2d {
struct WorldState;
}

// A collider by slot and generation. `index` is the slot plus one, so a value-initialised id ({})
// names no collider; an id of a destroyed collider stays stale even after its slot is reused.
struct ColliderId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool IsNone() const { return index == 0; }
  friend bool operator==(ColliderId, ColliderId) = default;
};

// An axis-aligned box, size and offset in the collider's own units (before scale).
struct BoxShape {
  Vec2 size{};
  Vec2 offset{};
  friend bool operator==(const BoxShape&, const BoxShape&) = default;
};

// A circle; under a non-uniform scale the radius takes the larger of the two scales.
struct CircleShape {
  float radius = 0.0f;
  Vec2 offset{};
  friend bool operator==(const CircleShape&, const CircleShape&) = default;
};

using ColliderShape = std::variant<BoxShape, CircleShape>;

// Where a collider is in the world: scale, then a rotation in degrees (counter-clockwise with y
// up), then the position. A negative scale mirrors the offset.
struct Pose {
  Vec2 position{};
  float rotation = 0.0f;
  Vec2 scale{1.0f, 1.0f};
  friend bool operator==(const Pose&, const Pose&) = default;
};

struct ColliderDef {
  ColliderShape shape{};
  Pose pose{};
  bool trigger = false;
  bool enabled = true;
  std::uint64_t userValue = 0;  // the engine's way back to its component
};

// A collider as results name it: the user value outlives the id, so events about a destroyed
// collider still reach its owner.
struct ColliderRef {
  ColliderId id{};
  std::uint64_t userValue = 0;
  friend bool operator==(const ColliderRef&, const ColliderRef&) = default;
};

enum class ContactKind {
  TriggerBegin,    // at least one of the pair is a trigger, and they started to overlap
  TriggerEnd,      // such a pair stopped overlapping, or one side was destroyed or disabled
  CollisionBegin,  // two solid colliders started to touch
};

// `a` is the collider created first.
struct ContactEvent {
  ContactKind kind = ContactKind::TriggerBegin;
  ColliderRef a{};
  ColliderRef b{};
  friend bool operator==(const ContactEvent&, const ContactEvent&) = default;
};

struct Aabb {
  Vec2 lower{};
  Vec2 upper{};
  friend bool operator==(Aabb, Aabb) = default;
};

struct RayHit {
  ColliderRef collider{};
  Vec2 point{};
  float distance = 0.0f;
  float fraction = 0.0f;  // of the ray's length, after the cut to kMaxRayDistance
  // Unit length; a ray that starts inside a shape hits it at once, facing back. Zero for a ray
  // with no direction.
  Vec2 normal{};
};

// Longer rays, an infinite one included, are cut to this length.
inline constexpr float kMaxRayDistance = 1.0e6f;

// The colliders of the open scenes. A box with no area or a circle with no radius, a disabled
// collider and one with a non-finite pose take part in nothing. Operations on an id that names no
// live collider do nothing. Main thread only.
class ColliderWorld {
 public:
  ColliderWorld();
  ~ColliderWorld();
  ColliderWorld(const ColliderWorld&) = delete;
  ColliderWorld& operator=(const ColliderWorld&) = delete;

  ColliderId Create(const ColliderDef& def);
  // The pairs it was in end at the next step.
  void Destroy(ColliderId id);
  bool IsAlive(ColliderId id) const;

  void SetPose(ColliderId id, const Pose& pose);
  void SetShape(ColliderId id, const ColliderShape& shape);
  // A pair that changes between trigger and solid while overlapping ends as the one and begins as
  // the other.
  void SetTrigger(ColliderId id, bool trigger);
  void SetEnabled(ColliderId id, bool enabled);

  // The contact events since the last step: trigger ends, then trigger begins, then collision
  // begins, each group ordered by the creation order of its pairs (the older side first, then
  // the older other side). Ends come first so that a collider replaced within one step leaves
  // before its successor enters.
  std::vector<ContactEvent> Step();

  // The world box of a live collider's shape, whether it takes part or not.
  std::optional<Aabb> Bounds(ColliderId id) const;
  // Every collider whose shape holds the point (edges included), in creation order.
  std::vector<ColliderRef> OverlapPoint(Vec2 point) const;
  // The nearest hit along the ray; `direction` need not be unit length. A zero direction asks
  // what lies under the origin: the colliders holding it are hit there, whatever the distance.
  std::optional<RayHit> RayCast(Vec2 origin, Vec2 direction, float maxDistance) const;
  // Every hit along the ray, nearest first (equal distances in creation order).
  std::vector<RayHit> RayCastAll(Vec2 origin, Vec2 direction, float maxDistance) const;

 private:
  std::unique_ptr<physics2d::WorldState> state_;
};

}  // namespace tales
