// Questions about the colliders as they stand now: bounds, point and ray queries.

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "physics2d/physics2d.h"
#include "physics2d/world_state.h"

namespace tales {

using physics2d::Collider;
using physics2d::FromB2;
using physics2d::ToB2;

namespace {

struct SortedHit {
  std::uint64_t serial;
  RayHit hit;

  friend bool operator<(const SortedHit& x, const SortedHit& y) {
    return std::tie(x.hit.distance, x.serial) < std::tie(y.hit.distance, y.serial);
  }
};

bool IsFinite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// The colliders whose shape holds the point, as (serial, slot). Box2D's point tests take a point
// that is not a number for inside, so such a point is turned away first.
std::vector<std::pair<std::uint64_t, std::uint32_t>> CollidersAt(const physics2d::WorldState& state,
                                                                 Vec2 point) {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> found;
  if (!IsFinite(point)) return found;
  b2AABB box{ToB2(point), ToB2(point)};
  physics2d::QueryTree(state.tree, box, [&](std::int32_t proxy) {
    std::uint32_t slot = state.SlotOf(proxy);
    const Collider& collider = state.slots[slot];
    if (physics2d::Contains(collider.world, ToB2(point))) found.emplace_back(collider.serial, slot);
  });
  std::sort(found.begin(), found.end());
  return found;
}

// Hits along the ray. For the nearest one only, the ray is cut at each hit so that farther
// colliders are skipped; hits at the same distance are all kept for the tie by creation order.
std::vector<SortedHit> CollectHits(const physics2d::WorldState& state, Vec2 origin, Vec2 direction,
                                   float maxDistance, bool nearestOnly) {
  std::vector<SortedHit> hits;
  if (!IsFinite(origin) || !IsFinite(direction)) return hits;
  if (direction == Vec2{}) {
    for (auto [serial, slot] : CollidersAt(state, origin))
      hits.push_back({serial, {state.RefOf(slot), origin, 0.0f, 0.0f, {}}});
    return hits;
  }
  if (!(maxDistance > 0.0f)) return hits;
  // Scaled down first so that a long direction does not overflow on the way to unit length.
  float largest = std::max(std::abs(direction.x), std::abs(direction.y));
  b2Vec2 unit(direction.x / largest, direction.y / largest);
  unit.Normalize();
  float distance = std::min(maxDistance, kMaxRayDistance);
  b2RayCastInput input{ToB2(origin), ToB2(origin) + distance * unit, 1.0f};
  // Far from the origin a short ray can round away to nothing.
  if (!((input.p2 - input.p1).LengthSquared() > 0.0f)) return hits;
  physics2d::RayCastTree(state.tree, input, [&](const b2RayCastInput& in, std::int32_t proxy) {
    std::uint32_t slot = state.SlotOf(proxy);
    const Collider& collider = state.slots[slot];
    float fraction;
    b2Vec2 normal;
    if (physics2d::Contains(collider.world, in.p1)) {
      fraction = 0.0f;
      normal = -unit;
    } else if (auto output = physics2d::CastRay(collider.world, in)) {
      fraction = output->fraction;
      normal = output->normal;
    } else {
      return in.maxFraction;
    }
    b2Vec2 point = in.p1 + fraction * (in.p2 - in.p1);
    hits.push_back(
        {collider.serial,
         {state.RefOf(slot), FromB2(point), fraction * distance, fraction, FromB2(normal)}});
    // A fraction of zero would stop the cast before the ties at the origin are found.
    return nearestOnly && fraction > 0.0f ? fraction : in.maxFraction;
  });
  return hits;
}

}  // namespace

std::optional<Aabb> ColliderWorld::Bounds(ColliderId id) const {
  const Collider* collider = state_->Find(id);
  if (!collider) return std::nullopt;
  const b2AABB& box = collider->world.aabb;
  return Aabb{FromB2(box.lowerBound), FromB2(box.upperBound)};
}

std::vector<ColliderRef> ColliderWorld::OverlapPoint(Vec2 point) const {
  std::vector<ColliderRef> result;
  for (auto [serial, slot] : CollidersAt(*state_, point))
    result.push_back(state_->RefOf(slot));
  return result;
}

std::optional<RayHit> ColliderWorld::RayCast(Vec2 origin, Vec2 direction, float maxDistance) const {
  auto hits = CollectHits(*state_, origin, direction, maxDistance, true);
  if (hits.empty()) return std::nullopt;
  return std::min_element(hits.begin(), hits.end())->hit;
}

std::vector<RayHit> ColliderWorld::RayCastAll(Vec2 origin, Vec2 direction,
                                              float maxDistance) const {
  auto hits = CollectHits(*state_, origin, direction, maxDistance, false);
  std::sort(hits.begin(), hits.end());
  std::vector<RayHit> result;
  result.reserve(hits.size());
  for (const auto& sorted : hits)
    result.push_back(sorted.hit);
  return result;
}

}  // namespace tales
