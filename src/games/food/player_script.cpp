/*
 * Steers the catcher toward a held finger and handles what its trigger touches. OnUpdate turns the
 * finger's screen position into a world x and hands it to Move. OnTriggerBegin goes by the
 * object's tag, passing catches of food to the FoodManager and running flowchart blocks.
 */
#include "games/food/player_script.h"

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "games/common/flowchart_blocks.h"
#include "games/food/food_manager.h"
#include "physics2d/colliders.h"
#include "ui/camera.h"

namespace tales {

void PlayerScript::OnUpdate() {
  const PointerInput& input = engine().input();
  if (!input.held()) return;
  const Camera* camera = Camera::main(engine());
  if (camera == nullptr) return;
  const Vec3 finger = camera->ScreenToWorldPoint(input.screenPosition());
  // A finger on anything with a collider (the food, the catcher itself) holds the catcher still.
  if (engine().Service<Physics2D>().Raycast(finger.xy(), {0, 0})) return;
  Move(finger.x);
}

void PlayerScript::Move(float posX) {
  // The finger's x is a world x, so the catcher steps and keeps its line in the world.
  const Vec3 position = gameObject().WorldPosition();
  // The step is per frame and not scaled by time: a catcher at x 24 needs about 20 frames to reach
  // a finger at x 26.
  float step = 0;
  if (posX < position.x) step = -kStep;
  if (posX > position.x) step = kStep;
  if (step == 0) return;
  gameObject().SetWorldPosition({position.x + step, kHeight, 0});
}

void PlayerScript::OnTriggerBegin(Collider2D& other) {
  Log("Корзинка что-то поймала");
  GameObject& object = other.gameObject();
  // Objects with neither tag are left in place and change no count.
  if (object.tag == "Food") {
    FoodManager* manager = engine().FindObjectOfType<FoodManager>();
    if (manager != nullptr) manager->SetScore(manager->Score() + 1);
    RunBlock(flowchart, "Food");
    engine().Destroy(object);
    // The count is read after SetScore, so the catch that takes it from 49 to 50 is the one that
    // runs "GetFood", following its own "Food".
    if (FoodManager::score(engine()) == FoodManager::kLastCatch) RunBlock(flowchart, "GetFood");
  } else if (object.tag == "Finish") {
    engine().Destroy(object);
    RunBlock(flowchart, "Finish");
  }
}

void PlayerScript::Validate(std::vector<std::string>& problems) const {
  if (!flowchart) problems.push_back("flowchart: the catcher runs Food, GetFood and Finish on it");
  const auto* collider = gameObject().GetComponent<Collider2D>();
  if (collider == nullptr || !collider->isTrigger)
    problems.push_back("the catcher needs a trigger collider to catch with");
}

void PlayerScript::Describe(TypeBuilder<PlayerScript>& type) {
  type.Help(
          "The catcher of the food game: follows the held finger 0.1 a frame along y -3 unless "
          "the finger is on a collider; catches Food (running Food, and GetFood at the fiftieth) "
          "and Finish (running Finish).")
      .Field("flowchart", &PlayerScript::flowchart);
}

}  // namespace tales
