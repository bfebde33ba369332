/*
 * Moves one fish around the view and decides whether releasing it counts as a catch. OnUpdate
 * swims it each frame and turns it at the manager's bounds or when its own timer runs out. The
 * trigger callbacks maintain isOnCorrectFigure, which OnPointerUp reads to report the catch and
 * destroy the fish. SetParameters has to come before any contact with the aim, since the match and
 * the score both use the variant it stores.
 */
#include "games/fish/fish_game_fish.h"

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "games/fish/fish_game_aim.h"
#include "games/fish/fish_game_manager.h"
#include "games/fish/fish_variants.h"
#include "physics2d/colliders.h"

namespace tales {
namespace {

// OnUpdate multiplies this by 20, so a fish covers 0.4 to 1.2 units a second sideways.
float NewSpeed(Random& random) {
  return random.Range(0.02f, 0.06f);
}

}  // namespace

void FishGameFish::Describe(TypeBuilder<FishGameFish>& type) {
  type.Help("A fish of the fish game: swims inside the view and is caught on the aim.")
      .Method("SetPosition", &FishGameFish::SetPosition);
}

void FishGameFish::SetPosition(Vec3 position) {
  Log(FieldCodec<Vec3>::Show(position));
  gameObject().transform.localPosition = position;
  Log(FieldCodec<Vec3>::Show(gameObject().transform.localPosition));
}

void FishGameFish::SetParameters(const std::string& figure, const std::string& color, int type) {
  fishFigure = figure;
  fishColor = color;
  fishType = type;
  if (GameObject* picture = gameObject().Child(VariantChildName("fish", figure, color)))
    picture->SetActive(true);
}

void FishGameFish::OnStart() {
  if (GameObject* manager = engine().Find("FishGameManager"))
    fishGameManager = ComponentRef<FishGameManager>(manager->ref());
  Random& random = engine().Service<Random>();
  vRange = random.Range(-0.02f, 0.02f);
  speed = NewSpeed(random);
  moveLeft = random.Value() > 0.5f;
  const float x = random.Range(-5.0f, 5.0f);
  const float y = random.Range(-3.5f, 3.0f);
  gameObject().transform.localPosition = {x, y, 1};
}

void FishGameFish::NewCourse() {
  Random& random = engine().Service<Random>();
  moveTime = random.Range(10.0f, 20.0f);
  speed = NewSpeed(random);
}

void FishGameFish::OnUpdate() {
  Random& random = engine().Service<Random>();
  const auto dt = static_cast<float>(engine().time().deltaTime);
  moveTime -= dt;
  if (moveTime < 0) {
    moveTime = random.Range(10.0f, 20.0f);
    vRange = random.Range(-0.02f, 0.02f);
    moveLeft = !moveLeft;
  }
  Transform& transform = gameObject().transform;
  transform.localScale = moveLeft ? Vec3{-1, 1, 1} : Vec3{1, 1, 1};
  // With speed 0.05 and a frame of 0.02 seconds the step is 0.05 * 0.02 * 20 = 0.02 units.
  const float dx = moveLeft ? speed * dt * 20 : speed * dt * -20;
  gameObject().SetWorldPosition(gameObject().WorldPosition() + Vec3{dx, vRange * dt * 20, 0});

  const FishGameManager* manager = fishGameManager.get();
  if (manager == nullptr) return;
  // The edge checks set a direction outright instead of flipping it, so a fish that stays outside
  // for several frames keeps heading back in. NewCourse also restarts the timer, which could
  // otherwise turn the fish outward again at once.
  if (manager->minX() > static_cast<double>(transform.localPosition.x)) {
    moveLeft = true;
    NewCourse();
  }
  if (manager->maxX() < static_cast<double>(transform.localPosition.x)) {
    moveLeft = false;
    NewCourse();
  }
  if (manager->minY() > static_cast<double>(transform.localPosition.y)) {
    vRange = random.Range(0.0f, 0.02f);
    NewCourse();
  }
  // The fish turns one unit short of the top: with maxY at 5 it is sent down once above y 4.
  if (manager->maxY() - 1 < static_cast<double>(transform.localPosition.y)) {
    vRange = random.Range(-0.02f, 0.0f);
    NewCourse();
  }
}

void FishGameFish::OnTriggerBegin(Collider2D& other) {
  const std::string& name = other.gameObject().name;
  // CreateFish gives its copies this name; a meeting redraws the speed and leaves the direction
  // alone.
  if (name == "fish") speed = NewSpeed(engine().Service<Random>());
  if (name != "Aim") return;
  const auto* aim = other.gameObject().GetComponent<FishGameAim>();
  if (aim == nullptr) return;
  Log(aim->figureColor() + "--" + aim->figureFigure());
  if (fishColor == aim->figureColor() && fishFigure == aim->figureFigure()) {
    isOnCorrectFigure = true;
    Log("True");
  }
}

void FishGameFish::OnTriggerEnd(Collider2D& other) {
  if (other.gameObject().name != "Aim") return;
  Log("Рыбка ушла с прицела");
  isOnCorrectFigure = false;
}

void FishGameFish::OnPointerUp(const PointerEvent& /*event*/) {
  Log(std::string(isOnCorrectFigure ? "True" : "False") + "---");
  if (!isOnCorrectFigure) return;
  // The manager uses fishType to take this fish out of its swarm list, so the call comes before
  // the fish is destroyed. Without a manager the fish still goes, but unscored.
  if (FishGameManager* manager = fishGameManager.get()) manager->Correct(fishType);
  engine().Destroy(gameObject());
}

std::string FishGameFish::DumpState() const {
  return VariantChildName("fish", fishFigure, fishColor) + (isOnCorrectFigure ? " on the aim" : "");
}

}  // namespace tales
