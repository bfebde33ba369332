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

// Box2D rounds polygons with a skin for its solver; without a solver it would only make boxes
// overlap before they touch.
b2PolygonShape MakeBox(const BoxShape& box, Vec2 scale) {
  b2PolygonShape polygon;
  polygon.SetAsBox(0.5f * box.size.x * std::abs(scale.x), 0.5f * box.size.y * std::abs(scale.y),
                   Scaled(box.offset, scale), 0.0f);
  polygon.m_radius = 0.0f;
  return polygon;
}

b2CircleShape MakeCircle(const CircleShape& circle, Vec2 scale) {
  b2CircleShape result;
  result.m_radius = circle.radius * std::max(std::abs(scale.x), std::abs(scale.y));
  result.m_p = Scaled(circle.offset, scale);
  return result;
}

bool HasArea(const ColliderShape& shape, Vec2 scale) {
  if (const auto* box = std::get_if<BoxShape>(&shape))
    return box->size.x * std::abs(scale.x) > 0.0f && box->size.y * std::abs(scale.y) > 0.0f;
  return std::get<CircleShape>(shape).radius * std::max(std::abs(scale.x), std::abs(scale.y)) >
         0.0f;
}

}  // namespace

const b2Shape& WorldShape::Get() const {
  return std::visit([](const auto& s) -> const b2Shape& { return s; }, shape);
}

WorldShape MakeWorldShape(const ColliderShape& shape, const Pose& pose) {
  WorldShape result;
  constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
  result.transform.Set(ToB2(pose.position), pose.rotation * kRadiansPerDegree);
  if (const auto* box = std::get_if<BoxShape>(&shape))
    result.shape = MakeBox(*box, pose.scale);
  else
    result.shape = MakeCircle(std::get<CircleShape>(shape), pose.scale);
  result.Get().ComputeAABB(&result.aabb, result.transform, 0);
  // A position or rotation that is not finite shows in the box.
  result.empty = !HasArea(shape, pose.scale) || !IsFinite(result.aabb.lowerBound) ||
                 !IsFinite(result.aabb.upperBound);
  return result;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  return b2TestOverlap(a.aabb, b.aabb) &&
         b2TestOverlap(&a.Get(), 0, &b.Get(), 0, a.transform, b.transform);
}

bool Contains(const WorldShape& shape, b2Vec2 point) {
  return shape.Get().TestPoint(shape.transform, point);
}

std::optional<b2RayCastOutput> CastRay(const WorldShape& shape, const b2RayCastInput& input) {
  b2RayCastOutput output;
  if (!shape.Get().RayCast(&output, input, shape.transform, 0)) return std::nullopt;
  return output;
}

}  // namespace tales::physics2d
