/*
 * Turns a collider's shape and pose into the compact WorldShape and answers overlap, point and ray
 * tests on it. MakeWorldShape folds the scale into the measures and leaves position and rotation
 * to the transform. The tests then build a short-lived Box2D shape from those measures. They do
 * not look at `empty`, so callers have to keep empty shapes out.
 */
#include "physics2d/world_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tales::physics2d {
namespace {

bool IsFinite(b2Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

b2Vec2 Scaled(Vec2 v, Vec2 scale) {
  return {v.x * scale.x, v.y * scale.y};
}

// A negative scale mirrors a shape without shrinking it, hence the absolute values. A box needs
// extent on both axes: size 2 by 1 at scale (-3, 0) has no area.
bool HasArea(const ColliderShape& shape, Vec2 scale) {
  if (const auto* box = std::get_if<BoxShape>(&shape))
    return box->size.x * std::abs(scale.x) > 0.0f && box->size.y * std::abs(scale.y) > 0.0f;
  return std::get<CircleShape>(shape).radius * std::max(std::abs(scale.x), std::abs(scale.y)) >
         0.0f;
}

// Box2D's shape for the exact tests, made where it is needed.
class B2Shape {
 public:
  explicit B2Shape(const WorldShape& world) {
    if (world.circle) {
      circle_.m_radius = world.half.x;
      circle_.m_p = world.center;
      return;
    }
    polygon_.SetAsBox(world.half.x, world.half.y, world.center, 0.0f);
    // Box2D rounds polygons with a skin for its solver; without a solver it would only make
    // boxes overlap before they touch.
    polygon_.m_radius = 0.0f;
    shape_ = &polygon_;
  }
  // shape_ points into the object itself, so a copy would point at the original's member.
  B2Shape(const B2Shape&) = delete;
  B2Shape& operator=(const B2Shape&) = delete;
  const b2Shape* operator->() const { return shape_; }
  const b2Shape* get() const { return shape_; }

 private:
  b2PolygonShape polygon_;
  b2CircleShape circle_;
  const b2Shape* shape_ = &circle_;
};

}  // namespace

WorldShape MakeWorldShape(const ColliderShape& shape, const Pose& pose) {
  WorldShape result;
  constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
  result.transform.Set(ToB2(pose.position), pose.rotation * kRadiansPerDegree);
  if (const auto* box = std::get_if<BoxShape>(&shape)) {
    result.half = {0.5f * box->size.x * std::abs(pose.scale.x),
                   0.5f * box->size.y * std::abs(pose.scale.y)};
    result.center = Scaled(box->offset, pose.scale);
  } else {
    const auto& circle = std::get<CircleShape>(shape);
    result.circle = true;
    // A circle stays a circle under uneven scale and takes the larger axis: radius 0.5 at scale
    // (1, -3) becomes 1.5.
    result.half = {circle.radius * std::max(std::abs(pose.scale.x), std::abs(pose.scale.y)), 0};
    result.center = Scaled(circle.offset, pose.scale);
  }
  B2Shape(result)->ComputeAABB(&result.aabb, result.transform, 0);
  // A position or rotation that is not finite shows in the box.
  result.empty = !HasArea(shape, pose.scale) || !IsFinite(result.aabb.lowerBound) ||
                 !IsFinite(result.aabb.upperBound);
  return result;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  // The cheap box test comes first and spares most distant pairs the exact one.
  return b2TestOverlap(a.aabb, b.aabb) &&
         b2TestOverlap(B2Shape(a).get(), 0, B2Shape(b).get(), 0, a.transform, b.transform);
}

bool Contains(const WorldShape& shape, b2Vec2 point) {
  return B2Shape(shape)->TestPoint(shape.transform, point);
}

std::optional<b2RayCastOutput> CastRay(const WorldShape& shape, const b2RayCastInput& input) {
  b2RayCastOutput output;
  if (!B2Shape(shape)->RayCast(&output, input, shape.transform, 0)) return std::nullopt;
  return output;
}

}  // namespace tales::physics2d
