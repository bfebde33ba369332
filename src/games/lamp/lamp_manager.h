#pragma once
// The night lamp: a figure glows in a colour while a tune plays. When the lamp comes on the glow
// swells for about twenty seconds; then a sleep timer counts down once a second of game time, and
// the glow, the tune's volume and, at the very end, the room's global light fade together, so the
// room is dark and silent when the time is up. Buttons change the figure, the colour, the tune
// and the timer's length.

#include <string>
#include <vector>

#include "base/math.h"
#include "effects/light_2d.h"
#include "effects/volume.h"
#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class LampManager : public Component {
 public:
  ComponentRef<Volume> volume;  // its bloom is the glow
  ComponentRef<Button> colorBtn;
  ObjectRef globalLight;  // carries the room's global 2D light
  std::vector<Color> colorsArr = {
      {0.96f, 0, 1, 1}, {0, 0.4f, 1, 1}, {1, 0.5f, 0, 1}, {0.8f, 1, 0, 1}};
  int userLeftTime = 1;  // minutes
  float maxIntensive = 25;
  std::vector<ObjectRef> personArr;
  std::vector<ObjectRef> musicArr;  // each carries an audio source with one tune
  int currentPerson = 0;
  int currentColor = 0;
  int currentMusic = 0;
  int leftTime = 0;  // seconds
  ComponentRef<Text> minLeftText;
  std::string minutesTextRu = "минут";
  std::string minutesTextEn = "minites";
  std::string minutesText;
  bool startLamp = false;  // false while the glow swells; the timer runs only when true
  float currentIntensive = 1;
  std::string currentLang;

  void ChangePerson();
  void ChangeColor();
  void ChangeMusic();
  void ChangeTimer();

  // The timer's next length in minutes for the seconds left on it.
  static int NextTimerLength(int secondsLeft);
  // The whole minutes the label shows for the seconds left: a started minute counts.
  static int MinutesShown(int secondsLeft);
  // The glow's intensity for the share of the time left, from `maxIntensive` down to 1.
  static float GlowFor(float shareLeft, float maxIntensive);
  // The global light for a glow below 5: 1 at a glow of 5, 0 at a glow of 1.
  static float LightFor(float glow);

  void OnStart() override;
  void OnUpdate() override;
  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<LampManager>& type);

 private:
  Routine Tick();
  void ShowMinutes(int minutes);
  void ShowColor(int index);
  void SetBloomIntensity(float value);
};

}  // namespace tales
