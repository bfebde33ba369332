#pragma once
// Animators: named states on layers. A state shows a sprite sequence at a frame rate on the
// object's drawable that shows a sprite (a sprite renderer, an image), or tweens the object's
// position, scale, rotation or the colour its drawable shows along an easing curve; it loops or
// plays once and holds its last frame. Each layer plays one state at a time, its default one
// from the start. Time is the scaled game time, so a paused
// game holds every animation where it is.

#include <string>
#include <vector>

#include "base/math.h"
#include "effects/easing.h"
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/type_registry.h"

namespace tales {

enum class TweenedProperty { None, Position, Scale, Rotation, Color };
template <>
struct EnumNames<TweenedProperty> {
  static constexpr std::pair<const char*, TweenedProperty> values[] = {
      {"none", TweenedProperty::None},
      {"position", TweenedProperty::Position},
      {"scale", TweenedProperty::Scale},
      {"rotation", TweenedProperty::Rotation},
      {"color", TweenedProperty::Color}};
};

struct AnimatorState {
  static constexpr const char* kTypeName = "AnimatorState";
  std::string name;
  bool loop = true;
  // A sprite sequence, when it has frames.
  std::vector<SpriteRef> frames;
  float frameRate = 12;  // frames per second
  // A tween, when it names a property: positions and scales are the object's own (local),
  // rotations in degrees.
  TweenedProperty property = TweenedProperty::None;
  float duration = 1;  // seconds
  Easing easing = Easing::Linear;
  Vec3 from;
  Vec3 to;
  float fromAngle = 0;
  float toAngle = 0;
  Color fromColor;
  Color toColor;

  static void Describe(TypeBuilder<AnimatorState>& type);
};

struct AnimatorLayer {
  static constexpr const char* kTypeName = "AnimatorLayer";
  std::string name;
  std::string defaultState;  // "": the layer waits for Play
  std::vector<AnimatorState> states;

  static void Describe(TypeBuilder<AnimatorLayer>& type);
};

class Animator : public Component {
 public:
  std::vector<AnimatorLayer> layers;

  // Plays the named state from its start on the layer that has it; an unknown name logs one line
  // and changes nothing.
  void Play(const std::string& stateName);
  // The state a layer plays ("" when none), by the layer's place.
  std::string CurrentState(std::size_t layer) const;

  void OnStart() override;
  void OnUpdate() override;
  static void Describe(TypeBuilder<Animator>& type);
  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;

 private:
  struct Playing {
    int state = -1;  // in its layer's states; -1: none
    double time = 0;
  };
  void Start(std::size_t layer, int state);
  void Show(const AnimatorState& state, double time) const;

  std::vector<Playing> playing_;  // one for each layer
};

}  // namespace tales
