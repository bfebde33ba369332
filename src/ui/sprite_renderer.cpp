/*
 * Places a sprite in the world by its object's position, scale and rotation. Bounds works out the
 * upright box around the turned sprite, while Draw sends the unturned rectangle with the angle
 * beside it. Without a sprite, Bounds is a single point and Draw adds nothing.
 */
#include "ui/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/sorting_layers.h"

namespace tales {

Rect SpriteRenderer::Bounds() const {
  const GameObject& object = gameObject();
  Vec2 center = object.WorldPosition().xy();
  if (!sprite) return {center, center};
  Vec3 scale = object.WorldScale();
  // A mirrored object has a negative scale; without abs the box would have its corners swapped.
  float halfW = std::abs(sprite->size.x * scale.x) / 2;
  float halfH = std::abs(sprite->size.y * scale.y) / 2;
  // A rotated sprite covers the box around its rotated corners.
  float radians = object.WorldRotation() * std::numbers::pi_v<float> / 180;
  float c = std::abs(std::cos(radians));
  float s = std::abs(std::sin(radians));
  // Half sizes 2 and 1 turned by 90 degrees give c = 0 and s = 1, so the box has half sizes 1 and
  // 2.
  Vec2 half{halfW * c + halfH * s, halfW * s + halfH * c};
  return {center - half, center + half};
}

void SpriteRenderer::Draw(DrawList& list) const {
  if (!sprite) return;
  const GameObject& object = gameObject();
  Vec2 center = object.WorldPosition().xy();
  Vec3 scale = object.WorldScale();
  Vec2 size{sprite->size.x * scale.x, sprite->size.y * scale.y};
  Vec2 half{std::abs(size.x) / 2, std::abs(size.y) / 2};
  // The rectangle keeps a positive size and the sign goes into the flips: a width of -3 is drawn 3
  // wide with flipX set.
  list.Add(SpriteCommand{.sprite = sprite.get(),
                         .tint = color,
                         .rect = {center - half, center + half},
                         .rotation = object.WorldRotation(),
                         .flipX = size.x < 0,
                         .flipY = size.y < 0,
                         .crop = {}});
}

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
  type.Help("Draws a sprite at its object, tinted, in a sorting layer and order.")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingLayerName", &SpriteRenderer::sortingLayerName, KnownSortingLayer)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

std::string SpriteRenderer::DumpState() const {
  return "sprite " + (sprite ? sprite->name : std::string("none"));
}

}  // namespace tales
