#pragma once
// The controls every book shows in the same places: the pause button in the top-left corner,
// which opens the in-tale menu, and the way out in the top-right corner, which asks before it
// leaves. The bar builds both buttons, the menu and the confirmation as children of its own
// object, so a book's scene carries one object and a child finds the same controls in every book.
// The object sits at the centre of the main camera's view (a child of a camera that moves).

#include <string>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "engine/type_registry.h"

namespace tales {

class TaleMenu;

class ControlBar : public Component {
 public:
  // The content key the menu's "New Game" opens again; none for a book opened from a bundle,
  // whose scene is opened again by its name.
  std::string addressableBook;

  // The corner buttons' centres, in the units of a camera of half height 5.
  static constexpr float kCornerX = 8.1f;
  static constexpr float kCornerY = 4.3f;

  // For a page's own buttons (a win page's "again" and "to the menu").
  void PauseGame();
  void ToMainMenu();
  void ToMainBook();

  void OnCreate() override;
  static void Describe(TypeBuilder<ControlBar>& type);

 private:
  TaleMenu* menu() const;
  void BuildMenu();
  void BuildConfirmation();

  ObjectRef menu_;
};

}  // namespace tales
