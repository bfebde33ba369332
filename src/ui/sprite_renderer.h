#pragma once
// Sprite displays: a sprite drawn at its object's transform, tinted, in a sorting layer and order.

#include <string>

#include "base/math.h"
#include "engine/assets.h"
#include "engine/drawable.h"
#include "engine/type_registry.h"

namespace tales {

class SpriteRenderer : public Drawable {
 public:
  SpriteRef sprite;
  Color color;

  // The world rectangle the sprite covers; empty at the object's position without a sprite.
  Rect Bounds() const;

  void Draw(DrawList& list) const override;
  SpriteRef* shownSprite() override { return &sprite; }
  Color* shownColor() override { return &color; }
  static void Describe(TypeBuilder<SpriteRenderer>& type);
  std::string DumpState() const override;
};

}  // namespace tales
