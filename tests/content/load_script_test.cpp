/*
 * Checks the script that downloads a bundle when its scene starts and hands the bundle's assets to
 * objects of that scene. The fixture publishes one small bundle, and Open builds a scene with a
 * music player, two kinds of picture and a loader whose asset list the test supplies. No call is
 * needed for the first download, since the loader begins it once the world steps. OnClickDownload
 * runs the same work again, also while an earlier run is still busy. The tests follow a run by the
 * loaded flag, the progress text and the order of the log lines.
 */
#include "content/load_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "content/content_test_world.h"
#include "sound/sound.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;

// Serves both as the place in the site and as the loader's address, so the two cannot drift apart.
constexpr const char* kArtLink = "bundles/art.zip";

class LoadScriptTest : public ContentTest {
 protected:
  LoadScriptTest() {
    // The song is plain text, which is enough here because the tests look at the clip's name and
    // never at its playback.
    site.AddZip(kArtLink, {{"bundle.json", R"({"format": 1, "scenes": [], "assets": {
                             "Sun": {"sprite": {"shape": "circle", "color": "#ffcc00"}},
                             "Song": {"sound": "song.wav"}}})"},
                           {"song.wav", "not really a sound"}});
    site.Publish(*server);
  }

  // A scene whose loader takes `assets` (a JSON list) from the bundle at `link`.
  LoadScript& Open(const std::string& assets, const std::string& link = kArtLink) {
    // Both arguments are pasted into the JSON as they are: the link must hold no quotes, and the
    // assets must form a complete list.
    Start();
    world->LoadScene("Tale", R"({"objects": [
      {"name": "Player", "components": [{"type": "AudioSource", "playOnAwake": false}]},
      {"name": "Sky", "components": [{"type": "SpriteRenderer"}]},
      {"name": "Badge", "components": [{"type": "Image"}]},
      {"name": "Loader",
       "components": [{"type": "LoadScript", "androidBandleURL": ")" +
                                 link + R"(", "loadScreen": "Loader/Screen",
                       "progress": "Loader/Screen/Progress", "assets": )" +
                                 assets + R"(}],
       "children": [{"name": "Screen", "active": false, "children": [
         {"name": "Progress", "components": [{"type": "Text"}]}]}]}]})");
    return *Object("Loader").GetComponent<LoadScript>();
  }
  bool Finished(LoadScript& loader) {
    return world->StepUntil([&] { return loader.IsLoaded(); });
  }
  std::string Progress() { return Object("Loader/Screen/Progress").GetComponent<Text>()->text; }
};

TEST_F(LoadScriptTest, PutsEachAssetIntoItsTargetInOrderAndLetsTheBundleGo) {
  // Sky is a target three times, so the order of the entries shows in the result. The type 0 logs
  // the same line as "Sprite" and is treated as one. The last entry finds no sprite and clears
  // what the earlier ones had set.
  LoadScript& loader = Open(R"([
    {"assetName": "Song", "target": "Player", "objectType": "Music"},
    {"assetName": "Sun", "target": "Sky", "objectType": "Sprite"},
    {"assetName": "Sun", "target": "Badge", "objectType": "UiSprite"},
    {"assetName": "Sun", "target": "Sky", "objectType": 0},
    {"assetName": "Song", "target": "Sky", "objectType": "Sprite"}])");
  world->Step();
  EXPECT_EQ(loader.bandleURL, kArtLink);
  EXPECT_TRUE(Active("Loader/Screen"));
  ASSERT_TRUE(Finished(loader));
  EXPECT_FALSE(Active("Loader/Screen"));
  EXPECT_EQ(Progress(), "100%");
  EXPECT_EQ(Object("Player").GetComponent<AudioSource>()->clip->name, "Song");
  // The last entry asked for a sprite named Song: there is none, so the sky has none.
  EXPECT_EQ(Object("Sky").GetComponent<SpriteRenderer>()->sprite, nullptr);
  ASSERT_NE(Object("Badge").GetComponent<Image>()->sprite, nullptr);
  EXPECT_EQ(Object("Badge").GetComponent<Image>()->sprite->name, "Sun");
  // Five entries give four unpacking lines, since the one that found no sprite logs nothing.
  EXPECT_THAT(log.lines(), ElementsAre("Android", "Бандл загружен", "Музыка распакована!",
                                       "Изображение распаковано!", "UI Изображение распаковано!",
                                       "Изображение распаковано!"));
}

TEST_F(LoadScriptTest, AnEmptyListHidesTheScreenAtOnceAfterTheDownload) {
  LoadScript& loader = Open("[]");
  ASSERT_TRUE(Finished(loader));
  EXPECT_FALSE(Active("Loader/Screen"));
  EXPECT_THAT(log.lines(), ElementsAre("Android", "Бандл загружен"));
}

TEST_F(LoadScriptTest, AFailureStaysOnTheScreenAndARetryIsServedFromTheCache) {
  server->Set("/bundles/art.zip", Status(404));
  LoadScript& loader = Open(R"([{"assetName": "Sun", "target": "Sky", "objectType": "Sprite"}])");
  ASSERT_TRUE(world->StepUntil([&] { return Progress() == "Нет подключения"; }));
  // More frames show that a failure is a resting state: the loader neither hides the screen nor
  // reports itself loaded.
  world->Step(5);
  EXPECT_TRUE(Active("Loader/Screen"));
  EXPECT_FALSE(loader.IsLoaded());

  site.Publish(*server);
  loader.OnClickDownload();
  ASSERT_TRUE(Finished(loader));
  EXPECT_NE(Object("Sky").GetComponent<SpriteRenderer>()->sprite, nullptr);
  // This count already includes the failed request, so what matters is only that the next click
  // adds nothing to it.
  int fetched = server->RequestCount("/bundles/art.zip");
  // Cleared by hand, because Finished would otherwise be true at once, before the second run had
  // done anything.
  loader.isLoaded = false;
  loader.OnClickDownload();
  ASSERT_TRUE(Finished(loader));
  EXPECT_EQ(server->RequestCount("/bundles/art.zip"), fetched);
}

TEST_F(LoadScriptTest, ARetryTappedWhileAssetsLoadHoldsItsOwnBundleToItsEnd) {
  LoadScript& loader = Open(R"([
    {"assetName": "Sun", "target": "Sky", "objectType": "Sprite"},
    {"assetName": "Sun", "target": "Badge", "objectType": "UiSprite"}])");
  ASSERT_TRUE(StepUntilLogged("Бандл загружен"));
  loader.OnClickDownload();  // the first routine is still loading its assets
  // The UI sprite is the last entry of the list, so two such lines mean that both runs reached
  // their end.
  auto both = [&] {
    return std::count(log.lines().begin(), log.lines().end(), "UI Изображение распаковано!") == 2;
  };
  ASSERT_TRUE(world->StepUntil(both));
  world->Step();
  EXPECT_TRUE(loader.IsLoaded());
  // If the first run's end had taken the bundle away from the second, the later lookups would have
  // found no sprite and left the targets empty.
  EXPECT_NE(Object("Sky").GetComponent<SpriteRenderer>()->sprite, nullptr);
  EXPECT_NE(Object("Badge").GetComponent<Image>()->sprite, nullptr);
}

TEST_F(LoadScriptTest, GoToIntroScreenOpensIntro) {
  Open("[]");
  // The method of the same name in LoadSceneScript opens MainMenuScene; this one opens Intro.
  world->AddScene("Intro", R"({"objects": [{"name": "Hello"}]})");
  Object("Loader").GetComponent<LoadScript>()->GoToIntroScreen();
  ASSERT_TRUE(world->StepUntil([&] { return world->engine.Find("Hello") != nullptr; }));
}

}  // namespace
}  // namespace tales::testing
