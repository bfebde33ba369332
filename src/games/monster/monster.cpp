/*
 * Counts taps on an egg and shows the progress with cracks and stars. OnPointerDown passes to Tap,
 * which raises currentNum until it equals num; then ComeOut plays the animation and the laugh, and
 * the MonsterGameManager is told. A zero egg opens through a timed routine instead. CloseEgg
 * resets the count and the egg's look. Sounds go through Say, which needs the AudioSource that
 * OnStart finds.
 */
#include "games/monster/monster.h"

#include "base/log.h"
#include "effects/animator.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "games/monster/monster_game_manager.h"
#include "services/system.h"
#include "sound/sound.h"
#include "ui/sprite_renderer.h"

namespace tales {
namespace {

constexpr float kVolumeScale = 0.7f;
constexpr double kZeroEggSeconds = 2.0;

void Show(GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

}  // namespace

void Monster::Describe(TypeBuilder<Monster>& type) {
  type.Help("A monster in its egg: taps crack the egg and put out stars until it opens.")
      .Field("num", &Monster::num)
      .Range(0, 9)
      .Field("egg", &Monster::egg)
      .Field("stars", &Monster::stars)
      .Field("animObject", &Monster::animObject)
      .Field("crunchSound", &Monster::crunchSound)
      .Field("laughSound", &Monster::laughSound)
      .Field("tastySound", &Monster::tastySound)
      .Field("noSound", &Monster::noSound)
      .Method("StartZeroGame", &Monster::StartZeroGame)
      .Method("SayTasty", &Monster::SayTasty)
      .Method("SayNo", &Monster::SayNo);
}

void Monster::OnStart() {
  audio = gameObject().GetComponent<AudioSource>();
}

void Monster::StartZeroGame() {
  StartRoutine(AutoZero());
}

void Monster::SayTasty() {
  Say(tastySound);
}

void Monster::SayNo() {
  Say(noSound);
}

void Monster::CloseEgg() {
  GameObject& self = gameObject();
  Show(self.Child("Egg"), true);
  Show(self.Find("Egg/num"), true);
  Show(self.Child("Cracks"), false);
  currentNum = 0;
  // Stars 1 to num are switched on; a star above num keeps its state.
  for (int s = 1; s <= num; ++s)
    Show(self.Find("Star/" + std::to_string(s) + "/on"), true);
}

void Monster::OnPointerDown(const PointerEvent&) {
  Tap();
}

void Monster::Tap() {
  Log("Mouse Click");
  ++currentNum;
  // Taps after the opening are ignored. With num 0 the first tap already stops here, so tapping
  // does not open a zero egg.
  if (currentNum > num) return;
  Say(crunchSound);
  GameObject& self = gameObject();
  GameObject* cracks = self.Child("Cracks");
  if (currentNum == 1) {
    Show(self.Find("Egg/num"), false);
    Show(cracks, true);
  }
  // Stars go out from the highest down: with num 3, tap 1 puts out star 3, tap 2 star 2 and tap 3
  // star 1.
  Show(self.Find("Star/" + std::to_string(num - currentNum + 1) + "/on"), false);
  // The return in this branch also keeps a monster with num 1 from reaching the division by num -
  // 1 below.
  if (currentNum == num) {
    Show(cracks, false);
    Show(self.Child("Egg"), false);
    ComeOut();
    if (GameObject* manager = engine().Find("MonsterGameManager"))
      if (auto* game = manager->GetComponent<MonsterGameManager>()) game->OpenEgg();
    return;
  }
  // The cracks grow more solid in equal parts: with num 5, taps 1 to 4 give 0.25, 0.5, 0.75 and 1.
  const float opacity = (1.0f / static_cast<float>(num - 1)) * static_cast<float>(currentNum);
  if (cracks != nullptr)
    if (auto* sprite = cracks->GetComponent<SpriteRenderer>()) sprite->color = {1, 1, 1, opacity};
  Log(FormatFloat(opacity));
}

// Unlike Tap, this neither checks num nor calls OpenEgg on the manager, and it leaves currentNum
// as it was.
Routine Monster::AutoZero() {
  co_await WaitSeconds(kZeroEggSeconds);
  Show(gameObject().Child("Egg"), false);
  ComeOut();
}

void Monster::ComeOut() {
  if (GameObject* anim = animObject.get()) animator = anim->GetComponent<Animator>();
  // The animation is chosen by the number as text, so num 4 plays "4".
  if (animator != nullptr) animator->Play(std::to_string(num));
  Say(laughSound);
}

// Stays silent when the clip is unset or the object has no AudioSource, so callers need no checks.
void Monster::Say(const SoundRef& clip) {
  if (audio != nullptr && clip) audio->PlayOneShot(clip, kVolumeScale);
}

std::string Monster::DumpState() const {
  return "num " + std::to_string(num) + ", taps " + std::to_string(currentNum);
}

void Monster::Validate(std::vector<std::string>& problems) const {
  const GameObject& self = gameObject();
  if (self.Find("Egg/num") == nullptr) problems.push_back("no child Egg/num");
  GameObject* cracks = self.Child("Cracks");
  if (cracks == nullptr || cracks->GetComponent<SpriteRenderer>() == nullptr)
    problems.push_back("no child Cracks with a SpriteRenderer");
  for (int s = 1; s <= num; ++s)
    if (self.Find("Star/" + std::to_string(s) + "/on") == nullptr)
      problems.push_back("no child Star/" + std::to_string(s) + "/on");
  if (self.GetComponent<AudioSource>() == nullptr) problems.push_back("no AudioSource");
  const GameObject* anim = animObject.get();
  if (anim == nullptr || anim->GetComponent<Animator>() == nullptr)
    problems.push_back("animObject has no Animator");
}

}  // namespace tales
