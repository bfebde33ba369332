#pragma once
// A component that is drawn has a place in the drawing order: a sorting layer (the settings list
// the layers from back to front) and an order within it. Hit tests follow the same order, so
// what is drawn on top is what a tap reaches first. Each frame it says what it shows by adding
// draw commands to a list; the renderer draws them in that order. Frame effects add what lies
// over the whole frame.

#include "base/math.h"
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/name.h"

namespace tales {

class DrawList;

class Drawable : public Component {
 public:
  Name sortingLayerName = Name::kDefault;
  int sortingOrder = 0;

  // Adds what the component shows this frame, back to front. Called only while it is active and
  // enabled.
  virtual void Draw(DrawList& list) const = 0;

  // The sprite and the colour it shows, for an animation to change; nullptr for a drawable
  // without one.
  virtual SpriteRef* shownSprite() { return nullptr; }
  virtual Color* shownColor() { return nullptr; }
};

// A component that changes how the whole frame is drawn, such as a light or a post effect, and
// so has no place in the drawing order. Each frame, while active and enabled, it adds its frame
// commands to the list.
class FrameEffect : public Component {
 public:
  virtual void AddTo(DrawList& list) const = 0;
};

}  // namespace tales
