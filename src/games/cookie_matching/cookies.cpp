/*
 * Gives cookies their numbers and looks, and turns a drop on a matching target into a point.
 * Trigger contacts keep enteredObjects up to date while a cookie moves; on pointer release that
 * list is checked against the cookie's number, and a match goes on to Correct, which scores
 * through the board's manager. The manager in turn calls RandNum and ResetBlock when it deals
 * again. The two concrete cookies differ in how RandNum sets the number and in which manager they
 * look for.
 */
#include "games/cookie_matching/cookies.h"

#include <algorithm>
#include <numeric>

#include "base/log.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "games/common/flowchart_blocks.h"
#include "games/common/random_tools.h"
#include "games/cookie_matching/biscuit_board.h"
#include "games/cookie_matching/targe_spawner.h"
#include "physics2d/colliders.h"
#include "ui/sprite_renderer.h"

namespace tales {
namespace {

const TargeSpawner* TargetOf(const GameObject& object) {
  return object.name == kTargetName ? object.GetComponent<TargeSpawner>() : nullptr;
}

std::string Joined(const std::vector<std::int32_t>& numbers) {
  std::string line;
  for (std::int32_t n : numbers)
    line += (line.empty() ? "" : ", ") + std::to_string(n);
  return line;
}

}  // namespace

void BoardCookie::ResetBlock() {
  gameObject().SetWorldPosition(startPosition);
}

// The position recorded here is what ResetBlock returns to, and isInit tells the board that it may
// be used.
void BoardCookie::OnStart() {
  startPosition = gameObject().WorldPosition();
  enteredObjects.clear();
  isInit = true;
}

void BoardCookie::OnDisable() {
  // A hidden cookie's collider leaves the world and its contacts end unheard: a deal that brings
  // it back must not find it still on the plates it scored on.
  enteredObjects.clear();
}

void BoardCookie::OnTriggerBegin(Collider2D& other) {
  GameObject& object = other.gameObject();
  if (object.name != kTargetName) return;
  const TargeSpawner* target = TargetOf(object);
  if (target != nullptr && target->currentNum == currentNum)
    RunBlock(flowchart, "OnEnteredCorrect_" + std::to_string(blockNum));
  // Listed whether or not the numbers agree, because either side may be dealt a new number during
  // the overlap; OnPointerUp compares them afresh. A target with two colliders is listed once for
  // each.
  enteredObjects.push_back(object.ref());
}

void BoardCookie::OnTriggerEnd(Collider2D& other) {
  GameObject& object = other.gameObject();
  if (object.name != kTargetName) return;
  // One ended contact takes one entry: a target with two colliders is left only when both end.
  if (auto entry = std::find(enteredObjects.begin(), enteredObjects.end(), object.ref());
      entry != enteredObjects.end())
    enteredObjects.erase(entry);
}

// Each matching entry plays its target's particles, but the drop as a whole scores at most one
// point: released over two targets of its number, a cookie plays both effects and adds 1.
void BoardCookie::OnPointerUp(const PointerEvent& /*event*/) {
  bool matched = false;
  // A played effect may hide targets through the flowchart; the list is walked as it stood.
  const std::vector<ObjectRef> entered = enteredObjects;
  for (ObjectRef ref : entered) {
    GameObject* object = ref.get();
    if (object == nullptr) continue;
    auto* target = object->GetComponent<TargeSpawner>();
    if (target == nullptr) continue;
    Log(std::to_string(target->currentNum) + " ---- " + std::to_string(currentNum));
    if (target->currentNum == currentNum) {
      target->PlayParticles();
      matched = true;
    }
  }
  if (matched) Correct();
}

// The order counts: the completion block runs first, then the point is added, and the check for a
// possible match comes last, as it may deal the whole board again and move this cookie.
void BoardCookie::Correct() {
  RunBlock(flowchart, "OnCompleteCorrect_" + std::to_string(blockNum));
  BiscuitBoard* manager = Manager();
  if (manager == nullptr) {
    Log(gameObject().name + ": biscuitManager carries no manager of its board");
    return;
  }
  manager->SetScore(manager->Score() + 1);
  // Tested for equality, so Win runs on reaching 20 and not again at 21.
  if (manager->Score() == BiscuitBoard::kWinningScore) RunBlock(flowchart, "Win");
  manager->CheckPossibility();
}

// An index outside SpriteCookie, as with an empty list, leaves the present sprite in place.
void BoardCookie::ShowPicture(std::int32_t index) {
  auto* renderer = gameObject().GetComponent<SpriteRenderer>();
  if (renderer != nullptr && index >= 0 && static_cast<std::size_t>(index) < SpriteCookie.size())
    renderer->sprite = SpriteCookie[static_cast<std::size_t>(index)];
}

void BoardCookie::Validate(std::vector<std::string>& problems) const {
  if (SpriteCookie.empty()) problems.push_back("SpriteCookie: a cookie needs pictures");
  if (gameObject().GetComponent<SpriteRenderer>() == nullptr)
    problems.push_back("a cookie needs a SpriteRenderer to show its picture");
  if (gameObject().GetComponent<Collider2D>() == nullptr)
    problems.push_back("a cookie needs a collider to meet the targets and be taken");
  if (!flowchart) problems.push_back("flowchart: a cookie runs its blocks on a flowchart");
}

std::string BoardCookie::DumpState() const {
  return "number " + std::to_string(currentNum);
}

// The upper bound is exclusive, so four pictures give numbers 0 to 3, each a valid index.
void CookieSpawner::RandNum() {
  rand = engine().Service<Random>().Range(0, static_cast<int>(SpriteCookie.size()));
  ShowPicture(rand);
  currentNum = rand;
}

// A manager of the decorated kind on that object does not count and gives null, which Correct logs
// instead of scoring.
BiscuitBoard* CookieSpawner::Manager() const {
  GameObject* object = biscuitManager.get();
  return object ? object->GetComponent<BiscuitManager>() : nullptr;
}

void CookieSpawner::Describe(TypeBuilder<CookieSpawner>& type) {
  type.Help(
          "A cookie of the plain cookie board: its number is the index of the picture it was "
          "dealt. Dropped on a target of its number, it runs OnCompleteCorrect_<blockNum>.")
      .Field("SpriteCookie", &CookieSpawner::SpriteCookie);
  DescribeShared(type);
}

// Both lists start as their own indices, so a value drawn from them serves directly as an index
// into CookiePosition or SpriteSpay.
CookieRandSpawner::CookieRandSpawner() : ItemArray(kSpots), ColorArray(kColours) {
  std::iota(ItemArray.begin(), ItemArray.end(), 0);
  std::iota(ColorArray.begin(), ColorArray.end(), 0);
}

// Clears the old decoration, then draws the picture and the number separately. The number sets how
// many spots and colours are picked: for 3, spots 4, 0, 11 with colours 7, 2, 5 put colour 7 on
// spot 4, colour 2 on spot 0 and colour 5 on spot 11.
void CookieRandSpawner::RandNum() {
  const std::size_t spotCount = std::min<std::size_t>(kSpots, CookiePosition.size());
  for (std::size_t i = 0; i < spotCount; ++i)
    SetActive(CookiePosition[i], false);
  Random& random = engine().Service<Random>();
  rand = random.Range(0, static_cast<int>(SpriteCookie.size()));
  // At most 8, so neither the 15 spots nor the 9 colours can run out.
  currentNum = random.Range(0, kColours);
  RandomTools& tools = engine().Service<RandomTools>();
  const std::vector<std::int32_t> spots = tools.PickRandom(ItemArray, currentNum);
  const std::vector<std::int32_t> colours = tools.PickRandom(ColorArray, currentNum);
  Log(Joined(spots));
  ShowPicture(rand);
  for (std::size_t k = 0; k < spots.size(); ++k) {
    const auto spot = static_cast<std::size_t>(spots[k]);
    if (spot >= CookiePosition.size()) continue;
    GameObject* object = CookiePosition[spot].get();
    if (object == nullptr) continue;
    object->SetActive(true);
    const auto colour = static_cast<std::size_t>(colours[k]);
    auto* renderer = object->GetComponent<SpriteRenderer>();
    if (renderer != nullptr && colour < SpriteSpay.size()) renderer->sprite = SpriteSpay[colour];
  }
}

BiscuitBoard* CookieRandSpawner::Manager() const {
  GameObject* object = biscuitManager.get();
  return object ? object->GetComponent<BiscuitRandManager>() : nullptr;
}

void CookieRandSpawner::Describe(TypeBuilder<CookieRandSpawner>& type) {
  type.Help(
          "A cookie of the decorated cookie board: a picture drawn at random with 0 to 8 of its "
          "15 spots filled, each in a colour of its own; how many is its number.")
      .Field("SpriteCookie", &CookieRandSpawner::SpriteCookie)
      .Field("CookiePosition", &CookieRandSpawner::CookiePosition)
      .Field("SpriteSpay", &CookieRandSpawner::SpriteSpay);
  DescribeShared(type);
}

// The list sizes matter because RandNum draws from all 15 spots and 9 colours whatever the scene
// supplies, and passes over a spot that is not there, which would show fewer than the cookie's
// number.
void CookieRandSpawner::Validate(std::vector<std::string>& problems) const {
  BoardCookie::Validate(problems);
  if (CookiePosition.size() < kSpots)
    problems.push_back("CookiePosition: a decorated cookie has " + std::to_string(kSpots) +
                       " spots, not " + std::to_string(CookiePosition.size()));
  for (ObjectRef spot : CookiePosition)
    if (GameObject* object = spot.get(); object && !object->GetComponent<SpriteRenderer>())
      problems.push_back("CookiePosition: spot " + object->name + " has no SpriteRenderer");
  if (SpriteSpay.size() < kColours)
    problems.push_back("SpriteSpay: a decorated cookie needs " + std::to_string(kColours) +
                       " colours, not " + std::to_string(SpriteSpay.size()));
}

}  // namespace tales
