#pragma once
// A collider's shape placed in the world as Box2D's collision functions take it, and the exact
// tests on it. Internal to the 2D overlap adapter.

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <optional>
#include <variant>

#include "physics2d/physics2d.h"

namespace tales::physics2d {

// Kept small, as every collider holds one: the shape's measures after scale, from which Box2D's
// own shape is made only for the exact tests.
struct WorldShape {
  b2Transform transform{b2Vec2(0.0f, 0.0f), b2Rot(0.0f)};
  b2AABB aabb{b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f)};
  b2Vec2 center{0.0f, 0.0f};  // in the collider's own frame
  b2Vec2 half{0.0f, 0.0f};    // a box's half extents; a circle's radius in x
  bool circle = false;
  bool empty = true;  // no area, or a pose that is not finite: touches nothing
};

WorldShape MakeWorldShape(const ColliderShape& shape, const Pose& pose);

bool Overlaps(const WorldShape& a, const WorldShape& b);
bool Contains(const WorldShape& shape, b2Vec2 point);
// Where a ray from outside the shape enters it; rays from inside find nothing.
std::optional<b2RayCastOutput> CastRay(const WorldShape& shape, const b2RayCastInput& input);

inline b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

}  // namespace tales::physics2d
