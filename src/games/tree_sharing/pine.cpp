#include "games/tree_sharing/pine.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "physics2d/colliders.h"

namespace tales {

void Pine::Describe(TypeBuilder<Pine>& type) {
  type.Help("A fir tree: counts the toys in its trigger area; HideUnused hides the rest.")
      .Method("HideUnused", &Pine::HideUnused);
}

void Pine::OnTriggerBegin(Collider2D& other) {
  GameObject& toy = other.gameObject();
  if (toy.tag == kToysTag) enteredObjects.push_back(toy.ref());
}

void Pine::OnTriggerEnd(Collider2D& other) {
  GameObject& toy = other.gameObject();
  if (toy.tag != kToysTag) return;
  // One contact ended, so one entry goes: a toy that still touches the tree through another of
  // its contacts stays on it, wherever its other entries stand in the list.
  auto entry = std::find(enteredObjects.begin(), enteredObjects.end(), toy.ref());
  if (entry != enteredObjects.end()) enteredObjects.erase(entry);
}

void Pine::HideUnused() {
  const std::vector<ObjectRef> onTree = enteredObjects;
  for (GameObject* box : engine().FindAllWithTag(kBoxTag))
    box->SetActive(false);
  for (GameObject* toy : engine().FindAllWithTag(kToysTag))
    toy->SetActive(false);
  for (const ObjectRef& ref : onTree)
    if (GameObject* toy = ref.get()) toy->SetActive(true);
}

std::string Pine::DumpState() const {
  std::string state = "on the tree:";
  for (const ObjectRef& ref : enteredObjects)
    if (const GameObject* toy = ref.get()) state += " " + toy->name;
  return state;
}

}  // namespace tales
