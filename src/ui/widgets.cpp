/*
 * Turns the fields of widgets into draw commands, and finds and runs the buttons under a point.
 * Graphic::Bounds is the common ground: the draw methods build their rectangles from it and
 * Button::HitArea returns it, so a button with a graphic takes taps on the area that graphic
 * covers. Colours are worked out anew at each draw, so a change of interactable shows without any
 * notice being sent. ButtonsAt only collects and orders the buttons; OnTap decides whether a tap
 * counts.
 */
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/call_check.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/sorting_layers.h"

namespace tales {
namespace {

// The tint of a graphic whose button does not take taps.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// A slider's track is this share of its height; the knob is as tall as the slider.
constexpr float kTrackShare = 0.3f;
constexpr float kTrackOpacity = 0.35f;
// The share of the knob's width that is white; the rest is the ring.
constexpr float kKnobInner = 0.6f;

}  // namespace

// The object's rotation plays no part here: the box stays upright. The absolute values keep min
// below max when a scale is negative.
Rect Graphic::Bounds() const {
  Vec2 center = gameObject().WorldPosition().xy();
  Vec3 scale = gameObject().WorldScale();
  Vec2 half{std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2};
  return {center - half, center + half};
}

Color Graphic::ShownColor() const {
  const auto* button = gameObject().GetComponent<Button>();
  // A button component that is itself switched off does not dim the graphic; only an enabled one
  // with interactable unset does.
  bool dimmed = button != nullptr && button->enabled() && !button->interactable;
  return dimmed ? Tinted(color, kDisabledTint) : color;
}

void Graphic::Describe(TypeBuilder<Graphic>& type) {
  type.Help("What every drawn widget shares: a tint, a place in the drawing order and a size.")
      .Field("color", &Graphic::color)
      .Field("size", &Graphic::size)
      .Field("sortingLayerName", &Graphic::sortingLayerName, KnownSortingLayer)
      .Field("sortingOrder", &Graphic::sortingOrder);
}

void Text::Describe(TypeBuilder<Text>& type) {
  type.Help("Words shown on the screen, in a size and colour of your choice.")
      .Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap);
}

// The text's scale is the object's vertical scale alone, while the box follows both axes.
// Stretching an object sideways therefore widens the box and leaves the scale of the letters as it
// was.
void Text::Draw(DrawList& list) const {
  list.Add(TextCommand{.text = text,
                       .color = ShownColor(),
                       .box = Bounds(),
                       .fontSize = fontSize,
                       .scale = std::abs(gameObject().WorldScale().y),
                       .alignment = alignment,
                       .wrap = wrap});
}

std::string Text::DumpState() const {
  return "text \"" + text + "\"";
}

void TextMesh::Describe(TypeBuilder<TextMesh>& type) {
  type.Help("Words placed in the picture like a sprite, drawn in order with the sprites.")
      .Base<Text>();
}

void Image::Describe(TypeBuilder<Image>& type) {
  type.Help("A picture on the screen, such as a cover, a background or a button face.")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillMethod", &Image::fillMethod);
}

void Image::Draw(DrawList& list) const {
  // fillAmount is a plain field that scene data or code may set to anything, so it is brought into
  // range here at each draw: 0 or less draws nothing, and 1.5 counts as 1.
  if (fillAmount <= 0) return;
  Crop crop{std::min(fillAmount, 1.0f), fillMethod == FillMethod::Vertical};
  if (sprite)
    list.Add(SpriteCommand{
        .sprite = sprite.get(), .tint = ShownColor(), .rect = Bounds(), .crop = crop});
  else
    list.Add(ShapeCommand{.color = ShownColor(), .rect = Bounds(), .crop = crop});
}

std::string Image::DumpState() const {
  std::string state = "image " + (sprite ? sprite->name : std::string("none"));
  // A full image leaves the share out; 0.256 is written as "fill 26%".
  if (fillAmount < 1)
    state += " fill " + std::to_string(static_cast<int>(std::lround(fillAmount * 100))) + "%";
  return state;
}

void ButtonAction::Describe(TypeBuilder<ButtonAction>& type) {
  type.Help("One thing a button does when tapped: call a method by name on a target object.")
      .Field("target", &ButtonAction::target)
      .Field("method", &ButtonAction::method)
      .Field("argument", &ButtonAction::argument);
}

void Button::AddListener(std::function<void()> action) {
  // The action must hold a callable, since OnTap calls it unchecked and an empty std::function
  // throws when called.
  listeners_.push_back(std::move(action));
}
void Button::RemoveAllListeners() {
  listeners_.clear();
}
void Button::ReplaceListeners(std::function<void()> action) {
  listeners_.clear();
  listeners_.push_back(std::move(action));
}

Image* Button::image() const {
  return gameObject().GetComponent<Image>();
}

Rect Button::HitArea() const {
  // The graphic wins: the button's own size counts only on an object without one.
  if (const auto* graphic = gameObject().GetComponent<Graphic>()) return graphic->Bounds();
  Vec2 center = gameObject().WorldPosition().xy();
  Vec3 scale = gameObject().WorldScale();
  Vec2 half{std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2};
  return {center - half, center + half};
}

void Button::OnTap() {
  // Asked once, before the first action, so an action that clears interactable does not stop the
  // rest of this tap.
  if (!interactable) return;
  // Copies: an action may replace the listeners or destroy this button.
  auto actions = onClick;
  auto listeners = listeners_;
  // Each target is looked up when its turn comes; a reference that yields nothing by then is
  // skipped and the next action still runs.
  for (const ButtonAction& action : actions)
    if (GameObject* target = action.target.get())
      target->SendMessage(action.method, action.argument);
  for (const auto& listener : listeners)
    listener();
}

void Button::Describe(TypeBuilder<Button>& type) {
  type.Help("Makes its object tappable; each tap runs its actions in order.")
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("size", &Button::size);
}

// Reports every faulty action and does not stop at the first. A third action without a target adds
// "onClick[2]: no target object".
void Button::Validate(std::vector<std::string>& problems) const {
  for (std::size_t i = 0; i < onClick.size(); ++i) {
    const ButtonAction& action = onClick[i];
    std::string place = "onClick[" + std::to_string(i) + "]: ";
    // The target declared in this condition stays in scope for the else branch, where it is known
    // not to be null. An action without an argument is checked as if it had an empty one.
    if (const GameObject* target = action.target.get(); target == nullptr)
      problems.push_back(place + "no target object");
    else if (std::string problem =
                 CallProblem(*target, action.method, action.argument.value_or(""));
             !problem.empty())
      problems.push_back(place + problem);
  }
}

std::string Button::DumpState() const {
  return interactable ? "button" : "button (off)";
}

void Slider::SetValue(float value) {
  // NaN would pass through std::clamp unchanged and, being unequal to everything, would defeat the
  // comparison below; it becomes 0.
  float clamped = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
  if (clamped == value_) return;
  // Stored before the call, so a callback that reads value() sees the new value, and one that sets
  // the same value again returns at the check above and does not loop.
  value_ = clamped;
  if (onValueChanged) onValueChanged(value_);
}

void Slider::Draw(DrawList& list) const {
  auto shape = [&](SpriteShape kind, Color fill, Rect rect) {
    list.Add(ShapeCommand{kind, fill, rect, Crop{}});
  };
  Rect box = Bounds();
  Color shown = ShownColor();
  float height = box.max.y - box.min.y;
  float trackHeight = height * kTrackShare;
  // The track lies in the middle of the height: a box from 0 to 1 has a track 0.3 high, from 0.35
  // to 0.65.
  float trackTop = box.max.y - (height - trackHeight) / 2;
  Rect track{{box.min.x, trackTop - trackHeight}, {box.max.x, trackTop}};
  shape(SpriteShape::RoundedRectangle, {shown.r, shown.g, shown.b, shown.a * kTrackOpacity}, track);
  // On a track from 0 to 4 a value of 0.25 ends the fill at 1. The knob is centred there, so at 0
  // it sits on the left edge.
  float fillEnd = track.min.x + (track.max.x - track.min.x) * value_;
  if (value_ > 0) shape(SpriteShape::RoundedRectangle, shown, {track.min, {fillEnd, track.max.y}});
  // A white knob ringed in the slider's colour, centred on the end of the fill.
  Rect ring{{fillEnd - height / 2, box.min.y}, {fillEnd + height / 2, box.max.y}};
  shape(SpriteShape::Circle, shown, ring);
  // With a height of 1 the inset is 0.2 on each side, which leaves a white circle 0.6 across. It
  // is drawn after the ring so that it lies on top.
  float inset = height * (1 - kKnobInner) / 2;
  shape(SpriteShape::Circle, {1, 1, 1, shown.a},
        {{ring.min.x + inset, ring.min.y + inset}, {ring.max.x - inset, ring.max.y - inset}});
}

void Slider::Describe(TypeBuilder<Slider>& type) {
  type.Help("A bar with a handle a child drags to choose a value from 0 to 1.").Base<Graphic>();
}

std::string Slider::DumpState() const {
  return "slider " + std::to_string(static_cast<int>(std::lround(value_ * 100))) + "%";
}

// Buttons with interactable unset are in the result too, though OnTap ignores a tap on them. The
// pointers belong to the engine's objects and must not be kept beyond their lives.
std::vector<Button*> ButtonsAt(const Engine& engine, Vec2 worldPoint) {
  struct Hit {
    Button* button;
    int layer;
    int order;
    std::size_t visit;
  };
  std::vector<Hit> hits;
  const std::vector<std::string>& layers = engine.sortingLayers;
  std::size_t visit = 0;
  engine.VisitActive([&](GameObject& object) {
    // Counted for each visited object, button or not, so no two hits share a number.
    ++visit;
    auto* button = object.GetComponent<Button>();
    if (button == nullptr || !button->enabled() || !button->HitArea().Contains(worldPoint))
      return true;
    // A button without a graphic ranks as layer 0, order 0.
    int layer = 0, order = 0;
    if (const auto* graphic = object.GetComponent<Graphic>()) {
      layer = SortingLayerIndex(layers, graphic->sortingLayerName);
      order = graphic->sortingOrder;
    }
    hits.push_back({button, layer, order, visit});
    return true;
  });
  // Later in the tree draws later, as the drawing does.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    // Layer decides first, then order, then the visit. With equal layers, order 5 comes before
    // order 3. The visit number settles what is left, as std::sort does not keep the order of
    // equal elements.
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.order != b.order) return a.order > b.order;
    return a.visit > b.visit;
  });
  std::vector<Button*> buttons;
  for (const Hit& hit : hits)
    buttons.push_back(hit.button);
  return buttons;
}

void SetText(const ComponentRef<Text>& label, std::string text) {
  if (Text* widget = label.get()) widget->text = std::move(text);
}

}  // namespace tales
