/*
 * Writes a configured sorting order into the sprite renderer of the component's own object.
 * SortingOrderScript fetches the renderer at each call and sets the layer too; the other two use
 * the reference taken in OnStart and leave the layer alone.
 */
#include "games/scene_effects/sort_order.h"

#include "engine/game_object.h"

namespace tales {
void SortingOrderScript::Describe(TypeBuilder<SortingOrderScript>& type) {
  type.Help("Puts its object's sprite on the layer Popup at a sorting order.")
      .Field("sortingOrder", &SortingOrderScript::sortingOrder)
      .Method("ChangeSortOrder", &SortingOrderScript::ChangeSortOrder);
}

void SortingOrderScript::ChangeSortOrder() {
  sprite = ComponentRef<SpriteRenderer>(gameObject().ref());
  if (SpriteRenderer* renderer = sprite.get()) {
    renderer->sortingOrder = sortingOrder;
    renderer->sortingLayerName = LAYER_NAME;
  }
}

void ChangeSortOrder::Describe(TypeBuilder<ChangeSortOrder>& type) {
  DescribeOrderChange(type);
}

void ChangeSortOrder::OnStart() {
  sprite = ComponentRef<SpriteRenderer>(gameObject().ref());
}

void ChangeSortOrder::ChangeOnGragStart() {
  if (SpriteRenderer* renderer = sprite.get()) renderer->sortingOrder = sortingOrder;
}

// OnStart, the field and the call are inherited, yet each component on an object keeps an order of
// its own.
void Change1SortOrder::Describe(TypeBuilder<Change1SortOrder>& type) {
  DescribeOrderChange(type);
}

}  // namespace tales
