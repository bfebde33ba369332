/*
 * Drives an object's sprite, transform or colour from named states. OnStart starts the default
 * states, Play switches one layer, and OnUpdate adds the frame's time to the playing layers and
 * shows them again. playing_ runs parallel to layers and holds a state's index and the seconds
 * since it started. Show works out the picture from that total time alone, so a long frame skips
 * ahead instead of lagging. Layers are shown in order, so a later one overwrites an earlier one
 * that sets the same property.
 */
#include "effects/animator.h"

#include <cmath>

#include "base/log.h"
#include "effects/checks.h"
#include "engine/drawable.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace tales {
namespace {

// t is not clamped: back and elastic curves give shares below 0 or above 1, which must carry the
// value past its ends.
float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// What the object's first drawable that has it shows, such as its sprite display's sprite.
template <class Shown>
Shown* FirstShown(const GameObject& object, Shown* (Drawable::*shown)()) {
  // Component order decides. A drawable that shows nothing of the wanted kind is passed over, and
  // the search ends at the first that does.
  for (const auto& component : object.components())
    if (auto* drawable = dynamic_cast<Drawable*>(component.get()))
      if (Shown* found = (drawable->*shown)()) return found;
  return nullptr;
}

// The first match wins when names repeat. -1 means no match, the same mark Playing uses for an
// idle layer.
int FindState(const AnimatorLayer& layer, std::string_view name) {
  for (std::size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

// frameRate and duration must be above 0 because Show divides by the duration, and a negative rate
// would give a negative frame index.
void AnimatorState::Describe(TypeBuilder<AnimatorState>& type) {
  type.Help(
          "One state of an animator: a sprite sequence at a frame rate, or a tween of position, "
          "scale, rotation or colour.")
      .Field("name", &AnimatorState::name)
      .Field("loop", &AnimatorState::loop)
      .Field("frames", &AnimatorState::frames)
      .Field("frameRate", &AnimatorState::frameRate, checks::AboveZero)
      .Field("property", &AnimatorState::property)
      .Field("duration", &AnimatorState::duration, checks::AboveZero)
      .Field("easing", &AnimatorState::easing)
      .Field("from", &AnimatorState::from)
      .Field("to", &AnimatorState::to)
      .Field("fromAngle", &AnimatorState::fromAngle)
      .Field("toAngle", &AnimatorState::toAngle)
      .Field("fromColor", &AnimatorState::fromColor)
      .Field("toColor", &AnimatorState::toColor);
}

void AnimatorLayer::Describe(TypeBuilder<AnimatorLayer>& type) {
  type.Help("A layer of animator states, one playing at a time, starting with its default state.")
      .Field("name", &AnimatorLayer::name)
      .Field("defaultState", &AnimatorLayer::defaultState)
      .Field("states", &AnimatorLayer::states);
}

void Animator::Describe(TypeBuilder<Animator>& type) {
  type.Help("Plays named animation states on its object: sprite sequences and tweens with easing.")
      .Field("layers", &Animator::layers)
      .Method("Play", &Animator::Play);
}

// Collects the problem instead of throwing; OnStart leaves such a layer idle.
void Animator::Validate(std::vector<std::string>& problems) const {
  for (const AnimatorLayer& layer : layers)
    if (!layer.defaultState.empty() && FindState(layer, layer.defaultState) < 0)
      problems.push_back("animator layer '" + layer.name + "' has no default state '" +
                         layer.defaultState + "'");
}

void Animator::OnStart() {
  // Start writes by index, so the list needs its full size first. This also sets every layer back
  // to idle.
  playing_.assign(layers.size(), {});
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (int state = FindState(layers[i], layers[i].defaultState); state >= 0) Start(i, state);
}

void Animator::Play(const std::string& stateName) {
  // Covers layers added since the list was last sized: new entries are idle, while existing ones
  // keep their state and time.
  playing_.resize(layers.size());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    // The first layer that has the state takes it and the others play on. Naming the state already
    // playing restarts it from 0.
    if (int state = FindState(layers[i], stateName); state >= 0) {
      Start(i, state);
      return;
    }
  }
  Log("Animator on " + gameObject().name + " has no state " + stateName);
}

// Expects valid indexes for both. The state is shown at time 0 at once, without waiting for the
// next OnUpdate.
void Animator::Start(std::size_t layer, int state) {
  playing_[layer] = {state, 0};
  Show(layers[layer].states[static_cast<std::size_t>(state)], 0);
}

std::string Animator::CurrentState(std::size_t layer) const {
  if (layer >= playing_.size() || playing_[layer].state < 0) return {};
  return layers[layer].states[static_cast<std::size_t>(playing_[layer].state)].name;
}

void Animator::OnUpdate() {
  double seconds = engine().time().deltaTime;
  // layers is public and can change after playing_ was sized, so both sizes bound the loop.
  for (std::size_t i = 0; i < playing_.size() && i < layers.size(); ++i) {
    Playing& playing = playing_[i];
    if (playing.state < 0) continue;
    playing.time += seconds;
    Show(layers[i].states[static_cast<std::size_t>(playing.state)], playing.time);
  }
}

void Animator::Show(const AnimatorState& state, double time) const {
  GameObject& object = gameObject();
  if (!state.frames.empty()) {
    auto count = static_cast<long long>(state.frames.size());
    auto frame = static_cast<long long>(std::floor(time * state.frameRate));
    // With 4 frames at 12 a second, 0.5 seconds gives frame 6: a looping state shows 6 % 4 = 2,
    // one that plays once stays on the last, 3.
    frame = state.loop ? frame % count : std::min(frame, count - 1);
    if (SpriteRef* sprite = FirstShown(object, &Drawable::shownSprite))
      *sprite = state.frames[static_cast<std::size_t>(frame)];
  }
  // A state can have both frames and a tween, so this skips just the tween.
  if (state.property == TweenedProperty::None) return;
  // With a duration of 2, time 5 gives 2.5. A looping tween goes on with 0.5; one that plays once
  // passes 2.5 to Ease, whose clamp to 1 is what holds the end.
  double share = time / state.duration;
  // A looping tween starts again at each end; a finished one holds its end.
  if (state.loop && share >= 1) share -= std::floor(share);
  float eased = Ease(state.easing, static_cast<float>(share));
  Transform& transform = object.transform;
  switch (state.property) {
    case TweenedProperty::Position:
      transform.localPosition = Lerp(state.from, state.to, eased);
      break;
    case TweenedProperty::Scale:
      transform.localScale = Lerp(state.from, state.to, eased);
      break;
    case TweenedProperty::Rotation:
      // Angles are blended as plain numbers, not along the shorter turn: 350 to 10 goes back
      // through 180.
      transform.localRotation = Lerp(state.fromAngle, state.toAngle, eased);
      break;
    case TweenedProperty::Color:
      if (Color* color = FirstShown(object, &Drawable::shownColor))
        *color = Lerp(state.fromColor, state.toColor, eased);
      break;
    case TweenedProperty::None:
      break;
  }
}

// Idle layers are left out. A finished state that plays once is still listed, as its index stays
// set.
std::string Animator::DumpState() const {
  std::string shown;
  for (std::size_t i = 0; i < playing_.size(); ++i) {
    std::string state = CurrentState(i);
    if (state.empty()) continue;
    if (!shown.empty()) shown += ", ";
    shown += state;
  }
  return shown.empty() ? "" : "playing " + shown;
}

}  // namespace tales
