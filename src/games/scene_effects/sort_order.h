#pragma once
// Moves the sprite of its own object in the drawing order: SortingOrderScript onto the layer
// "Popup" at an order, ChangeSortOrder and Change1SortOrder to an order within its layer (a
// dragged piece comes to the front and goes back).

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/type_registry.h"
#include "ui/sprite_renderer.h"

namespace tales {

class SortingOrderScript : public Component {
 public:
  static constexpr const char* LAYER_NAME = "Popup";
  int sortingOrder = 0;
  ComponentRef<SpriteRenderer> sprite;  // fetched each time the order changes

  static void Describe(TypeBuilder<SortingOrderScript>& type);
  // Without a sprite renderer on the object nothing changes.
  void ChangeSortOrder();
};

class ChangeSortOrder : public Component {
 public:
  int sortingOrder = 0;
  ComponentRef<SpriteRenderer> sprite;  // found at start

  static void Describe(TypeBuilder<ChangeSortOrder>& type);
  void OnStart() override;

 protected:
  // The fields and the call by name of both kinds.
  template <class T>
  static void DescribeOrderChange(TypeBuilder<T>& type) {
    type.Help(
            "Sets the sorting order of its object's sprite when called by name, such as when "
            "a drag starts.")
        .Field("sortingOrder", &T::sortingOrder)
        .Method("ChangeOnGragStart", &T::ChangeOnGragStart);
  }

 private:
  void ChangeOnGragStart();
};

class Change1SortOrder : public ChangeSortOrder {
 public:
  static void Describe(TypeBuilder<Change1SortOrder>& type);
};

}  // namespace tales
