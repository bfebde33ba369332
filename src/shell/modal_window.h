#pragma once
// A window drawn by code over whatever the open scene shows, so no scene has to carry it: a shade
// over the whole view that takes every tap beneath it, a panel in the middle and the window's
// own texts and buttons above both. It sits at the main camera, scaled to its view, and above the
// orders scenes use, so one dialog is reachable at a time. Positions and sizes are in the units of
// a camera of half height 5 (the view is 17.8 by 10 on a 16:9 screen).

#include <functional>
#include <string>

#include "base/math.h"
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class Engine;
class GameObject;

// An opaque colour written as 0xRRGGBB.
constexpr Color Rgb(unsigned hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255, static_cast<float>((hex >> 8) & 0xff) / 255,
          static_cast<float>(hex & 0xff) / 255, 1};
}

// Marks the root of a code-drawn window.
class ModalWindow : public Component {
 public:
  static void Describe(TypeBuilder<ModalWindow>& type);
};

// The open code-drawn window, nullptr when there is none.
GameObject* OpenModalWindow(const Engine& engine);

// A new window, a root of the active scene, with its shade and a panel of `panelSize`.
GameObject& MakeModalWindow(Engine& engine, std::string name, Vec2 panelSize);

// Takes the window away at once (it stops drawing and taking taps) and destroys it at the end of
// the frame.
void CloseModalWindow(GameObject& window);

struct ModalText {
  Vec2 position;
  Vec2 size;
  int fontSize = 32;
  Color color;
  bool wrap = false;
};

Text& AddModalText(GameObject& parent, std::string name, std::string text, const ModalText& look);

// A drawn shape that takes no taps.
Image& AddModalShape(GameObject& parent, std::string name, SpriteShape shape, Vec2 position,
                     Vec2 size, Color color);

struct ModalButton {
  Vec2 position;
  Vec2 size;
  Color fill;
  SpriteShape shape = SpriteShape::RoundedRectangle;
  int fontSize = 40;
  Color captionColor;
};

Button& AddModalButton(GameObject& parent, std::string name, std::string caption,
                       const ModalButton& look, std::function<void()> action);

}  // namespace tales
