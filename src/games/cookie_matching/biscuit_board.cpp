/*
 * Deals numbers to a board's cookies and targets, and deals again when no active cookie shares its
 * number with an active target. OnStart clears the class-wide score, makes the first deal and
 * checks it; after that a scoring cookie calls SetScore and then CheckPossibility. The shared
 * logic reaches its score and its kind of cookie through ClassScore and CookieOf, which the two
 * managers at the end supply.
 */
#include "games/cookie_matching/biscuit_board.h"

#include <algorithm>

#include "base/log.h"
#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "games/common/flowchart_blocks.h"
#include "games/cookie_matching/cookies.h"
#include "games/cookie_matching/targe_spawner.h"

namespace tales {

// The score belongs to the kind of board but the label to this one, so another board of the kind
// keeps its old text until its own SetScore.
void BiscuitBoard::SetScore(std::int32_t value) {
  ClassScore() = value;
  SetText(scoreLabel, std::to_string(value));
}

void BiscuitBoard::OnStart() {
  ClassScore() = 0;  // the label keeps the scene's text until the first point
  for (ObjectRef ref : objects)
    if (GameObject* object = ref.get())
      if (BoardCookie* cookie = CookieOf(*object)) cookie->RandNum();
  for (ObjectRef ref : target)
    if (GameObject* object = ref.get())
      if (auto* spawner = object->GetComponent<TargeSpawner>()) spawner->RandTarget();
  CheckPossibility();
}

// False also covers a new deal that did succeed: it says that the board as found had no match, not
// that play is stuck.
bool BiscuitBoard::CheckPossibility() {
  if (HasMatch()) return true;
  // Dealt again and again until a deal has a match, which the flowchart then hears of once.
  for (int deal = 0; deal < kMostDeals; ++deal) {
    GenerateBoard();
    if (HasMatch()) {
      RunBlock(flowchart, "OnRestartBard");
      return false;
    }
  }
  Log(gameObject().name + ": no cookie matches a target after " + std::to_string(kMostDeals) +
      " deals; the pictures of the board cannot match");
  return false;
}

// Gathers the active cookies' numbers, then looks each active target up among them. With cookies
// 2, 5, 5 and targets 1, 5, the second target gives true. No active cookies or no active targets
// gives false.
bool BiscuitBoard::HasMatch() const {
  std::vector<std::int32_t> cookies;
  for (ObjectRef ref : objects)
    if (GameObject* object = ref.get(); object && object->activeSelf())
      if (BoardCookie* cookie = CookieOf(*object)) cookies.push_back(cookie->currentNum);
  for (ObjectRef ref : target)
    if (GameObject* object = ref.get(); object && object->activeSelf())
      if (auto* spawner = object->GetComponent<TargeSpawner>())
        if (std::find(cookies.begin(), cookies.end(), spawner->currentNum) != cookies.end())
          return true;
  return false;
}

void BiscuitBoard::GenerateBoard() {
  for (ObjectRef ref : objects) {
    GameObject* object = ref.get();
    BoardCookie* cookie = object ? CookieOf(*object) : nullptr;
    if (cookie == nullptr) continue;
    cookie->RandNum();
    // Before the cookie's OnStart there is no recorded start position, so resetting it then would
    // move it away from its place in the scene.
    if (cookie->isInit) cookie->ResetBlock();
    // Cookies hidden during play come back here, since HasMatch passes over inactive ones.
    object->SetActive(true);
  }
  for (ObjectRef ref : target) {
    GameObject* object = ref.get();
    auto* spawner = object ? object->GetComponent<TargeSpawner>() : nullptr;
    if (spawner == nullptr) continue;
    spawner->RandTarget();
    object->SetActive(true);
  }
}

void BiscuitBoard::Validate(std::vector<std::string>& problems) const {
  if (objects.empty()) problems.push_back("objects: a board needs cookies");
  if (target.empty()) problems.push_back("target: a board needs targets");
  for (ObjectRef ref : objects)
    if (GameObject* object = ref.get(); object && CookieOf(*object) == nullptr)
      problems.push_back("objects: " + object->name + " is no cookie of this board");
  for (ObjectRef ref : target)
    if (GameObject* object = ref.get(); object && !object->GetComponent<TargeSpawner>())
      problems.push_back("target: " + object->name + " has no TargeSpawner");
}

std::string BiscuitBoard::DumpState() const {
  return "score " + std::to_string(Score());
}

// Each manager has its own nested Shared type, which keeps the two kinds' scores apart.
std::int32_t& BiscuitManager::score(const Engine& engine) {
  return engine.Service<ClassWide>().Of<Shared>().score;
}

BoardCookie* BiscuitManager::CookieOf(const GameObject& object) const {
  return object.GetComponent<CookieSpawner>();
}

void BiscuitManager::Describe(TypeBuilder<BiscuitManager>& type) {
  type.Help(
      "The plain cookie board: deals its CookieSpawner cookies and its targets, deals again "
      "(running OnRestartBard) when no cookie can match, and runs Win on the cookie's flowchart "
      "at the twentieth point.");
  DescribeShared(type);
}

std::int32_t& BiscuitRandManager::score(const Engine& engine) {
  return engine.Service<ClassWide>().Of<Shared>().score;
}

BoardCookie* BiscuitRandManager::CookieOf(const GameObject& object) const {
  return object.GetComponent<CookieRandSpawner>();
}

void BiscuitRandManager::Describe(TypeBuilder<BiscuitRandManager>& type) {
  type.Help(
      "The decorated cookie board: as BiscuitManager, with CookieRandSpawner cookies whose "
      "number is how many of their spots are filled; its score is its own.");
  DescribeShared(type);
}

}  // namespace tales
