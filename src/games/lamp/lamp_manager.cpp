/*
 * Runs a night lamp in two phases that share startLamp: while it is false OnUpdate swells the
 * glow, and once it is true Tick counts the timer down and dims glow, music and room light.
 * OnStart sets the language, timer and first tune before it starts Tick. The Change methods step
 * through figures, colours, tunes and timer lengths, and choosing a figure starts the swell again.
 */
#include "games/lamp/lamp_manager.h"

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "localisation/language.h"
#include "services/prefs.h"
#include "services/system.h"
#include "sound/sound.h"

namespace tales {
namespace {

// The swell takes this long, in seconds, from 0 to the full glow.
constexpr float kSwellSeconds = 20;
// The longest timer a scene may set: a whole night.
constexpr int kMostMinutes = 600;
// Below this glow the room's light fades with it.
constexpr float kLightFadeGlow = 5;

// The place after `current` in a list of `size`, round to the first after the last; an index
// the scene set outside the list also starts again at the first.
int NextIndex(int current, std::size_t size) {
  // In a list of four, 2 leads to 3, while 3 and 9 both lead to 0.
  const int next = current + 1;
  return next >= 0 && static_cast<std::size_t>(next) < size ? next : 0;
}

AudioSource* TuneOf(const ObjectRef& music) {
  GameObject* object = music.get();
  return object == nullptr ? nullptr : object->GetComponent<AudioSource>();
}

}  // namespace

// The range of userLeftTime starts at 1 because Tick divides by it.
void LampManager::Describe(TypeBuilder<LampManager>& type) {
  type.Help("The night lamp: a glowing figure with music and a sleep timer that dims them both.")
      .Field("volume", &LampManager::volume)
      .Field("colorBtn", &LampManager::colorBtn)
      .Field("globalLight", &LampManager::globalLight)
      .Field("colorsArr", &LampManager::colorsArr)
      .Field("userLeftTime", &LampManager::userLeftTime)
      .Range(1, kMostMinutes)
      .Field("maxIntensive", &LampManager::maxIntensive)
      .Range(1, 100)
      .Field("personArr", &LampManager::personArr)
      .Field("musicArr", &LampManager::musicArr)
      .Field("currentPerson", &LampManager::currentPerson)
      .Range(0, 3)
      .Field("currentColor", &LampManager::currentColor)
      .Range(0, 3)
      .Field("currentMusic", &LampManager::currentMusic)
      .Range(0, 99)
      .Field("leftTime", &LampManager::leftTime)
      .Range(0, kMostMinutes * 60)
      .Field("minLeftText", &LampManager::minLeftText)
      .Field("minutesTextRu", &LampManager::minutesTextRu)
      .Field("minutesTextEn", &LampManager::minutesTextEn)
      .Field("minutesText", &LampManager::minutesText)
      .Field("startLamp", &LampManager::startLamp)
      .Field("currentIntensive", &LampManager::currentIntensive)
      .Range(0, 100)
      .Field("currentLang", &LampManager::currentLang)
      .Note("userLeftTime", "the timer's length in minutes when the lamp comes on")
      .Note("maxIntensive", "the bloom intensity at full glow")
      .Method("ChangePerson", &LampManager::ChangePerson)
      .Method("ChangeColor", &LampManager::ChangeColor)
      .Method("ChangeMusic", &LampManager::ChangeMusic)
      .Method("ChangeTimer", &LampManager::ChangeTimer);
}

// Each limit is a timer length less one minute. Within its first minute a 5 minute timer (300 to
// 240 seconds left) moves on to 10, and a 30 minute one goes round to 5. Later presses go by the
// time left: a 10 minute timer with 500 seconds left is set to 10 again.
int LampManager::NextTimerLength(int secondsLeft) {
  if (secondsLeft < 240) return 5;
  if (secondsLeft < 540) return 10;
  if (secondsLeft < 1140) return 20;
  if (secondsLeft < 1740) return 30;
  return 5;
}

// 299 and 240 seconds both show 5, 239 shows 4, and 59 down to 0 show 1. A full 300 would show 6,
// so OnStart and ChangeTimer show the length itself.
int LampManager::MinutesShown(int secondsLeft) {
  return secondsLeft / 60 + 1;
}

// The glow runs in a straight line from maxGlow at a full timer to 1 at its end: with maxGlow 10,
// half the time left gives 5.5.
float LampManager::GlowFor(float shareLeft, float maxGlow) {
  return (maxGlow - 1) * shareLeft + 1;
}

// A glow of 5 gives light 1, 3 gives 0.5 and 1 gives 0, so the room is dark when the timer ends.
float LampManager::LightFor(float glow) {
  return (glow - 1) * 0.25f;
}

void LampManager::OnStart() {
  const StoredLanguage stored = ReadStoredLanguage(engine().Service<PreferenceStore>());
  if (stored.code) currentLang = *stored.code;
  // Any language code other than "en" gets the Russian word.
  minutesText = currentLang == "en" ? minutesTextEn : minutesTextRu;
  leftTime = userLeftTime * 60;
  ShowMinutes(userLeftTime);
  SetBloomIntensity(1);
  ShowColor(0);
  if (!musicArr.empty())
    if (AudioSource* tune = TuneOf(musicArr[0])) tune->Play();
  StartRoutine(Tick());
}

void LampManager::OnUpdate() {
  if (!startLamp && currentIntensive < maxIntensive) {
    // With maxIntensive 10 the glow gains 0.5 a second. From the 1 that ChangePerson sets, the
    // swell therefore takes about 18 seconds.
    currentIntensive +=
        maxIntensive * static_cast<float>(engine().time().deltaTime) / kSwellSeconds;
    SetBloomIntensity(currentIntensive);
    return;
  }
  // This is reached on the update after the glow has filled, and it lets Tick begin to count.
  startLamp = true;
}

Routine LampManager::Tick() {
  while (true) {
    // The loop keeps running at zero and during a swell without counting, so a new timer or a
    // finished swell is picked up at the next pass.
    if (leftTime > 0 && startLamp) {
      --leftTime;
      Log(std::to_string(leftTime));
      ShowMinutes(MinutesShown(leftTime));
      const float shareLeft =
          static_cast<float>(leftTime) / (static_cast<float>(userLeftTime) * 60.0f);
      const float glow = GlowFor(shareLeft, maxIntensive);
      Log(FormatFloat(glow));
      SetBloomIntensity(glow);
      // The scene can set currentMusic beyond the list, so the index is checked before use.
      if (currentMusic >= 0 && currentMusic < static_cast<int>(musicArr.size()))
        if (AudioSource* tune = TuneOf(musicArr[static_cast<std::size_t>(currentMusic)]))
          tune->SetVolume(shareLeft);
      if (glow < kLightFadeGlow) {
        const float light = LightFor(glow);
        Log(FormatFloat(light));
        if (GameObject* object = globalLight.get())
          if (Light2D* room = object->GetComponent<Light2D>()) room->SetIntensity(light);
      }
    }
    // The wait stands outside the condition: without it a pass that has nothing to count would
    // loop forever and never give control back.
    co_await WaitSeconds(1);
  }
}

void LampManager::ChangePerson() {
  for (const ObjectRef& person : personArr)
    SetActive(person, false);
  if (personArr.empty()) return;
  currentPerson = NextIndex(currentPerson, personArr.size());
  SetActive(personArr[static_cast<std::size_t>(currentPerson)], true);
  ShowColor(currentPerson);
  // The new figure swells up from a glow of 1, and the countdown pauses meanwhile with leftTime
  // kept.
  startLamp = false;
  currentIntensive = 1;
  // The next ChangeColor then goes on from this figure's colour. If the figure has no colour of
  // its own, NextIndex brings the index back to 0.
  currentColor = currentPerson;
}

void LampManager::ChangeColor() {
  if (colorsArr.empty()) return;
  currentColor = NextIndex(currentColor, colorsArr.size());
  ShowColor(currentColor);
}

void LampManager::ChangeMusic() {
  // All tunes are stopped first, so the chosen one plays alone.
  for (const ObjectRef& music : musicArr)
    if (AudioSource* tune = TuneOf(music)) tune->Stop();
  if (musicArr.empty()) return;
  currentMusic = NextIndex(currentMusic, musicArr.size());
  if (AudioSource* tune = TuneOf(musicArr[static_cast<std::size_t>(currentMusic)])) tune->Play();
}

void LampManager::ChangeTimer() {
  // The new length depends on the old leftTime, so it is worked out before leftTime is refilled.
  // Setting both brings the share left back to 1, and a lamp that is counting returns to nearly
  // full glow at its next tick, without a swell.
  userLeftTime = NextTimerLength(leftTime);
  leftTime = userLeftTime * 60;
  ShowMinutes(userLeftTime);
}

void LampManager::ShowMinutes(int minutes) {
  SetText(minLeftText, std::to_string(minutes) + " " + minutesText);
}

// The glow and the colour button in a colour of `colorsArr`; an index past its end (a scene
// with more figures than colours) changes neither.
void LampManager::ShowColor(int index) {
  if (index < 0 || index >= static_cast<int>(colorsArr.size())) return;
  const Color color = colorsArr[static_cast<std::size_t>(index)];
  if (Volume* glow = volume.get()) glow->SetBloomTint(color);
  if (Button* button = colorBtn.get())
    if (Image* image = button->image()) image->color = color;
}

void LampManager::SetBloomIntensity(float value) {
  if (Volume* glow = volume.get()) glow->SetBloomIntensity(value);
}

std::string LampManager::DumpState() const {
  return "figure " + std::to_string(currentPerson) + ", colour " + std::to_string(currentColor) +
         ", tune " + std::to_string(currentMusic) + ", " + std::to_string(userLeftTime) + " min, " +
         std::to_string(leftTime) + " s left, " + (startLamp ? "counting" : "swelling");
}

void LampManager::Validate(std::vector<std::string>& problems) const {
  if (!volume) problems.push_back("no volume");
  if (!colorBtn) problems.push_back("no colorBtn");
  if (!minLeftText) problems.push_back("no minLeftText");
  // Tick skips the room light silently when this component is absent, so the problem is reported
  // here.
  if (GameObject* object = globalLight.get();
      object == nullptr || object->GetComponent<Light2D>() == nullptr)
    problems.push_back("globalLight carries no Light2D");
  if (personArr.size() > colorsArr.size())
    problems.push_back("personArr has " + std::to_string(personArr.size()) +
                       " figures but colorsArr only " + std::to_string(colorsArr.size()) +
                       " colours; each figure takes the colour of its place");
  for (std::size_t i = 0; i < musicArr.size(); ++i)
    if (TuneOf(musicArr[i]) == nullptr)
      problems.push_back("musicArr[" + std::to_string(i) + "] carries no AudioSource");
}

}  // namespace tales
