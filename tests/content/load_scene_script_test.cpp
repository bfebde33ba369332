/*
 * Checks how a loader brings a scene from a bundle address to the screen: it rewrites the old
 * folder in the address, downloads with a percentage, and ends in the opened scene or in an error
 * text with a retry button. A scene that is already present skips the download. The fixture also
 * publishes an art-only bundle, an addressable key and a package, to set the loader's own scenes
 * against those of other content. Tests begin with Open, which starts a world and loads a menu
 * holding both loaders; once a scene opens that menu is gone, so its objects must be looked up
 * again after the next menu.
 */
#include "content/load_scene_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "content/content_test_world.h"
#include "engine/engine.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;
using namespace std::chrono_literals;

// Both loaders point at the same screen, text and retry button, so Progress and the Active checks
// serve either one. Screen and TryAgain start inactive; seeing them active proves that a loader
// switched them on.
constexpr const char* kLoaderObjects = R"(
  {"name": "Loader",
   "components": [{"type": "LoadSceneScript", "loadScreen": "Loader/Screen",
                   "tryAgain": "Loader/Screen/TryAgain", "progress": "Loader/Screen/Progress"}],
   "children": [{"name": "Screen", "active": false, "children": [
     {"name": "Progress", "components": [{"type": "Text"}]},
     {"name": "TryAgain", "active": false, "components": [{"type": "Button"}]}]}]},
  {"name": "OldLoader",
   "components": [{"type": "LoadSceneScriptOld", "loadScreen": "Loader/Screen",
                   "tryAgain": "Loader/Screen/TryAgain", "progress": "Loader/Screen/Progress"}]})";

class LoaderTest : public ContentTest {
 protected:
  LoaderTest() {
    // The bundle lies under 2022-1 only. A request that still carried 2021 would find nothing, so
    // an opened Repka shows that the rewritten address was the one requested.
    site.AddZip("bundles/2022-1/repka.zip", SceneBundle("Repka", "Репка"));
    // The folder stands twice in this path, to match an address with 2021 in it twice. The scene
    // list is empty, so the download succeeds and there is still nothing to open.
    site.AddZip("art/2022-1/2022-1/only-art.zip",
                {{"bundle.json", R"({"format": 1, "scenes": [], "assets": {}})"}});
    // Kolobok and, below, Coloring become known by name through the manager and the patcher.
    // Neither has a bundle under bundles/, which the test about other content depends on.
    site.AddKey("Kolobok", "Kolobok", "Kolobok.json",
                {site.AddZip("addressables/kolobok.zip",
                             {{"Kolobok.json", LabelScene("Kolobok", "Колобок")}})});
    auto package = site.AddZip("packages/coloring.zip",
                               {{"package.json", R"({"format": 1, "scenes": [{"name": "Coloring",
                               "path": "Packages/Coloring", "file": "Coloring.json"}]})"},
                                {"Coloring.json", LabelScene("Coloring", "Раскраска")}});
    site.AddFile(
        "packages/index.json",
        nlohmann::json{{"format", 1}, {"packages", {{"Coloring", package.ToJson()}}}}.dump());
    site.Publish(*server);
  }

  void Open() {
    Start();
    OpenMenu(kLoaderObjects);
  }
  // The older loader is also fetched as a LoadSceneScript, so its type has to stay reachable
  // through that class.
  LoadSceneScript& Loader(const char* name = "Loader") {
    return *Object(name).GetComponent<LoadSceneScript>();
  }
  std::string Progress() { return Object("Loader/Screen/Progress").GetComponent<Text>()->text; }
  // Takes the name of an object to wait for, which need not be the scene's name: Intro is
  // recognised by its object Hello.
  bool Opened(const std::string& scene) {
    return world->StepUntil([&] { return world->engine.Find(scene) != nullptr; });
  }
};

TEST_F(LoaderTest, RewritesTheOldFolderEverywhereUsesVersion20AndOpensTheBundlesScene) {
  Open();
  LoadSceneScript& loader = Loader();
  loader.LoadFullScene("Repka", "bundles/2021/repka.zip");
  EXPECT_EQ(loader.androidBandleURL, "bundles/2022-1/repka.zip");
  EXPECT_EQ(loader.bandleURL, "bundles/2022-1/repka.zip");
  EXPECT_EQ(loader.version, 20u);
  EXPECT_EQ(loader.currentSceneName, "Repka");
  EXPECT_TRUE(Active("Loader/Screen"));
  EXPECT_FALSE(Active("Loader/Screen/TryAgain"));
  world->Step();
  EXPECT_EQ(Progress(), "0%");
  ASSERT_TRUE(Opened("Repka"));
  // The menu went away with its loader, so the reference taken above must not be used from here
  // on.
  EXPECT_EQ(world->engine.Find("Loader"), nullptr);
  // The first line tells whether the old folder was found in the address, and the second is the
  // address after rewriting. The platform and the success message follow.
  EXPECT_THAT(log.lines(),
              ElementsAre("True", "bundles/2022-1/repka.zip", "Android", "Бандл загружен"));

  // Twice in one address, and an address without the old folder.
  Open();
  Loader().LoadFullScene("Nowhere", "art/2021/2021/only-art.zip");
  EXPECT_EQ(Loader().androidBandleURL, "art/2022-1/2022-1/only-art.zip");
  // The archive arrives but holds no scene, which gives a different text from the one for a
  // request that fails.
  ASSERT_TRUE(world->StepUntil([&] { return Active("Loader/Screen/TryAgain"); }));
  EXPECT_EQ(Progress(), "Ошибка загрузки");
  // Without this, front() would still return a line of the earlier call.
  log.Clear();
  Loader().LoadFullScene("Repka", "bundles/2022-1/repka.zip");
  EXPECT_EQ(log.lines().front(), "False");
  EXPECT_EQ(Loader().androidBandleURL, "bundles/2022-1/repka.zip");
}

TEST_F(LoaderTest, AScenePresentAlreadyOpensWithoutDownloadOrScreen) {
  Open();
  world->AddScene("Intro", R"({"objects": [{"name": "Hello"}]})");
  // Nothing is published at this address, so the scene can only open because the engine already
  // knows it.
  Loader().LoadFullScene("Intro", "bundles/2021/intro.zip");
  EXPECT_FALSE(Active("Loader/Screen"));
  ASSERT_TRUE(Opened("Hello"));
  EXPECT_EQ(server->RequestCount("/bundles/2022-1/intro.zip"), 0);

  // A bundle the loader brought into memory: its scene opens again at once.
  OpenMenu(kLoaderObjects);
  Loader().LoadFullScene("Repka", "bundles/2021/repka.zip");
  ASSERT_TRUE(Opened("Repka"));
  // The menu is loaded again without Start, so the world and the bundle it holds in memory stay.
  // One request for two openings is the proof.
  OpenMenu(kLoaderObjects);
  Loader().LoadFullScene("Repka", "bundles/2021/repka.zip");
  EXPECT_FALSE(Active("Loader/Screen"));
  ASSERT_TRUE(Opened("Repka"));
  EXPECT_EQ(server->RequestCount("/bundles/2022-1/repka.zip"), 1);
}

// Scenes that the addressable content or an installed package made known by name are not the
// loader's: it asks for their bundle, which is not there.
TEST_F(LoaderTest, ASceneOtherContentMadeKnownIsNotOpenedWithoutItsBundle) {
  Open();
  Manager().LoadSceneByName("Kolobok");
  ASSERT_TRUE(Opened("Kolobok"));
  auto install = ContentPatcher().Install("Coloring");
  ASSERT_TRUE(world->StepUntil([&] { return install->isDone(); }));
  ASSERT_FALSE(install->error());
  for (const std::string scene : {"Kolobok", "Coloring"}) {
    SCOPED_TRACE(scene);
    OpenMenu(kLoaderObjects);
    // The engine does know the scene by name, so a check of the name alone would open it. The
    // loader has to tell its own scenes from the others.
    ASSERT_NE(world->engine.FindSceneEntry(scene), nullptr);
    Loader().LoadFullScene(scene, "bundles/2021/" + scene + ".zip");
    EXPECT_TRUE(Active("Loader/Screen"));
    ASSERT_TRUE(world->StepUntil([&] { return Active("Loader/Screen/TryAgain"); }));
    EXPECT_EQ(Progress(), "Нет подключения");
    EXPECT_EQ(server->RequestCount("/bundles/2022-1/" + scene + ".zip"), 1);
    EXPECT_EQ(world->engine.Find(scene), nullptr);
  }
}

TEST_F(LoaderTest, ABundleFetchedBeforeARestartIsServedFromTheCache) {
  Open();
  Loader().LoadFullScene("Repka", "bundles/2021/repka.zip");
  ASSERT_TRUE(Opened("Repka"));
  // A new world holds nothing in memory, so a request count that stays at one means the second
  // opening used the stored copy.
  Open();
  Loader().LoadFullScene("Repka", "bundles/2021/repka.zip");
  ASSERT_TRUE(Opened("Repka"));
  EXPECT_EQ(server->RequestCount("/bundles/2022-1/repka.zip"), 1);
}

TEST_F(LoaderTest, LoadAgainRepeatsTheSameAddressAndShowsTheScreenAgain) {
  server->Set("/bundles/2022-1/repka.zip", Status(503));
  Open();
  LoadSceneScript& loader = Loader();
  loader.LoadFullScene("Repka", "bundles/2021/repka.zip");
  ASSERT_TRUE(world->StepUntil([&] { return Active("Loader/Screen/TryAgain"); }));
  EXPECT_EQ(Progress(), "Нет подключения");
  // Hidden by hand, so that LoadAgain has to show it again by itself.
  Object("Loader/Screen").SetActive(false);

  site.Publish(*server);
  log.Clear();
  loader.LoadAgain();
  EXPECT_TRUE(Active("Loader/Screen"));
  EXPECT_FALSE(Active("Loader/Screen/TryAgain"));
  EXPECT_EQ(loader.bandleURL, "bundles/2022-1/repka.zip");
  EXPECT_EQ(loader.version, 20u);
  ASSERT_TRUE(Opened("Repka"));
  // The log begins with the platform and not with "True" or "False": a repeat uses the address as
  // it was already rewritten and skips that step.
  EXPECT_EQ(log.lines().front(), "Android");
}

TEST_F(LoaderTest, ThePercentageIsAWholeNumberUntilTheRequestEnds) {
  server->Set("/bundles/2022-1/repka.zip",
              Answer(site.Bytes("bundles/2022-1/repka.zip"), Fault::kTrickle, 1ms));
  Open();
  Loader().LoadFullScene("Repka", "bundles/2021/repka.zip");
  std::set<std::string> shown;
  // The scene is looked for first because the menu disappears with its progress text when Repka
  // opens, and Progress would then have no object to read.
  ASSERT_TRUE(world->StepUntil([&] {
    if (world->engine.Find("Repka") != nullptr) return true;
    shown.insert(Progress());
    return false;
  }));
  EXPECT_GT(shown.size(), 3u);
  // The pattern takes whole numbers from 0 to 100 without a leading zero: 7%, 42% and 100% match,
  // while 07% and 42.5% do not.
  for (const std::string& text : shown)
    EXPECT_TRUE(std::regex_match(text, std::regex(R"((\d|[1-9]\d|100)%)"))) << text;
}

TEST_F(LoaderTest, LoadGoesThroughTheManagerAndTheOlderTwinThroughTheBundle) {
  Open();
  LoadSceneScript& loader = Loader();
  // Load takes no arguments and works from the fields, so the test fills in what LoadFullScene
  // would have set.
  loader.currentSceneName = "Kolobok";
  log.Clear();
  loader.Load();
  EXPECT_EQ(log.lines().front(), "Load from Addressable");
  world->Step();
  EXPECT_FALSE(Active("Loader/Screen"));
  ASSERT_TRUE(StepUntilLogged("Kolobok successfully loaded."));

  Open();
  LoadSceneScript& old = Loader("OldLoader");
  old.androidBandleURL = "bundles/2021/repka.zip";
  old.currentSceneName = "Repka";
  old.Load();
  // The older loader rewrites the folder within Load itself, so an address set by hand is
  // corrected as well.
  EXPECT_EQ(old.androidBandleURL, "bundles/2022-1/repka.zip");
  ASSERT_TRUE(Opened("Repka"));
}

TEST_F(LoaderTest, GoToIntroScreenOpensTheMainMenu) {
  Open();
  // The loader is not told which scene to open. Shelf exists in this scene only, so finding it
  // shows the right one was chosen.
  world->AddScene("MainMenuScene", R"({"objects": [{"name": "Shelf"}]})");
  Loader().GoToIntroScreen();
  ASSERT_TRUE(Opened("Shelf"));
}

}  // namespace
}  // namespace tales::testing
