/*
 * Lowers an item by a fixed step and removes it at the bottom, reporting lost food to the manager
 * first.
 */
#include "games/food/object_move.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "games/food/food_manager.h"

namespace tales {

void ObjectMove::OnFixedUpdate() {
  // The bottom is a world height, whatever the item's parent.
  Vec3 position = gameObject().WorldPosition();
  // From the drop height of 5.6 to the bottom at -5 is 10.6 units, about 212 steps of 0.05.
  position = {position.x, position.y - kStep, 0};
  gameObject().SetWorldPosition(position);
  if (position.y > kBottom) return;
  if (gameObject().tag == "Food")
    if (auto* manager = engine().FindObjectOfType<FoodManager>())
      manager->SetLostFood(manager->LostFood() + 1);
  engine().Destroy(gameObject());
}

void ObjectMove::Describe(TypeBuilder<ObjectMove>& type) {
  type.Help(
      "A falling item of the food game: 0.05 down each physics step, destroyed at y -5 or "
      "below; food (tagged Food) that gets there counts as lost.");
}

}  // namespace tales
