/*
 * Drives a manager that follows scene loads, and checks the log lines and events it gives for
 * them. The tests set world.now before a load, and the manager takes its times from there. It
 * arrives with "Loading" and then stays in the persistent scene; on a change of scene it reports
 * the time spent in the previous one, then the opening of the new one. Other tests cover reloads,
 * additive loads, a second manager and the registration that ties a manager to its engine.
 */
#include "shell/super_game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "engine/engine.h"
#include "shell_world.h"

namespace tales {
namespace {

using testing::ContentView;
using testing::SceneTime;
using Lines = std::vector<std::string>;

constexpr const char* kWithManager =
    R"({"objects": [{"name": "GameManager", "components": [{"type": "SuperGameManager"}]}]})";
constexpr const char* kEmpty = R"({"objects": [{"name": "Thing"}]})";

// One world serves a whole test, so events pile up in world.Events() over the loads, and most
// tests compare that full history.
class SuperGameManagerTest : public ::testing::Test {
 protected:
  // Loads the scene and runs its first frame. The manager comes with "Loading"; every other
  // scene is empty.
  void Open(const std::string& name, const std::string& path = "") {
    // A name is registered once, so the path counts on the first call alone: a later
    // Open("Kolobok") reuses the path given before. With an empty path the scene gets "Scenes/"
    // and its name, as the first test's log shows for "Loading".
    if (world.engine.FindSceneEntry(name) == nullptr)
      world.AddScene(name, name == "Loading" ? kWithManager : kEmpty, path);
    world.engine.LoadSceneNow(name);
    world.Step();
  }

  // Searches afresh on each call and includes a duplicate for as long as its object is alive.
  std::vector<SuperGameManager*> Managers() const {
    std::vector<SuperGameManager*> found;
    world.engine.VisitActive([&](GameObject& object) {
      if (auto* manager = object.GetComponent<SuperGameManager>()) found.push_back(manager);
      return true;
    });
    return found;
  }

  testing::ShellWorld world;
};

TEST_F(SuperGameManagerTest, TheFirstSceneGivesAnOpeningReportOnly) {
  LogCapture log;
  world.now = 1000;
  Open("Loading");
  // There is no previous scene yet, so neither the log nor the events hold a scene time.
  EXPECT_EQ(log.lines(), (Lines{"Текущая сцена: Loading", "Текущия путь: Scenes/Loading",
                                "Текущая сцена старт: 1000", "af_content_view"}));
  EXPECT_EQ(world.Events(), (std::vector{ContentView("Other", "Loading", 1000)}));
}

TEST_F(SuperGameManagerTest, AnotherSceneReportsTheUnclampedTimeOfThePreviousOneFirst) {
  world.now = 1000;
  Open("Loading");
  struct Case {
    std::int64_t now;
    std::string scene, path, type, seconds;
  };
  // The expected seconds are the difference from the row above, starting at 1000: 1075 - 1000 =
  // 75, 1045 - 1075 = -30, 1045 - 1045 = 0. A clock that was set back gives a negative time, which
  // is reported as it is.
  const Case cases[] = {
      {1075, "Kolobok", "Scenes/Tales/Kolobok", "Tales", "75"},
      {1045, "MainMenuScene", "Scenes/MainMenu/MainMenuScene", "MainMenu", "-30"},  // set back
      {1045, "Clock", "Scenes/Games/Clock", "Games", "0"},
  };
  std::string previous = "Loading";
  std::int64_t since = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    LogCapture log;
    // Events of earlier rows stay in the list, so the comparison below starts at this count.
    const std::size_t before = world.Events().size();
    world.now = c.now;
    Open(c.scene, c.path);
    const std::string now = std::to_string(c.now);
    EXPECT_EQ(log.lines(),
              (Lines{"Предыдущая сцена начало: " + std::to_string(since),
                     "Предыдущая сцена конец: " + now,
                     "scene_time: " + previous + " - " + c.seconds, "Текущая сцена: " + c.scene,
                     "Текущия путь: " + c.path, "Текущая сцена старт: " + now, "af_content_view"}));
    const auto events = world.Events();
    EXPECT_EQ(
        std::vector(events.begin() + static_cast<long>(before), events.end()),
        (std::vector{SceneTime(previous, c.seconds, c.now), ContentView(c.type, c.scene, c.now)}));
    // The next row's time report names this scene and counts from this moment.
    previous = c.scene;
    since = c.now;
  }
}

TEST_F(SuperGameManagerTest, ReloadingTheCurrentSceneRestartsItsClockWithoutATimeReport) {
  world.now = 1000;
  Open("Loading");
  world.now = 1010;
  Open("Kolobok", "Scenes/Tales/Kolobok");
  // The reload at 1030 moves the start of "Kolobok" from 1010 to 1030. Leaving at 1035 therefore
  // reports 5 seconds, not 25, and the first 20 appear in no time report. The opening is still
  // reported a second time.
  world.now = 1030;
  Open("Kolobok");
  world.now = 1035;
  Open("Other");
  EXPECT_EQ(
      world.Events(),
      (std::vector{ContentView("Other", "Loading", 1000), SceneTime("Loading", "10", 1010),
                   ContentView("Tales", "Kolobok", 1010), ContentView("Tales", "Kolobok", 1030),
                   SceneTime("Kolobok", "5", 1035), ContentView("Other", "Other", 1035)}));
}

// The words are found anywhere in the path, even inside another word ("MyTalesBook"), and case
// matters ("games" gives "Other"). The order of the words in the path has no say:
// "Scenes/Tales/Games" is "Games", since that word is tried first.
TEST(ContentTypeOfScenePath, TheFirstMatchingWordInTheOrderGamesTalesMainMenuDecides) {
  const std::pair<const char*, const char*> cases[] = {
      {"Scenes/Games/Tales/Cookies", "Games"},
      {"Scenes/Tales/Games", "Games"},
      {"Scenes/Tales/MainMenu/Kolobok", "Tales"},
      {"Scenes/MainMenu/MainMenuScene", "MainMenu"},
      {"Bundles/MyTalesBook", "Tales"},
      {"Scenes/games/Maze", "Other"},
      {"Scenes/Loading", "Other"},
      {"", "Other"},
  };
  for (const auto& [path, type] : cases)
    EXPECT_EQ(ContentTypeOfScenePath(path), type) << path;
}

TEST_F(SuperGameManagerTest, AdditiveLoadsAreReportedAlike) {
  world.now = 1000;
  Open("Loading");
  world.AddScene("Maze", kEmpty, "Scenes/Games/Maze");
  world.now = 1004;
  // "Loading" stays open beside "Maze" but is reported as left after 1004 - 1000 = 4 seconds. No
  // step follows, so both reports must come during the load.
  world.engine.LoadSceneNow("Maze", LoadSceneMode::Additive);
  EXPECT_EQ(world.Events(),
            (std::vector{ContentView("Other", "Loading", 1000), SceneTime("Loading", "4", 1004),
                         ContentView("Games", "Maze", 1004)}));
}

TEST_F(SuperGameManagerTest, ADuplicateLeavesTheFirstAloneAndIsGoneBeforeItsFirstFrameEnds) {
  world.now = 1000;
  Open("Loading");
  SuperGameManager* first = SuperGameManager::instance(world.engine);
  ASSERT_NE(first, nullptr);
  world.now = 1010;
  Open("Kolobok", "Scenes/Tales/Kolobok");

  world.now = 1020;
  // Loaded without a step, unlike Open, so that both managers can be seen before the duplicate is
  // removed.
  world.engine.LoadSceneNow("Loading");  // brings a second manager
  ASSERT_EQ(Managers().size(), 2u);
  // The reference turns false once its object is gone, which a raw pointer could not tell.
  ObjectRef duplicate;
  for (SuperGameManager* manager : Managers())
    if (manager != first) duplicate = manager->gameObject().ref();
  world.Step();
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(Managers(), std::vector{first});
  EXPECT_EQ(SuperGameManager::instance(world.engine), first);
  // The manager that stays must have noted the reload of "Loading" itself, at 1020.
  EXPECT_EQ(first->CurrentSceneName(), "Loading");
  EXPECT_EQ(first->CurrentSceneTime(), 1020);

  // One report per load, during the reload and after it.
  world.now = 1030;
  Open("Kolobok");
  // If the duplicate had reported as well, the load at 1020 or the one at 1030 would show up
  // twice.
  EXPECT_EQ(world.Events(),
            (std::vector{ContentView("Other", "Loading", 1000), SceneTime("Loading", "10", 1010),
                         ContentView("Tales", "Kolobok", 1010), SceneTime("Kolobok", "10", 1020),
                         ContentView("Other", "Loading", 1020), SceneTime("Loading", "10", 1030),
                         ContentView("Tales", "Kolobok", 1030)}));
}

TEST_F(SuperGameManagerTest, TheManagerSurvivesLoads) {
  Open("Loading");
  SuperGameManager* manager = SuperGameManager::instance(world.engine);
  ASSERT_NE(manager, nullptr);
  Open("Kolobok", "Scenes/Tales/Kolobok");
  // The new scene brings no manager, so the same pointer means that the object outlived the scene
  // it came with.
  EXPECT_EQ(Managers(), std::vector{manager});
  EXPECT_EQ(manager->gameObject().scene(), kPersistentScene);
}

TEST(SuperGameManager, TheRegistrationIsTheEnginesOwnAndEndsWithTheManager) {
  testing::ShellWorld world;
  testing::World other;
  world.LoadScene("Loading", kWithManager);
  world.Step();
  SuperGameManager* manager = SuperGameManager::instance(world.engine);
  ASSERT_NE(manager, nullptr);
  // Two engines live in one process here, and the manager of one must not be found through the
  // other.
  EXPECT_EQ(SuperGameManager::instance(other.engine), nullptr);
  world.engine.Destroy(manager->gameObject());
  // The step lets the destruction finish; after it the lookup must give null rather than a pointer
  // to the dead manager.
  world.Step();
  EXPECT_EQ(SuperGameManager::instance(world.engine), nullptr);
}

}  // namespace
}  // namespace tales
