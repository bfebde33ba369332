#include "games/tree_sharing/share_buttons.h"

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "games/tree_sharing/screen_share.h"

namespace tales {

void SharePineTree::Describe(TypeBuilder<SharePineTree>& type) {
  type.Help("The tree's share button: a picture of the screen without ExitBtn, shared.")
      .Method("SharePineTreeClick", &SharePineTree::SharePineTreeClick);
}

void SharePineTree::SharePineTreeClick() {
  StartRoutine(Capture());
}

Routine SharePineTree::Capture() {
  co_await NextFrame();
  GameObject* exit = engine().Find("ExitBtn");
  // A second tap's routine finds the button hidden by the first, which brings it back.
  button = exit != nullptr ? exit->ref() : ObjectRef();
  if (exit != nullptr)
    exit->SetActive(false);
  else
    Log("SharePineTree: no active ExitBtn to keep out of the picture");
  co_await EndOfFrame();
  ShareScreenPicture(engine(), "pine-tree.png");
  // Also after a failed write, so the child keeps the way out.
  if (GameObject* hidden = button.get()) hidden->SetActive(true);
}

void ShareSnowman::Describe(TypeBuilder<ShareSnowman>& type) {
  type.Help("The snowman's share button: a picture of the screen as it is, shared.")
      .Method("ShareSnowmanClick", &ShareSnowman::ShareSnowmanClick);
}

void ShareSnowman::ShareSnowmanClick() {
  StartRoutine(Capture());
}

Routine ShareSnowman::Capture() {
  co_await NextFrame();
  co_await EndOfFrame();
  ShareScreenPicture(engine(), "snowman.png");
}

}  // namespace tales
