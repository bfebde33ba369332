#pragma once
// The orthographic camera. Screen points are pixels from the bottom-left corner of the screen.
// The main camera gives each frame its view of the world.

#include "base/math.h"
#include "engine/drawable.h"
#include "engine/type_registry.h"

namespace tales {

class Engine;

class Camera : public FrameEffect {
 public:
  float orthographicSize = 5;  // half the visible height in world units
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

  // The engine's camera tagged "MainCamera" among the active ones, else its first active camera.
  static Camera* main(const Engine& engine);

  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  // The world rectangle the screen shows.
  Rect ViewRect() const;

  void AddTo(DrawList& list) const override;

  static void Describe(TypeBuilder<Camera>& type);
};

}  // namespace tales
