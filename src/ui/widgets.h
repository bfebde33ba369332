#pragma once
// Interface widgets, drawn over the scene in the "UI" sorting layer unless set otherwise:
// text labels, images with a fill amount, buttons, sliders, and text meshes placed in the world.
// Positions and sizes are world units of the object's transform; font sizes are design pixels.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/math.h"
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/drawable.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"

namespace tales {

// What every drawn widget has: a tint, a place in the drawing order and a size.
class Graphic : public Drawable {
 public:
  Graphic() { sortingLayerName = "UI"; }

  Color color;
  Vec2 size{1, 1};

  // The world rectangle the widget covers, centred on its object.
  Rect Bounds() const;

  // A plain graphic shows nothing: it gives its object an area to tap and a place in the order.
  void Draw(DrawList& /*list*/) const override {}
  Color* shownColor() override { return &color; }

  static void Describe(TypeBuilder<Graphic>& type);

 protected:
  // Its colour, dimmed while a button on its object does not take taps.
  Color ShownColor() const;
};

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::pair<const char*, TextAlignment> values[] = {
      {"left", TextAlignment::Left},
      {"center", TextAlignment::Center},
      {"right", TextAlignment::Right}};
};

class Text : public Graphic {
 public:
  Text() { color = {0, 0, 0, 1}; }
  std::string text;
  int fontSize = 36;
  TextAlignment alignment = TextAlignment::Center;
  // Breaks lines at spaces to the width of `size`; without it the lines stay as written and
  // only shrink to fit (a text that cannot fit even so is broken all the same).
  bool wrap = true;

  void Draw(DrawList& list) const override;
  static void Describe(TypeBuilder<Text>& type);
  std::string DumpState() const override;
};

// A text placed in the scene like a sprite, sorted with the sprites.
class TextMesh : public Text {
 public:
  TextMesh() { sortingLayerName = "Default"; }
  static void Describe(TypeBuilder<TextMesh>& type);
};

enum class FillMethod { Horizontal, Vertical };
template <>
struct EnumNames<FillMethod> {
  static constexpr std::pair<const char*, FillMethod> values[] = {
      {"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}};
};

class Image : public Graphic {
 public:
  SpriteRef sprite;      // none: a plain rectangle of the colour
  float fillAmount = 1;  // the share drawn, from the left or the bottom
  FillMethod fillMethod = FillMethod::Horizontal;

  void Draw(DrawList& list) const override;
  SpriteRef* shownSprite() override { return &sprite; }
  static void Describe(TypeBuilder<Image>& type);
  std::string DumpState() const override;
};

// A call bound in scene data: a method by name on every component of an object.
struct ButtonAction {
  static constexpr const char* kTypeName = "ButtonAction";
  ObjectRef target;
  std::string method;
  std::optional<std::string> argument;

  static void Describe(TypeBuilder<ButtonAction>& type);
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<ButtonAction> onClick;  // bound in the scene; they stay

  // Actions set by code run after the scene's ones. Replacing them leaves the scene's alone.
  void AddListener(std::function<void()> action);
  void RemoveAllListeners();
  void ReplaceListeners(std::function<void()> action);
  std::size_t listenerCount() const { return listeners_.size(); }

  // The image on the button's own object, which is what the button shows; nullptr without one.
  Image* image() const;

  // The area that takes taps: the object's graphic, else `size`.
  Rect HitArea() const;
  Vec2 size{1, 1};

  void OnTap() override;
  static void Describe(TypeBuilder<Button>& type);
  std::string DumpState() const override;
  // Each action needs a target with a component that takes its method and argument.
  void Validate(std::vector<std::string>& problems) const override;

 private:
  std::vector<std::function<void()>> listeners_;
};

class Slider : public Graphic {
 public:
  // Always within 0 and 1.
  float value() const { return value_; }
  void SetValue(float value);
  std::function<void(float)> onValueChanged;

  // A rounded track filled up to the value, and a round knob at the end of the fill.
  void Draw(DrawList& list) const override;
  static void Describe(TypeBuilder<Slider>& type);
  std::string DumpState() const override;

 private:
  float value_ = 0;
};

// The engine's widgets under a world point, the one drawn on top first.
std::vector<Button*> ButtonsAt(const Engine& engine, Vec2 worldPoint);

// Sets the text of a label that scene data may have left unset or that may be gone.
void SetText(const ComponentRef<Text>& label, std::string text);

}  // namespace tales
