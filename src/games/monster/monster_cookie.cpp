/*
 * Keeps a list of the monsters a plate overlaps and judges them when the pointer is released. The
 * trigger callbacks add and remove entries. OnPointerUp has each listed monster answer by its
 * number, and a match hides the plate and reports to the MonsterGameManager.
 */
#include "games/monster/monster_cookie.h"

#include <algorithm>

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "flowchart/flowchart.h"
#include "games/monster/monster.h"
#include "games/monster/monster_game_manager.h"
#include "physics2d/colliders.h"

namespace tales {

void MonsterCookie::Describe(TypeBuilder<MonsterCookie>& type) {
  type.Help("A plate of cookies to drag onto the monster whose number is its count.")
      .Field("currentNum", &MonsterCookie::currentNum)
      .Range(0, 9)
      .Field("blockNum", &MonsterCookie::blockNum)
      .Field("flowchart", &MonsterCookie::flowchart);
}

bool MonsterCookie::HasComponent(const GameObject& object, const TypeInfo& type) {
  // Compares addresses, so it relies on each type having a single TypeInfo object.
  return std::any_of(object.components().begin(), object.components().end(),
                     [&](const auto& c) { return &c->type() == &type; });
}

void MonsterCookie::OnStart() {
  enteredObjects.clear();
}

void MonsterCookie::OnTriggerBegin(Collider2D& other) {
  GameObject& object = other.gameObject();
  Log(object.name + " (" + other.type().name + ")");
  if (HasComponent(object, TypeOf<Monster>())) enteredObjects.push_back(object.ref());
}

void MonsterCookie::OnTriggerEnd(Collider2D& other) {
  GameObject& object = other.gameObject();
  if (!HasComponent(object, TypeOf<Monster>())) return;
  // One entry is erased per exit. A monster entered through two colliders is listed twice and
  // stays until both have left.
  auto at = std::find(enteredObjects.begin(), enteredObjects.end(), object.ref());
  if (at != enteredObjects.end()) enteredObjects.erase(at);
}

void MonsterCookie::OnPointerUp(const PointerEvent&) {
  bool fed = false;
  // The loop runs over a copy, so it stays valid even if enteredObjects changes while a monster
  // answers.
  for (const ObjectRef& entered : std::vector<ObjectRef>(enteredObjects)) {
    GameObject* object = entered.get();
    auto* monster = object != nullptr ? object->GetComponent<Monster>() : nullptr;
    if (monster == nullptr) continue;
    Log(std::to_string(monster->num) + " ---- " + std::to_string(currentNum));
    if (monster->num == currentNum) {
      monster->SayTasty();
      fed = true;
    } else {
      monster->SayNo();
    }
  }
  // A plate of 3 released over monsters 3 and 5 gets one SayTasty and one SayNo, and still counts
  // as fed. Two monsters with a 3 would both answer, yet CorrectCookie is called once.
  if (!fed) return;
  Log("Correct");
  gameObject().SetActive(false);
  if (GameObject* manager = engine().Find("MonsterGameManager"))
    if (auto* game = manager->GetComponent<MonsterGameManager>()) game->CorrectCookie();
}

std::string MonsterCookie::DumpState() const {
  return std::to_string(currentNum) + " cookies, over " + std::to_string(enteredObjects.size());
}

void MonsterCookie::Validate(std::vector<std::string>& problems) const {
  if (gameObject().GetComponent<Collider2D>() == nullptr) problems.push_back("no 2D collider");
  if (currentNum < 0 || currentNum > 9) problems.push_back("currentNum must be 0 to 9");
}

}  // namespace tales
