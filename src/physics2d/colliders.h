#pragma once
// 2D colliders on scene objects, and the queries the games ask of them. A collider follows its
// object's transform at every physics step; its object's components hear of trigger begin and
// end and of collision begin.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/math.h"
#include "engine/component.h"
#include "engine/type_registry.h"
#include "physics2d/physics2d.h"

namespace tales {

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;

  // The world box around the collider; empty at the object's position while it is switched off.
  Rect bounds() const;

  static void Describe(TypeBuilder<Collider2D>& type);
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  virtual ColliderShape Shape() const = 0;

 private:
  friend class Physics2D;
  ColliderId id_;
  std::uint64_t value_ = 0;  // the key the physics service knows it by
  std::size_t listed_ = 0;   // its place in the service's list of colliders taking part
  // What the collision world was last told, kept here so that a collider at rest costs a
  // comparison on memory already at hand rather than a visit to the world's slot.
  Pose sentPose_;
  ColliderShape sentShape_;
  bool sentTrigger_ = false;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  static void Describe(TypeBuilder<BoxCollider2D>& type);

 protected:
  ColliderShape Shape() const override { return BoxShape{size, offset}; }
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  static void Describe(TypeBuilder<CircleCollider2D>& type);

 protected:
  ColliderShape Shape() const override { return CircleShape{radius, offset}; }
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
};

// An engine's 2D physics: one of the parts made with the engine, found as its service. It steps
// with the engine's physics steps and orders what it finds by the settings' sorting layers.
class Physics2D {
 public:
  explicit Physics2D(Engine& engine);
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // The colliders at a world point, the one drawn on top first.
  std::vector<Collider2D*> OverlapPointAll(Vec2 point);
  Collider2D* OverlapPoint(Vec2 point);
  std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction,
                                      float distance = kMaxRayDistance);

 private:
  friend class Collider2D;
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  void Forget(Collider2D& collider);
  Collider2D* Find(std::uint64_t userValue) const;
  // Tells the world of every collider whose pose, shape or kind changed since the last sync.
  void SyncPoses();
  void Step();

  Engine& engine_;
  ColliderWorld world_;
  std::unordered_map<std::uint64_t, Collider2D*> colliders_;
  std::vector<Collider2D*> listed_;  // the same colliders, in one run of memory for the sync
  // Switched off since the last step: their pairs still end, and both sides hear of it.
  std::unordered_map<std::uint64_t, Collider2D*> departed_;
  std::uint64_t nextValue_ = 1;
};

}  // namespace tales
