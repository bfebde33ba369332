/*
 * Steps the engine frame by frame through the shell's scene changes and checks which scene is
 * active after each step. The StartManager tests let a loading scene run by itself and watch its
 * background load. The Transitions tests send messages to objects by hand and look at what the
 * engine does next. Each world is built afresh, so no scene or engine state carries over from one
 * case to another.
 */
#include "shell/start_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "engine/engine.h"
#include "shell/transitions.h"
#include "shell_world.h"

namespace tales {
namespace {

// The manager's "loading" value is the name of the first object, the one that carries loadintro1.
constexpr const char* kLoading = R"({"objects": [
  {"name": "Loader", "components": [{"type": "loadintro1"}]},
  {"name": "StartManager", "components": [{"type": "StartManager", "loading": "Loader"}]}]})";
constexpr const char* kMenu = R"({"objects": [{"name": "Menu"}]})";

TEST(StartManager, LetsTheMenuTakeOverInTheFirstFrameItsLoadReportsNinetyPercent) {
  testing::ShellWorld world;
  world.AddScene("MainMenuScene", kMenu, "Scenes/MainMenu/MainMenuScene");
  world.LoadScene("Loading", kLoading);
  // Belongs to the Loading scene, which the third step replaces, so neither this pointer nor the
  // load obtained from it is used after that step.
  const loadintro1* loader = world.engine.Find("Loader")->GetComponent<loadintro1>();

  // The routine waits out the first frame; the second starts the load, held back, and by its
  // end the load stands at 0.9.
  world.Step();
  EXPECT_EQ(loader->backgroundLoad(), nullptr);
  world.Step();
  const SceneLoadOperation* load = loader->backgroundLoad();
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->allowSceneActivation);
  EXPECT_EQ(world.engine.ActiveScene().name, "Loading");

  // The next frame sees it and lets the menu replace the loading scene.
  world.Step();
  EXPECT_EQ(world.engine.ActiveScene().name, "MainMenuScene");
  // One open scene means the menu replaced the loading scene and was not added beside it.
  EXPECT_EQ(world.engine.OpenScenes().size(), 1u);
}

TEST(StartManager, AMenuMissingFromTheBuildFailsInTheEngineOnceWithoutRetries) {
  testing::ShellWorld world;
  world.LoadScene("Loading", kLoading);
  // Capturing starts after the scene is loaded, so only lines from the ten frames count. A retry
  // in a later frame would add a second line and fail the comparison.
  LogCapture log;
  world.Step(10);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"no scene named MainMenuScene in the build"});
  EXPECT_EQ(world.engine.ActiveScene().name, "Loading");
}

TEST(Transitions, LoadTheirSceneAtOnceAndLoadintroAlwaysTheMenu) {
  const std::pair<const char*, const char*> cases[] = {{"loadintro", "MainMenuScene"},
                                                       {"NS", "Kolobok"},
                                                       {"PuzzleIntro", "Kolobok"},
                                                       {"LoadSceneAsync", "Kolobok"}};
  // Every case is given sceneName Kolobok and both scenes exist, so loadintro reaching the menu
  // shows that it ignores the name.
  for (const auto& [type, destination] : cases) {
    SCOPED_TRACE(type);
    testing::ShellWorld world;
    world.AddScene("MainMenuScene", kMenu);
    world.AddScene("Kolobok", kMenu);
    // The first raw string stops just after the opening quote of the type's value and the second
    // starts with its closing quote. The std::string is needed because two character pointers
    // cannot be added.
    world.LoadScene("Intro", R"({"objects": [{"name": "Go", "components": [{"type": ")" +
                                 std::string(type) + R"(", "sceneName": "Kolobok"}]}]})");
    world.Step();
    world.engine.Find("Go")->SendMessage("BeginTransition");
    EXPECT_EQ(world.engine.ActiveScene().name, "Intro");  // at the end of the frame
    world.Step();
    EXPECT_EQ(world.engine.ActiveScene().name, destination);
    EXPECT_EQ(world.engine.OpenScenes().size(), 1u);
  }
}

TEST(Transitions, NSKeepsTheScreenAwakeFromItsCreationAndQuitEndsTheApplication) {
  testing::ShellWorld world;
  world.LoadScene("Intro", R"({"objects": [
    {"name": "Go", "components": [{"type": "NS", "sceneName": "Kolobok"}]},
    {"name": "Exit", "components": [{"type": "Quit"}]}]})");
  // No frame has been stepped yet, so loading the scene alone must have set this.
  EXPECT_EQ(world.engine.sleepTimeout, kSleepTimeoutNever);
  // Shows that the request seen below comes from the message and not from loading the scene.
  EXPECT_FALSE(world.engine.quitRequested());
  world.engine.Find("Exit")->SendMessage("quit_btn");
  EXPECT_TRUE(world.engine.quitRequested());
}

}  // namespace
}  // namespace tales
