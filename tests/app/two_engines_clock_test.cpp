// Two engines of the application side by side: each pauses its own sound, reads its own wall
// clock and draws from its own random generator.

#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "base/log.h"
#include "engine/random.h"
#include "games/food/food_scene.h"
#include "shell/shell_world.h"
#include "sound/sound.h"
#include "support/scoped_env.h"
#include "support/screen_tap.h"
#include "support/world.h"

namespace tales::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// A tale page playing a chime once, with the in-tale menu behind a pause button.
constexpr const char* kTale = R"({"sounds": {"chime": {"file": "chime.ogg"}}, "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [
    {"type": "Camera", "orthographicSize": 5}]},
  {"name": "Chime", "components": [{"type": "AudioSource", "clip": "chime"}]},
  {"name": "Menu", "components": [{"type": "TaleMenu", "menuBlock": "Menu/Block"}],
   "children": [{"name": "Block", "active": false}]},
  {"name": "PauseButton", "position": [-6, 3, 0], "components": [
    {"type": "Image", "size": [1.2, 1.2]},
    {"type": "Button", "onClick": [{"target": "Menu", "method": "PauseGame"}]}]}]})";

// The sound output, on SDL's dummy driver, open while it lives.
class DummySoundDevice {
 public:
  DummySoundDevice() {
    env_.Set("SDL_AUDIODRIVER", "dummy");
    open_ = OpenAudioDevice();
  }
  ~DummySoundDevice() { CloseAudioDevice(); }
  bool open() const { return open_; }

 private:
  ScopedEnv env_;
  bool open_ = false;
};

void OpenTale(World& world) {
  fs::copy_file(fs::path(TALES_SOURCE_DIR) / "content/bundles/DemoCottage/sounds/chime.ogg",
                world.dir / "chime.ogg");
  world.LoadScene("Tale", kTale);
  world.Step();
}

AudioSource& Chime(World& world) {
  return *world.engine.Find("Chime")->GetComponent<AudioSource>();
}

TEST(TwoEnginesOfTheApplication, PausingOneTaleHoldsItsSoundWhileTheOthersPlaysOn) {
  app::RegisterAllTypes();
  DummySoundDevice device;
  ASSERT_TRUE(device.open());
  World meadow, forest;
  OpenTale(meadow);
  OpenTale(forest);
  ASSERT_TRUE(Chime(meadow).isPlaying());
  ASSERT_TRUE(Chime(forest).isPlaying());

  TapWhere(meadow.engine, "PauseButton");
  EXPECT_TRUE(meadow.engine.Service<AudioListener>().pause());
  EXPECT_FALSE(forest.engine.Service<AudioListener>().pause());
  EXPECT_EQ(Mix_Paused(-1), 1) << "only the meadow's chime is held on the device";
  EXPECT_EQ(meadow.engine.time().timeScale, 0);
  EXPECT_EQ(forest.engine.time().timeScale, 1);

  // The chime lasts 0.9 s: the forest's ends, the meadow's waits where it stood.
  for (int frame = 0; frame < 120; ++frame) {
    meadow.Step();
    forest.Step();
  }
  EXPECT_TRUE(Chime(meadow).isPlaying());
  EXPECT_FALSE(Chime(forest).isPlaying());

  // A chime the forest starts now is heard, not held with the meadow's.
  Chime(forest).Play();
  EXPECT_EQ(Mix_Paused(-1), 1);
  meadow.engine.Find("Menu")->SendMessage("ResumeGame");
  EXPECT_EQ(Mix_Paused(-1), 0);
  meadow.Step(60);
  EXPECT_FALSE(Chime(meadow).isPlaying());
}

// The main menu with its game manager and start-up object: the scene and the app's opening
// reported with that engine's time.
constexpr const char* kMenu = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "SuperGameManager"}]},
  {"name": "StartUp", "components": [{"type": "InitialIntroScript"}]}]})";

TEST(TwoEnginesOfTheApplication, EachReadsTheTimeOfItsOwnClock) {
  app::RegisterAllTypes();
  LogCapture log;
  ShellWorld meadow, forest;
  meadow.now = 1'000;
  forest.now = 2'000;
  meadow.AddScene("Meadow2", R"({"objects": []})");
  meadow.LoadScene("Meadow", R"({"objects": [
    {"name": "GameManager", "components": [{"type": "SuperGameManager"}]}]})");
  forest.LoadScene("MainMenuScene", kMenu);
  meadow.Step();
  forest.Step();
  meadow.now += 5;
  forest.now += 7;
  meadow.engine.LoadSceneNow("Meadow2");
  forest.engine.LoadSceneNow("MainMenuScene");
  meadow.Step();
  forest.Step();

  EXPECT_THAT(log.lines(), Contains("Текущая сцена старт: 1000"));
  EXPECT_THAT(log.lines(), Contains("Предыдущая сцена конец: 1005"));
  EXPECT_THAT(log.lines(), Contains("Текущая сцена старт: 2000"));
  EXPECT_THAT(log.lines(), Contains("Текущая сцена старт: 2007"));
  EXPECT_THAT(meadow.Events(),
              ElementsAre(ContentView("Other", "Meadow", 1'000), SceneTime("Meadow", "5", 1'005),
                          ContentView("Other", "Meadow2", 1'005)));
  EXPECT_THAT(forest.Events(),
              ElementsAre(ContentView("MainMenu", "MainMenuScene", 2'000), OpenApp(2'000),
                          ContentView("MainMenu", "MainMenuScene", 2'007), OpenApp(2'007)));
}

// Where each apple of a food game began to fall, in the order they were dropped.
class Drops {
 public:
  explicit Drops(World& world) : world_(world) {}
  // Notes the apples dropped since the last look.
  void Look() {
    world_.engine.VisitActive([&](GameObject& object) {
      if (object.name != "Apple" ||
          std::find(seen_.begin(), seen_.end(), object.ref()) != seen_.end())
        return true;
      seen_.push_back(object.ref());
      at.push_back(object.transform.localPosition.x);
      return true;
    });
  }
  std::vector<float> at;

 private:
  World& world_;
  std::vector<ObjectRef> seen_;
};

TEST(TwoEnginesOfTheApplication, EachDrawsFromItsOwnGeneratorAndItsSeedRepeatsOnlyItsOwnDraws) {
  app::RegisterAllTypes();
  // The forest and its twin start from one seed, the meadow from another; the meadow's draws
  // come between theirs.
  World meadow, forest, twin;
  meadow.engine.Service<Random>().InitState(6);
  forest.engine.Service<Random>().InitState(5);
  twin.engine.Service<Random>().InitState(5);
  // Each game begins as its flowchart begins it.
  for (World* world : {&meadow, &forest, &twin}) {
    world->LoadScene("Food", FoodScene());
    world->Step();
    world->engine.Find("FoodManager")->SendMessage("CreateObjects");
  }
  // An apple every six seconds, each gone below the grass before the next.
  Drops meadowDrops(meadow), forestDrops(forest), twinDrops(twin);
  for (int frame = 0; frame < 60 * 13; ++frame) {
    meadow.Step();
    meadow.engine.Service<Random>().Range(0, 100);
    forest.Step();
    twin.Step();
    for (Drops* drops : {&meadowDrops, &forestDrops, &twinDrops})
      drops->Look();
  }
  ASSERT_EQ(forestDrops.at.size(), 3u);
  EXPECT_EQ(twinDrops.at, forestDrops.at);
  ASSERT_EQ(meadowDrops.at.size(), 3u);
  EXPECT_NE(meadowDrops.at, forestDrops.at);
}

}  // namespace
}  // namespace tales::testing
