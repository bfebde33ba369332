#pragma once
// The food catching game's supply and counters: one item every `speed` seconds of game time,
// dropped at a random x above the play area, until the fiftieth catch. The catches are one value
// for every manager in the engine; the losses belong to the manager. Both show in a label during
// play and in one of the final screen.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

namespace tales {

class FoodManager : public Component {
 public:
  // The catch that ends the supply.
  static constexpr std::int32_t kLastCatch = 50;
  // Where items appear: x between these, both possible, at height kDropHeight.
  static constexpr float kDropMinX = 21.0f;
  static constexpr float kDropMaxX = 35.0f;
  static constexpr float kDropHeight = 5.6f;

  // The food caught, one count for every manager in `engine`.
  static std::int32_t& score(const Engine& engine);

  ComponentRef<TextMesh> FinalScore;
  ComponentRef<TextMesh> FinalLost;
  std::vector<ObjectRef> objects;  // the falling items; food is tagged "Food"
  float lastCreated = 0;
  ComponentRef<TextMesh> lostFoodLabel;
  std::int32_t lostFood = 0;
  ComponentRef<TextMesh> scoreLabel;
  float speed = 6;

  std::int32_t Score() const { return score(engine()); }
  void SetScore(std::int32_t value);
  std::int32_t LostFood() const { return lostFood; }
  void SetLostFood(std::int32_t value);

  void OnStart() override;
  std::string DumpState() const override;
  void Validate(std::vector<std::string>& problems) const override;
  static void Describe(TypeBuilder<FoodManager>& type);

 private:
  struct Shared {
    std::int32_t score = 0;
  };

  // Drops one item and calls itself again after `speed` seconds; nothing once the last catch
  // is in. The scene makes the first call, by name.
  void CreateObjects();
};

}  // namespace tales
