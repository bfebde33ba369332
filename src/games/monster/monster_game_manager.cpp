/*
 * Deals the monsters' eggs to places and follows the round with two counters. OpenEgg and
 * CorrectCookie, both registered for calls by name, each raise one counter and act only when it
 * reaches its exact total. Every deal switches the plates back on and leaves their board hidden
 * until enough eggs have been tapped. RestartGame clears the counters before it deals again, so a
 * new round counts from zero.
 */
#include "games/monster/monster_game_manager.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "flowchart/flowchart.h"
#include "games/common/flowchart_blocks.h"
#include "games/common/random_tools.h"
#include "games/monster/monster.h"
#include "sound/sound.h"

namespace tales {
namespace {

constexpr float kVolumeScale = 0.7f;
constexpr int kEggs = 10;
constexpr int kTappedEggs = 9;  // all but the zero egg
constexpr int kPlates = 10;

}  // namespace

void MonsterGameManager::Describe(TypeBuilder<MonsterGameManager>& type) {
  type.Help("The monster counting game: eggs to tap open, then plates to feed to the monsters.")
      .Field("monsters", &MonsterGameManager::monsters)
      .Field("coordinates", &MonsterGameManager::coordinates)
      .Field("cookieBoard", &MonsterGameManager::cookieBoard)
      .Field("allEggsSound", &MonsterGameManager::allEggsSound)
      .Field("flowchart", &MonsterGameManager::flowchart)
      .Method("StartGame", &MonsterGameManager::StartGame)
      .Method("RestartGame", &MonsterGameManager::RestartGame)
      .Method("OpenEgg", &MonsterGameManager::OpenEgg)
      .Method("CorrectCookie", &MonsterGameManager::CorrectCookie);
}

// The audio source is looked up once, here; if there is none the pointer stays null and
// PlayAllEggsSound stays silent.
void MonsterGameManager::OnStart() {
  audio = gameObject().GetComponent<AudioSource>();
  StartGame();
}

void MonsterGameManager::StartGame() {
  const std::vector<int> order = engine().Service<RandomTools>().Shuffle(initialNums);
  // k numbers the place and order[k] the monster: if the order begins 3, 0, then monsters[3] goes
  // to coordinates[0] and monsters[0] to coordinates[1].
  for (int k = 0; k < kEggs && k < static_cast<int>(order.size()); ++k) {
    const auto i = static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
    // An index past the list or an empty reference gives null, and that place is skipped in this
    // deal.
    GameObject* monster = i < monsters.size() ? monsters[i].get() : nullptr;
    if (monster == nullptr) continue;
    monster->SetActive(true);
    // Local positions are copied, so monsters and places need parents with the same transform to
    // line up. A monster without a place stays where it was, but its egg is still closed.
    if (const GameObject* place = static_cast<std::size_t>(k) < coordinates.size()
                                      ? coordinates[static_cast<std::size_t>(k)].get()
                                      : nullptr)
      monster->transform.localPosition = place->transform.localPosition;
    if (auto* egg = monster->GetComponent<Monster>()) egg->CloseEgg();
    ShowAllPlates();
  }
}

// Switches on each direct child of "Cookies" and leaves the board itself off, so the plates are
// all there when OpenEgg shows the board.
void MonsterGameManager::ShowAllPlates() {
  GameObject* board = cookieBoard.get();
  if (board == nullptr) return;
  board->SetActive(true);
  if (GameObject* cookies = board->Child("Cookies"))
    for (GameObject* plate : cookies->children())
      plate->SetActive(true);
  board->SetActive(false);
}

void MonsterGameManager::RestartGame() {
  correctNum = 0;
  correctCookie = 0;
  StartGame();
  if (monsters.empty()) return;
  // This follows StartGame because the deal calls CloseEgg on monster 0 as well; StartZeroGame has
  // to come after that.
  if (GameObject* first = monsters.front().get())
    if (auto* zero = first->GetComponent<Monster>()) zero->StartZeroGame();
}

void MonsterGameManager::OpenEgg() {
  ++correctNum;
  // The test is for equality, so the board is shown on the ninth call only: a tenth makes the
  // count 10 and returns here.
  if (correctNum != kTappedEggs) return;
  PlayAllEggsSound();
  SetActive(cookieBoard, true);
}

void MonsterGameManager::CorrectCookie() {
  ++correctCookie;
  // As in OpenEgg, only the call that brings the count to exactly 10 ends the round.
  if (correctCookie != kPlates) return;
  RunBlock(flowchart, "Win");
  PlayAllEggsSound();
  SetActive(cookieBoard, false);
}

void MonsterGameManager::PlayAllEggsSound() {
  if (audio != nullptr && allEggsSound) audio->PlayOneShot(allEggsSound, kVolumeScale);
}

std::string MonsterGameManager::DumpState() const {
  return "eggs opened " + std::to_string(correctNum) + ", plates fed " +
         std::to_string(correctCookie);
}

void MonsterGameManager::Validate(std::vector<std::string>& problems) const {
  if (gameObject().name != "MonsterGameManager")
    problems.push_back("the object must be named MonsterGameManager");
  if (monsters.size() < kEggs) problems.push_back("needs at least 10 monsters");
  if (coordinates.size() < kEggs) problems.push_back("needs at least 10 coordinates");
  // The whole list is checked, although the deal uses only indices 0 to 9.
  for (std::size_t i = 0; i < monsters.size(); ++i) {
    const GameObject* monster = monsters[i].get();
    if (monster == nullptr || monster->GetComponent<Monster>() == nullptr)
      problems.push_back("monsters[" + std::to_string(i) + "] has no Monster");
  }
  const GameObject* board = cookieBoard.get();
  if (board == nullptr || board->Child("Cookies") == nullptr)
    problems.push_back("cookieBoard has no child Cookies");
  if (!flowchart) problems.push_back("no flowchart");
  if (gameObject().GetComponent<AudioSource>() == nullptr) problems.push_back("no AudioSource");
}

}  // namespace tales
