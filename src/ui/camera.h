#pragma once
// The orthographic camera. Screen points are pixels from the bottom-left corner of the screen.

#include "base/math.h"
#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

class Engine;

class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the visible height in world units
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

  // The engine's camera tagged "MainCamera" among the active ones, else its first active camera.
  static Camera* main(const Engine& engine);

  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  // The world rectangle the screen shows.
  Rect ViewRect() const;

  static void Describe(TypeBuilder<Camera>& type);
};

}  // namespace tales
