/*
 * Steps two statistics components through a test shell world and checks what they leave behind:
 * block flow and an empty event list for one, a log line and a stored start time for the other.
 * The tests load JSON scenes, advance frames of chosen length and then read component state. The
 * start-time tests also set the locale through the environment, and one swaps the engine's clock
 * for a service whose reading the test sets by hand.
 */
#include "shell/statistics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/log.h"
#include "engine/engine.h"
#include "engine/real_clock.h"
#include "shell/scene_time_statistics.h"
#include "shell_world.h"
#include "support/scoped_env.h"
#include "ui/widgets.h"

namespace tales {
namespace {

// "Start" reaches a Statistics command and then writes "done" into the label.
constexpr const char* kStory = R"({"objects": [
  {"name": "Label", "components": [{"type": "Text"}]},
  {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
    {"name": "Start", "components": [
      {"type": "Block", "executeOnStart": true},
      {"type": "Statistics"},
      {"type": "SetText", "target": "Label", "text": "done"}]}]}]})";

TEST(Statistics, HoldsItsBlockUntilEitherOperationIsCalledAndSendsNothing) {
  for (const char* operation : {"LogAchieveLevelEvent", "LogPressBtnEvent"}) {
    SCOPED_TRACE(operation);
    testing::ShellWorld world;
    world.LoadScene("Story", kStory);
    world.Step(10);
    GameObject* start = world.engine.Find("Story/Start");
    Text* label = world.engine.Find("Label")->GetComponent<Text>();
    ASSERT_TRUE(start->GetComponent<Block>()->IsExecuting());
    EXPECT_EQ(label->text, "");

    // No step follows this message, so SetText and the end of the block must run inside the call
    // itself.
    start->SendMessage(operation, "level 3");
    EXPECT_EQ(label->text, "done");
    EXPECT_FALSE(start->GetComponent<Block>()->IsExecuting());
    EXPECT_TRUE(world.Events().empty());
  }
}

TEST(SceneTimeStatistics, NotesTheRealTimeOfItsStartInTheCulturesFormat) {
  const std::pair<const char*, const char*> cases[] = {{"C", "Старт сцены: 0.25"},
                                                       {"ru_RU.UTF-8", "Старт сцены: 0,25"}};
  for (const auto& [locale, line] : cases) {
    SCOPED_TRACE(locale);
    testing::ScopedEnv env;
    env.Set("LC_ALL", locale);
    testing::ShellWorld world;
    world.engine.time().timeScale = 0;  // real time goes on
    world.LoadScene("Menu", R"({"objects": [{"name": "Timer", "components": [
                                 {"type": "SceneTimeStatistics"}]}]})");
    LogCapture log;
    // The start falls in the first step, hence 0.25 and not 0.5. The second step shows that the
    // line is not logged again. 0.25 is exact in binary, so plain equality is enough.
    world.Step(1, 0.25);
    world.Step(1, 0.25);
    EXPECT_EQ(log.lines(), std::vector<std::string>{line});
    EXPECT_EQ(world.engine.Find("Timer")->GetComponent<SceneTimeStatistics>()->start_time, 0.25f);
  }
}

// Start-up took long, and frames after a stall count as a tenth of a second at most; real time
// since start-up is what the clock says.
TEST(SceneTimeStatistics, NotesTheClocksRealTimeHoweverLongTheFramesCounted) {
  testing::ScopedEnv env;
  env.Set("LC_ALL", "C");
  double clock = 0;
  Services services;
  // The lambda refers to the local clock, which is declared before the world and so outlives it.
  services.Add(std::make_shared<RealClock>(RealClock{[&clock] { return clock; }}));
  testing::ShellWorld world(std::move(services));
  world.LoadScene("Loading", R"({"objects": []})");
  clock = 4.5;
  world.Step(1, 1.0 / 60);
  world.AddScene("Menu", R"({"objects": [{"name": "Timer", "components": [
                             {"type": "SceneTimeStatistics"}]}]})");
  world.engine.LoadScene("Menu");
  clock = 12.25;
  LogCapture log;
  // The counted frames add up to about 0.22 s at most (1/60 + 2 * 0.1), so a start time of 12.25
  // can come only from the clock.
  world.Step(2, 0.1);
  EXPECT_EQ(world.engine.Find("Timer")->GetComponent<SceneTimeStatistics>()->start_time, 12.25f);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Старт сцены: 12.25"});
}

}  // namespace
}  // namespace tales
