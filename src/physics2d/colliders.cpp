/*
 * Keeps the collision world up to date with the scene's colliders and turns its results back into
 * components. Enabling a collider registers it under a fresh number, which the world carries as
 * its user value and Find maps back to the pointer. Transforms and fields are polled: SyncPoses
 * compares each listed collider with what was last sent, before every step and every point or ray
 * query. Step then passes contact events to the components on both objects, while point queries
 * sort their finds by draw order.
 */
#include "physics2d/colliders.h"

#include <algorithm>

#include "engine/drawable.h"
#include "engine/engine.h"
#include "engine/sorting_layers.h"

namespace tales {
namespace {

Pose PoseOf(const GameObject& object) {
  Vec3 position = object.WorldPosition();
  Vec3 scale = object.WorldScale();
  return {{position.x, position.y}, object.WorldRotation(), {scale.x, scale.y}};
}

// Higher draws later, on top: the sprite's layer and order, then nearness to the camera.
struct DrawKey {
  // Compared in the order declared, so moving a field changes the sort: layer 2 with order 0 beats
  // layer 1 with order 9.
  int layer = 0;
  int order = 0;
  float nearness = 0;
  friend auto operator<=>(const DrawKey&, const DrawKey&) = default;
};

DrawKey DrawKeyOf(const GameObject& object, const std::vector<std::string>& layers) {
  DrawKey key;
  // An object at z -1 counts as nearer than one at 2. Without a Drawable, layer and order stay 0.
  key.nearness = -object.WorldPosition().z;
  if (const auto* drawn = object.GetComponent<Drawable>()) {
    key.layer = SortingLayerIndex(layers, drawn->sortingLayerName);
    key.order = drawn->sortingOrder;
  }
  return key;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Colliders.

Rect Collider2D::bounds() const {
  Vec2 at = gameObject().WorldPosition().xy();
  if (id_.IsNone()) return {at, at};
  // Nothing is synced here, so a transform changed since the last step or query does not show in
  // the box yet.
  auto box = engine().Service<Physics2D>().world_.Bounds(id_);
  if (!box) return {at, at};
  return {box->lower, box->upper};
}

void Collider2D::OnEnable() {
  engine().Service<Physics2D>().Add(*this);
}
void Collider2D::OnDisable() {
  engine().Service<Physics2D>().Remove(*this);
}
// Freed at once after this: pairs it is still in end unheard, as no side may be told of it.
void Collider2D::OnDestroy() {
  engine().Service<Physics2D>().Forget(*this);
}

void Collider2D::Describe(TypeBuilder<Collider2D>& type) {
  type.Help("What every touch area of an object shares.")
      .Field("isTrigger", &Collider2D::isTrigger)
      .Field("offset", &Collider2D::offset);
}

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& type) {
  type.Help("A rectangular area of an object that touches and taps find.")
      .Base<Collider2D>()
      .Field("size", &BoxCollider2D::size);
}

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& type) {
  type.Help("A round area of an object that touches and taps find.")
      .Base<Collider2D>()
      .Field("radius", &CircleCollider2D::radius);
}

// ---------------------------------------------------------------------------------------------
// The physics service.

Physics2D::Physics2D(Engine& engine) : engine_(engine) {
  engine.SetPhysicsStep([this] { Step(); });
}

Physics2D::~Physics2D() = default;

void Physics2D::Add(Collider2D& collider) {
  if (!collider.id_.IsNone()) return;
  // A number is not handed out twice, so a collider switched off and on again counts as a new one.
  std::uint64_t value = nextValue_++;
  ColliderDef def;
  def.shape = collider.Shape();
  def.pose = PoseOf(collider.gameObject());
  def.trigger = collider.isTrigger;
  def.userValue = value;
  collider.id_ = world_.Create(def);
  collider.value_ = value;
  // Kept so that the next SyncPoses resends only what changes after this.
  collider.sentPose_ = def.pose;
  collider.sentShape_ = def.shape;
  collider.sentTrigger_ = def.trigger;
  colliders_[value] = &collider;
  collider.listed_ = listed_.size();
  listed_.push_back(&collider);
}

void Physics2D::Remove(Collider2D& collider) {
  if (collider.id_.IsNone()) return;
  colliders_.erase(collider.value_);
  // The last entry fills the gap, which avoids shifting the rest: removing B from A, B, C, D
  // leaves A, D, C with D now at place 1. Nothing may rely on the list's order.
  Collider2D* last = listed_.back();
  listed_[collider.listed_] = last;
  last->listed_ = collider.listed_;
  listed_.pop_back();
  departed_[collider.value_] = &collider;
  world_.Destroy(collider.id_);
  // An empty id marks the collider as unregistered, so a second Remove returns at once and Add
  // works again.
  collider.id_ = {};
}

void Physics2D::Forget(Collider2D& collider) {
  Remove(collider);
  departed_.erase(collider.value_);
}

Collider2D* Physics2D::Find(std::uint64_t userValue) const {
  if (auto it = colliders_.find(userValue); it != colliders_.end()) return it->second;
  if (auto it = departed_.find(userValue); it != departed_.end()) return it->second;
  return nullptr;
}

void Physics2D::SyncPoses() {
  for (Collider2D* collider : listed_) {
    if (Pose pose = PoseOf(collider->gameObject()); !(pose == collider->sentPose_)) {
      collider->sentPose_ = pose;
      world_.SetPose(collider->id_, pose);
    }
    // Shape() is built from the current fields, so a changed size, radius or offset is picked up
    // here without a setter.
    if (ColliderShape shape = collider->Shape(); !(shape == collider->sentShape_)) {
      collider->sentShape_ = shape;
      world_.SetShape(collider->id_, shape);
    }
    if (collider->isTrigger != collider->sentTrigger_) {
      collider->sentTrigger_ = collider->isTrigger;
      world_.SetTrigger(collider->id_, collider->isTrigger);
    }
  }
}

void Physics2D::Step() {
  SyncPoses();
  // The events are a finished list of their own, so a hook that adds or removes colliders does not
  // disturb this loop.
  for (const ContactEvent& event : world_.Step()) {
    // Each side hears of the other while both still exist; a hook may remove either.
    auto tell = [&](std::uint64_t self, std::uint64_t otherValue) {
      Collider2D* collider = Find(self);
      Collider2D* other = Find(otherValue);
      if (collider == nullptr || other == nullptr) return;
      NotifyComponents(collider->gameObject(), [&](Component& c) {
        switch (event.kind) {
          case ContactKind::TriggerBegin:
            c.OnTriggerBegin(*other);
            break;
          case ContactKind::TriggerEnd:
            c.OnTriggerEnd(*other);
            break;
          case ContactKind::CollisionBegin:
            c.OnCollisionBegin(*other);
            break;
        }
      });
    };
    // The collider created first hears first. Each call looks both sides up again, as hooks run by
    // the first may have changed the maps.
    tell(event.a.userValue, event.b.userValue);
    tell(event.b.userValue, event.a.userValue);
  }
  departed_.clear();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point) {
  SyncPoses();
  std::vector<Collider2D*> found;
  for (const ColliderRef& ref : world_.OverlapPoint(point))
    if (Collider2D* collider = Find(ref.userValue)) found.push_back(collider);
  const std::vector<std::string>& layers = engine_.sortingLayers;
  // Top first. The world answers in creation order, and the stable sort keeps that order among
  // equal keys.
  std::stable_sort(found.begin(), found.end(), [&](Collider2D* x, Collider2D* y) {
    return DrawKeyOf(x->gameObject(), layers) > DrawKeyOf(y->gameObject(), layers);
  });
  return found;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point) {
  auto found = OverlapPointAll(point);
  return found.empty() ? nullptr : found.front();
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
  SyncPoses();
  // Hits come nearest first, so the first one with a known collider is the answer.
  for (const RayHit& hit : world_.RayCastAll(origin, direction, distance))
    if (Collider2D* collider = Find(hit.collider.userValue))
      return RaycastHit2D{collider, hit.point, hit.normal, hit.distance};
  return std::nullopt;
}

}  // namespace tales
