#pragma once
// Sprite displays: a sprite drawn at its object's transform, tinted, in a sorting layer and order.

#include <string>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/type_registry.h"

namespace tales {

class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;
  Color color;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // The world rectangle the sprite covers; empty at the object's position without a sprite.
  Rect Bounds() const;

  static void Describe(TypeBuilder<SpriteRenderer>& type);
  std::string DumpState() const override;
};

}  // namespace tales
