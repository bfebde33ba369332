// The food catching game's rules on a small scene: the supply and its end at the fiftieth catch,
// the fall and the exact bottom, the catcher's steps toward a held finger, the counters' labels
// and the scatter spawner.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/random.h"
#include "games/common/journal_block.h"
#include "games/food/food_manager.h"
#include "games/food/food_scene.h"
#include "shell/game_pause.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "support/world.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The leading comma lets FoodScene splice this straight after each block's own {"type": "Block"}
// entry, so Food, GetFood and Finish all carry a JournalBlock and the tests can read from the
// journal which blocks ran, in order.
constexpr char kJournal[] = R"(, {"type": "JournalBlock"})";

class FoodGame : public ::testing::Test {
 protected:
  FoodGame() {
    // The types have to be registered before the scene is loaded, because its JSON names
    // JournalBlock.
    RegisterTypesWithJournal();
    world.LoadScene("Food", FoodScene(kJournal));
    world.Step(2);
  }
  Engine& engine() { return world.engine; }
  // The manager and the catcher are looked up at every call instead of being kept, so a test that
  // loads another scene does not hold on to objects of the old one.
  FoodManager& manager() { return *ObjectAt(engine(), "FoodManager").GetComponent<FoodManager>(); }
  GameObject& catcher() { return ObjectAt(engine(), "Catcher"); }
  const std::string& Label(const std::string& path) {
    return ObjectAt(engine(), path).GetComponent<TextMesh>()->text;
  }
  // The live copies of a template, by name.
  std::vector<GameObject*> Copies(const std::string& name) {
    // The parent check keeps to copies at the top of the scene, as the templates of the same names
    // sit under "Templates". A copy that a test puts under a parent drops out of this list too.
    std::vector<GameObject*> found;
    engine().VisitActive([&](GameObject& object) {
      if (object.name == name && object.parent() == nullptr) found.push_back(&object);
      return true;
    });
    return found;
  }
  GameObject& Drop(const std::string& name, Vec2 at) {
    GameObject& item = engine().Instantiate(ObjectAt(engine(), "Templates/" + name));
    item.transform.localPosition = {at.x, at.y, 0};
    item.SetActive(true);
    return item;
  }
  // Frames of one physics step each.
  void PhysicsSteps(int steps) { world.Step(steps, GameTime::fixedDeltaTime); }

  // Declared before the world, so it is constructed first and destroyed last, and is there for the
  // whole life of the world.
  LogCapture log;
  World world;
};

// The score before a catch and the blocks that the catch must run, in their order.
struct CatchCase {
  std::int32_t before;
  std::vector<std::string> blocks;
};

// The cases stand on both sides of the fiftieth catch. From 49 the score becomes 50 and GetFood
// follows Food; from 50 it becomes 51 and Food runs alone, so GetFood belongs to reaching exactly
// 50 and not to every score from there on.
TEST_F(FoodGame, ACatchOfFoodScoresRunsFoodAndTheFiftiethRunsGetFoodAfterIt) {
  for (const CatchCase& c : {CatchCase{0, {"Food"}}, CatchCase{48, {"Food"}},
                             CatchCase{49, {"Food", "GetFood"}}, CatchCase{50, {"Food"}}}) {
    SCOPED_TRACE(c.before);
    // One world serves all the cases, so the entries of the case before are cleared.
    world.journal().clear();
    manager().SetScore(c.before);
    // The catcher's box is 0.6 high around y -3, so its top is at -2.7. An apple of radius 0.4 at
    // -2.6 reaches down to -3.0 and overlaps it from the start.
    GameObject& apple = Drop("Apple", {28, -2.6f});
    // The reference is taken while the apple exists. After the catch the plain C++ reference must
    // not be used, while this one can still be asked and gives null.
    const ObjectRef ref = apple.ref();
    PhysicsSteps(2);
    EXPECT_THAT(world.journal(), ElementsAreArray(c.blocks));
    EXPECT_EQ(FoodManager::score(world.engine), c.before + 1);
    EXPECT_EQ(Label("Caught"), std::to_string(c.before + 1));
    EXPECT_EQ(ref.get(), nullptr) << "a caught food is taken away";
    EXPECT_EQ(manager().LostFood(), 0) << "and never counts as lost";
  }
  EXPECT_TRUE(log.Contains("Корзинка что-то поймала"));
}

TEST_F(FoodGame, WhatIsNeitherFoodNorFinishIsLetThroughAndAFinishIsTakenWithItsBlock) {
  // The boot overlaps the catcher just as the apple does in the catch test, but has no Food tag,
  // so only the tag can make the difference.
  GameObject& boot = Drop("Boot", {28, -2.6f});
  const ObjectRef bootRef = boot.ref();
  PhysicsSteps(2);
  EXPECT_NE(bootRef.get(), nullptr);
  EXPECT_THAT(world.journal(), IsEmpty());
  EXPECT_EQ(FoodManager::score(world.engine), 0);

  // The flower template has just a picture, so the tag and a collider are added here. Without an
  // ObjectMove it stays where it is put, at the catcher's centre.
  GameObject& finish = Drop("Flower", {28, -3});
  finish.tag = "Finish";
  finish.AddComponent("BoxCollider2D");
  const ObjectRef finishRef = finish.ref();
  PhysicsSteps(2);
  EXPECT_EQ(finishRef.get(), nullptr);
  EXPECT_THAT(world.journal(), ElementsAre("Finish"));
}

TEST_F(FoodGame, TheSupplyDropsOneItemAndCallsAgainInSixSecondsUntilTheFiftiethCatch) {
  engine().Service<Random>().InitState(5);
  engine().Find("FoodManager")->SendMessage("CreateObjects");
  std::vector<GameObject*> apples = Copies("Apple");
  ASSERT_EQ(apples.size(), 1u);
  const Vec3 at = apples.front()->WorldPosition();
  EXPECT_GE(at.x, FoodManager::kDropMinX);
  EXPECT_LE(at.x, FoodManager::kDropMaxX);
  EXPECT_EQ(at.y, 5.6f);
  world.Step(1);
  // One frame of 1/60 second has passed since the drop, so that much is gone from the six seconds.
  EXPECT_NEAR(engine().SecondsUntilDue(), 6.0 - 1.0 / 60, 1e-9);
  // A single frame of six seconds carries the clock to 6 + 1/60, just past the call. Counting two
  // apples also relies on such a long frame running fewer physics steps than the 212 an apple
  // needs to fall out of the game.
  world.Step(1, 6.0);
  EXPECT_EQ(Copies("Apple").size(), 2u) << "the second drop, six seconds on";

  // At the fiftieth catch the next call drops nothing and nothing more is timed.
  manager().SetScore(FoodManager::kLastCatch);
  world.Step(1, 6.0);
  // The clock is now at 12 + 2/60 seconds. This extra frame puts it past the third call whether
  // its six seconds ran from the moment the second was due or from the slightly later frame that
  // made it.
  world.Step(1);
  EXPECT_EQ(Copies("Apple").size(), 2u);
  EXPECT_EQ(engine().SecondsUntilDue(), std::numeric_limits<double>::infinity());
}

TEST_F(FoodGame, TheSupplyAndTheFallStandStillWhileTheTaleIsPaused) {
  engine().Service<Random>().InitState(5);
  engine().Find("FoodManager")->SendMessage("CreateObjects");
  PauseTimeAndSound(engine());
  // 600 frames are ten seconds, longer than the six-second period, so a supply that ignored the
  // pause would have dropped a second apple by now.
  world.Step(600);
  ASSERT_EQ(Copies("Apple").size(), 1u);
  EXPECT_EQ(Copies("Apple").front()->WorldPosition().y, FoodManager::kDropHeight);
  ResumeTimeAndSound(engine());
  // The first apple leaves the game on the way: what was dropped is on screen, caught or lost.
  auto dropped = [&] {
    return Copies("Apple").size() +
           static_cast<std::size_t>(manager().Score() + manager().LostFood());
  };
  // 359 frames are 1/60 second short of six seconds, and the next frame completes them. The ten
  // paused seconds must not shorten the wait.
  world.Step(359);
  EXPECT_EQ(dropped(), 1u);
  world.Step(1);
  EXPECT_EQ(dropped(), 2u) << "six seconds of play after the first drop";
}

TEST_F(FoodGame, DropsSpreadOverTheWholeRangeAndNoFurther) {
  engine().Service<Random>().InitState(3);
  // Both start outside the drop range on the far side, so the first apple replaces them.
  float lowest = 100, highest = -100;
  GameObject& supplier = *engine().Find("FoodManager");
  // No frame is run between the calls, so no apple falls or is caught and all 400 can be measured.
  // Spread evenly over the 14 units from 21 to 35, about 14 of them (400 × 0.5 / 14) land in the
  // half unit at each end.
  for (int i = 0; i < 400; ++i)
    supplier.SendMessage("CreateObjects");
  for (GameObject* apple : Copies("Apple")) {
    lowest = std::min(lowest, apple->WorldPosition().x);
    highest = std::max(highest, apple->WorldPosition().x);
  }
  EXPECT_GE(lowest, 21.0f);
  EXPECT_LT(lowest, 21.5f);
  EXPECT_LE(highest, 35.0f);
  EXPECT_GT(highest, 34.5f);
}

// The height from which one step down lands on the bottom exactly.
float OneStepAboveTheBottom() {
  // -4.95 less 0.05 may miss -5 by a rounding error in float. The loop moves y to the neighbouring
  // float, up when the result is too low and down when it is too high, until the difference is
  // exactly -5. It gives up after 64 moves, so the caller asserts the result before using it.
  float y = -4.95f;
  for (int i = 0; i < 64 && y - 0.05f != -5.0f; ++i)
    y = std::nextafter(y, y - 0.05f < -5.0f ? 0.0f : -10.0f);
  return y;
}

// An item, the height it starts its one step from, whether that step removes it, and the lost
// count afterwards.
struct FallCase {
  const char* item;
  float from;
  bool gone;
  std::int32_t lost;
};

// Landing exactly on -5 already removes an item, while starting one float higher leaves it in the
// game. All items fall at x 22, well left of the catcher's box, which spans 27.2 to 28.8, so none
// is caught instead.
TEST_F(FoodGame, AnItemIsRemovedInTheStepThatTakesItToTheBottomAndOnlyFoodCountsAsLost) {
  const float edge = OneStepAboveTheBottom();
  ASSERT_EQ(edge - 0.05f, -5.0f);
  for (const FallCase& c : {FallCase{"Apple", edge, true, 1}, FallCase{"Boot", edge, true, 0},
                            FallCase{"Apple", std::nextafter(edge, 0.0f), false, 0},
                            FallCase{"Apple", -4.5f, false, 0}}) {
    SCOPED_TRACE(std::string(c.item) + " from " + std::to_string(c.from));
    manager().SetLostFood(0);
    const ObjectRef ref = Drop(c.item, {22, c.from}).ref();
    PhysicsSteps(1);
    EXPECT_EQ(ref.get() == nullptr, c.gone);
    EXPECT_EQ(manager().LostFood(), c.lost);
    EXPECT_EQ(Label("Lost"), c.lost ? "1" : "0");
    // An item that survived its step is taken away by hand, so nothing from this case is still
    // falling when the next one counts.
    if (GameObject* left = ref.get()) engine().Destroy(*left);
    PhysicsSteps(1);
  }
}

// The way from 5.6 down to -5 is 10.6 units, which at 0.05 a step makes 212 steps.
TEST_F(FoodGame, AnItemDroppedAtTheTopIsGoneInItsTwoHundredAndTwelfthStep) {
  const ObjectRef apple = Drop("Apple", {22, FoodManager::kDropHeight}).ref();
  const double start = engine().time().fixedTime;
  // The limit of ten seconds ends the loop if the apple never goes, so the test fails instead of
  // hanging.
  while (apple.get() != nullptr && engine().time().fixedTime - start < 10)
    world.Step(1);
  EXPECT_EQ(std::lround((engine().time().fixedTime - start) / GameTime::fixedDeltaTime), 212);
  EXPECT_EQ(manager().LostFood(), 1);
}

struct FingerCase {
  const char* what;
  bool held;
  Vec2 finger;
  float x;  // of the catcher after one frame
};

// The catcher starts at y -2, off its line at -3, so its height shows whether it took a step at
// all: even with the finger exactly at its x it takes none and stays at -2.
TEST_F(FoodGame, TheHeldFingerDrawsTheCatcherATenthAFrameUnlessItIsOverACollider) {
  for (const FingerCase& c :
       {FingerCase{"right of it", true, {31, -4.5f}, 28.1f},
        FingerCase{"left of it", true, {24, -4.5f}, 27.9f},
        FingerCase{"at its x", true, {28, -4.5f}, 28}, FingerCase{"on a stone", true, {21, 2}, 28},
        FingerCase{"on the catcher", true, {27.5f, -2}, 28},
        FingerCase{"not held", false, {31, -4.5f}, 28}}) {
    SCOPED_TRACE(c.what);
    catcher().transform.localPosition = {28, -2, 0};
    // The finger at 27.5, -2 is left of the catcher's centre but inside its box, which spans 27.2
    // to 28.8. If the collider were still at the old place, the press would miss it and count as a
    // pull to the left.
    PhysicsSteps(1);  // its collider goes along
    if (c.held)
      PressWorldPoint(engine(), c.finger);
    else
      ReleaseWorldPoint(engine(), c.finger);
    const Vec3 at = catcher().transform.localPosition;
    EXPECT_FLOAT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.x == 28 ? -2.0f : -3.0f) << "a step puts it on its line";
    // Lets go before the next case, whose physics step would otherwise run with the finger still
    // held and move the catcher.
    ReleaseWorldPoint(engine(), c.finger);
  }
}

// The numbers are chosen so that local and world positions give opposite answers. The finger at 27
// is right of the basket's local x 23 but left of its world x 28, and the apple's local y -6 is
// below the bottom while its world y -4 is above it.
TEST_F(FoodGame, UnderAMovedParentTheCatcherAndTheFallGoByTheWorld) {
  GameObject& shelf = engine().CreateObject("Shelf");
  shelf.transform.localPosition = {5, 2, 0};
  GameObject& basket = catcher();
  basket.SetParent(&shelf);
  basket.transform.localPosition = {23, -5, 0};  // at 28, -3 in the world
  PressWorldPoint(engine(), {27, -4.5f});
  EXPECT_FLOAT_EQ(basket.WorldPosition().x, 27.9f) << "the finger is left of it";
  EXPECT_FLOAT_EQ(basket.WorldPosition().y, -3.0f);
  ReleaseWorldPoint(engine(), {27, -4.5f});

  GameObject& apple = Drop("Apple", {0, 0});
  apple.SetParent(&shelf);
  apple.transform.localPosition = {17, -6, 0};  // at 22, -4 in the world, well above the bottom
  const ObjectRef ref = apple.ref();
  PhysicsSteps(1);
  ASSERT_NE(ref.get(), nullptr);
  EXPECT_FLOAT_EQ(apple.WorldPosition().y, -4.05f);
  EXPECT_EQ(manager().LostFood(), 0);
}

TEST_F(FoodGame, TheCatcherFollowsAFingerHeldStillAcrossTheScreen) {
  PressWorldPoint(engine(), {33, -4.5f});
  // From 28 to 33 takes 50 steps of 0.1, so the other 30 frames show that the catcher stays by the
  // finger. At y -4.5 the finger is below the catcher's box, whose lower edge is at -3.3, and so
  // does not stop it by touching it.
  for (int frame = 0; frame < 80; ++frame)
    MoveWorldPoint(engine(), {33, -4.5f});
  EXPECT_NEAR(catcher().transform.localPosition.x, 33, 0.1f) << "it waits there, a step either way";
}

TEST_F(FoodGame, TheCountersShowInBothTheirLabels) {
  manager().SetScore(7);
  EXPECT_EQ(Label("Caught"), "7");
  EXPECT_EQ(Label("FinalCaught"), "7");
  manager().SetLostFood(3);
  EXPECT_EQ(Label("Lost"), "3");
  EXPECT_EQ(Label("FinalLost"), "3");
  EXPECT_EQ(FoodManager::score(world.engine), 7);
}

TEST_F(FoodGame, AGameStartPutsTheClassWideScoreBackToNought) {
  manager().SetScore(12);
  // The score is read through the class and the engine, without a manager object, so the 12 could
  // outlive the old scene unless a new game start clears it.
  world.LoadScene("Food", FoodScene(kJournal));
  world.Step(2);
  EXPECT_EQ(FoodManager::score(world.engine), 0);
}

TEST_F(FoodGame, TheSpawnerScattersItsNumberOfCopiesOverTheBackgroundsPicture) {
  for (std::int32_t number : {0, 1, 12}) {
    SCOPED_TRACE(number);
    world.LoadScene("Scatter",
                    std::string(R"({"sprites": {"meadow": {"shape": "rectangle", "size": [4, 2]}},
      "objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Templates", "active": false, "children": [{"name": "Flower"}, {"name": "Daisy"}]},
        {"name": "Meadow", "position": [30, 1], "components": [{"type": "SpriteRenderer", "sprite": "meadow"}]},
        {"name": "Spawner", "components": [{"type": "Spawn", "numberToSpawn": )") +
                        std::to_string(number) + R"(,
          "spawnPool": ["Templates/Flower", "Templates/Daisy"], "background": "Meadow"}]}]})");
    world.Step(2);
    // A copy may come from either template of the pool, so only the sum of both names is fixed.
    std::vector<GameObject*> placed = Copies("Flower");
    for (GameObject* daisy : Copies("Daisy"))
      placed.push_back(daisy);
    EXPECT_EQ(placed.size(), static_cast<std::size_t>(number));
    for (const GameObject* copy : placed) {
      const Vec3 at = copy->WorldPosition();
      // The meadow is 4 by 2 around 30, 1, which gives x from 28 to 32 and y from 0 to 2.
      EXPECT_GE(at.x, 28);
      EXPECT_LE(at.x, 32);
      EXPECT_GE(at.y, 0);
      EXPECT_LE(at.y, 2);
    }
  }
}

struct SceneProblemCase {
  const char* component;  // JSON of a component on an object of its own
  std::vector<std::string> problems;
};

// The match is exact, in wording, number and order, so a new check in a component's Validate needs
// its line here in the place where it is reported. The two Spawn cases show that an empty pool is
// a problem when copies are asked for and not when no number is given.
TEST(FoodScenes, WhatTheGameCannotPlayWithIsNamedWhenTheSceneIsChecked) {
  RegisterTypesWithJournal();
  for (const SceneProblemCase& c : std::vector<SceneProblemCase>{
           {R"({"type": "FoodManager"})",
            {"objects: the game needs things to drop",
             "scoreLabel: no text mesh to show the catches",
             "lostFoodLabel: no text mesh to show the losses",
             "FinalScore: no text mesh on the final screen",
             "FinalLost: no text mesh on the final screen"}},
           {R"({"type": "PlayerScript"})",
            {"flowchart: the catcher runs Food, GetFood and Finish on it",
             "the catcher needs a trigger collider to catch with"}},
           {R"({"type": "Spawn", "numberToSpawn": 3})",
            {"background: no sprite whose area to scatter over", "spawnPool: nothing to scatter"}},
           {R"({"type": "Spawn"})", {"background: no sprite whose area to scatter over"}}}) {
    SCOPED_TRACE(c.component);
    // A fresh world for every case, which is never stepped: the components are checked as loaded,
    // before the game runs with pieces missing.
    World world;
    world.LoadScene("Broken", std::string(R"({"objects": [{"name": "Piece", "components": [)") +
                                  c.component + "]}]}");
    std::vector<std::string> problems;
    for (const auto& component : ObjectAt(world.engine, "Piece").components())
      component->Validate(problems);
    EXPECT_THAT(problems, ElementsAreArray(c.problems));
  }
}

}  // namespace
}  // namespace tales::testing
