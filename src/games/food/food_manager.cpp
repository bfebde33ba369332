/*
 * Drops the food game's items on a repeating timer and keeps the counts of food caught and lost.
 * CreateObjects schedules its own next call, so one first call keeps the supply going. Other
 * components change the counts through SetScore and SetLostFood, which also refresh the labels.
 */
#include "games/food/food_manager.h"

#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"

namespace tales {
namespace {

// An unset label is skipped, so counting works without any text on screen.
void Show(const ComponentRef<TextMesh>& label, std::int32_t value) {
  if (TextMesh* text = label.get()) text->text = std::to_string(value);
}

}  // namespace

// The result is a reference into the engine's shared storage, so assigning to it changes the count
// for all managers of that engine.
std::int32_t& FoodManager::score(const Engine& engine) {
  return engine.Service<ClassWide>().Of<Shared>().score;
}

void FoodManager::SetScore(std::int32_t value) {
  score(engine()) = value;
  Show(scoreLabel, value);
  Show(FinalScore, value);
}

void FoodManager::SetLostFood(std::int32_t value) {
  lostFood = value;
  Show(lostFoodLabel, value);
  Show(FinalLost, value);
}

void FoodManager::OnStart() {
  // This writes the count directly, so the labels keep their text until the next SetScore.
  score(engine()) = 0;
  lastCreated = static_cast<float>(engine().time().time);
  speed = 6;
}

void FoodManager::CreateObjects() {
  if (Score() == kLastCatch) return;
  Random& random = engine().Service<Random>();
  const int pick = random.Range(0, static_cast<int>(objects.size()));
  // With an empty list no pick is below the size: nothing drops, but the next call is still
  // scheduled.
  if (pick < static_cast<int>(objects.size()))
    if (const GameObject* original = objects[static_cast<std::size_t>(pick)].get()) {
      GameObject& item = engine().Instantiate(*original);
      item.transform.localPosition = {random.Range(kDropMinX, kDropMaxX), kDropHeight, 0};
      item.transform.localRotation = 0;
      item.SetActive(true);
    }
  // The string is the name Describe registers for this method. At speed 6 the drops come at 0, 6,
  // 12 seconds and so on after the first call.
  Invoke("CreateObjects", static_cast<double>(speed));
}

std::string FoodManager::DumpState() const {
  return "caught " + std::to_string(Score()) + ", lost " + std::to_string(lostFood);
}

void FoodManager::Validate(std::vector<std::string>& problems) const {
  if (objects.empty()) problems.push_back("objects: the game needs things to drop");
  for (const ObjectRef& ref : objects)
    if (!ref) problems.push_back("objects: an entry names no object");
  if (!scoreLabel) problems.push_back("scoreLabel: no text mesh to show the catches");
  if (!lostFoodLabel) problems.push_back("lostFoodLabel: no text mesh to show the losses");
  if (!FinalScore) problems.push_back("FinalScore: no text mesh on the final screen");
  if (!FinalLost) problems.push_back("FinalLost: no text mesh on the final screen");
}

void FoodManager::Describe(TypeBuilder<FoodManager>& type) {
  type.Help(
          "The food catching game: drops one of `objects` every 6 seconds at x 21 to 35, y 5.6, "
          "from the first call of CreateObjects until the fiftieth catch, and counts the food "
          "caught and lost.")
      .Field("FinalScore", &FoodManager::FinalScore)
      .Field("FinalLost", &FoodManager::FinalLost)
      .Field("objects", &FoodManager::objects)
      .Field("lostFoodLabel", &FoodManager::lostFoodLabel)
      .Field("scoreLabel", &FoodManager::scoreLabel)
      .Method("CreateObjects", &FoodManager::CreateObjects);
}

}  // namespace tales
