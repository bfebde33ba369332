#include "shell/statistics.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "engine/engine.h"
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
    world.Step(1, 0.25);
    world.Step(1, 0.25);
    EXPECT_EQ(log.lines(), std::vector<std::string>{line});
    EXPECT_EQ(world.engine.Find("Timer")->GetComponent<SceneTimeStatistics>()->start_time, 0.25f);
  }
}

}  // namespace
}  // namespace tales
