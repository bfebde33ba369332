/*
 * Handles two buttons of the maze. CloseDialog hides the dialog and releases the character by
 * clearing the flag that MazePathFollow checks at the top of its update; ExitGame loads the main
 * scene.
 */
#include "games/maze/ui_maze.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "games/common/scene_names.h"
#include "games/maze/maze_path_follow.h"

namespace tales {

void UIMaze::Describe(TypeBuilder<UIMaze>& type) {
  type.Help("The maze game's buttons: close the opening dialog, leave for the main menu.")
      .Field("dialog", &UIMaze::dialog)
      .Field("follower", &UIMaze::follower)
      .Method("CloseDialog", &UIMaze::CloseDialog)
      .Method("ExitGame", &UIMaze::ExitGame)
      .Opens([](const UIMaze&, const std::string&) { return std::string(kMainScene); });
}

void UIMaze::CloseDialog() {
  SetActive(dialog, false);
  // With no follower, or one lacking a MazePathFollow, the dialog still closes and nothing is
  // released.
  if (GameObject* character = follower.get())
    if (auto* follow = character->GetComponent<MazePathFollow>()) follow->isEnemy = false;
}

void UIMaze::ExitGame() {
  engine().LoadScene(kMainScene);
}

}  // namespace tales
