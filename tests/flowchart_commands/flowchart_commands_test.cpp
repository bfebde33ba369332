// The application's own flowchart commands in running scenes: messages to other objects at once
// or after a delay, a content scene opened by key, and the particle commands that hold their
// block until the scene starts their particles.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/all_types.h"
#include "app/scene_dump.h"
#include "base/log.h"
#include "content/addressables_manager.h"
#include "effects/particle_system.h"
#include "flowchart/flowchart.h"
#include "flowchart_commands/load_addressable.h"
#include "flowchart_commands/message_commands.h"
#include "flowchart_commands/particle_commands.h"
#include "support/object_path.h"
#include "support/world.h"
#include "ui/widgets.h"

namespace tales {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Fixture whose world goes through one scene per Load call. Tests that loop over cases load again
// into the same world and look their objects up afresh by path each time.
class FlowchartCommandsTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the component names used in the scene JSON are registered by
  // the time Load needs them.
  FlowchartCommandsTest() { app::RegisterAllTypes(); }

  // Puts the two output texts, Label and Went, in front of the test's own objects. The fixed part
  // ends in a comma, so `objects` must hold at least one JSON object, and further ones are joined
  // by commas without one at the end.
  void Load(const std::string& objects) {
    world.LoadScene("Story", R"({"objects": [{"name": "Label", "components": [{"type": "Text"}]},
      {"name": "Went", "components": [{"type": "Text"}]}, )" +
                                 objects + "]}");
    // Tests count on this frame having run: the delay test finds the executeOnStart block
    // "Counted" already executing when Load returns.
    world.Step();
  }
  GameObject& Object(const std::string& path) { return testing::ObjectAt(world.engine, path); }
  template <class T>
  T& Get(const std::string& path) {
    // Dereferenced without a check, so the path must name an object that has a T.
    return *Object(path).GetComponent<T>();
  }
  Block& BlockAt(const std::string& path) { return Get<Block>(path); }
  std::string Label() { return Get<Text>("Label").text; }

  testing::World world;
};

// A block "Counted" waits on the analytics command until its LogPressBtnEvent arrives, then
// writes "counted" into Label; the block "Send" holds the command under test and then writes
// "on" into Went.
std::string StoryWith(const std::string& command) {
  // `command` is a whole JSON object, placed right after the Block. "Send" has no executeOnStart,
  // so nothing happens until a test executes it. The two texts keep the outcomes apart: Went tells
  // that the block moved past the command, Label that the message reached "Counted".
  return R"({"name": "Story", "components": [{"type": "Flowchart"}], "children": [
    {"name": "Counted", "components": [{"type": "Block", "executeOnStart": true},
      {"type": "Statistics"},
      {"type": "SetText", "target": "Label", "text": "counted"}]},
    {"name": "Send", "components": [{"type": "Block"}, )" +
         command + R"(,
      {"type": "SetText", "target": "Went", "text": "on"}]}]})";
}

struct DelayCase {
  // Becomes the suffix of the test's name, where googletest takes only letters, digits and
  // underscores.
  const char* name;
  float delay;
  bool atOnce;      // the message arrives within the step that ran the command
  // Must be at least 1 when atOnce is false, because the test first steps one frame fewer than
  // this.
  int framesAfter;  // else: 60ths of a second of game time until it arrives
};

// The smallest positive float. Small multiples of it are exact, so the cases with 3 and 20 of them
// lie on either side of the bound under which a delay counts as zero.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// A negative delay is not taken as zero: the message waits for the next frame, like the tiny delay
// above the bound. Two seconds are 120 frames, so 119 pass in silence and the 120th delivers.
const DelayCase kDelays[] = {
    {"Zero", 0, true, 0},
    {"DenormalBelowTheBound", 3 * kTiny, true, 0},
    {"DenormalAboveTheBound", 20 * kTiny, false, 1},
    {"Negative", -1, false, 1},
    {"TwoSeconds", 2, false, 120},
};

class CallStatisticsDelayTest : public FlowchartCommandsTest,
                                public ::testing::WithParamInterface<DelayCase> {};

TEST_P(CallStatisticsDelayTest, SendsAtOnceOnlyForAZeroDelayAndAlwaysGoesOnAtOnce) {
  const DelayCase& c = GetParam();
  // The delay goes through nlohmann's dump, which writes enough digits to read the same number
  // back. std::to_string would print six decimals and turn the denormal cases into plain zero.
  Load(StoryWith(R"({"type": "CallStatistics", "targetObject": "Story/Counted",
    "methodName": "LogPressBtnEvent", "StringValue": "star", "delay": )" +
                 nlohmann::json(c.delay).dump() + "}"));
  // If "Counted" were not waiting here, an empty Label further down would prove nothing about the
  // delay.
  ASSERT_TRUE(BlockAt("Story/Counted").IsExecuting());
  Get<Flowchart>("Story").ExecuteBlock("Send");
  // No step lies between ExecuteBlock and this check, so the command must have let its block go on
  // within the call, whatever the delay.
  EXPECT_EQ(Get<Text>("Went").text, "on") << "the block went on at once";
  if (c.atOnce) {
    EXPECT_EQ(Label(), "counted");
    return;
  }
  EXPECT_EQ(Label(), "");
  // With framesAfter 1 this is Step(0), which must run no frame; with 120 it runs 119. The single
  // step after the next check is then the frame in which the message is due.
  world.Step(c.framesAfter - 1);
  EXPECT_EQ(Label(), "") << "not before its time";
  world.Step();
  EXPECT_EQ(Label(), "counted");
}

INSTANTIATE_TEST_SUITE_P(Delays, CallStatisticsDelayTest, ::testing::ValuesIn(kDelays),
                         [](const auto& param) { return std::string(param.param.name); });

// Each command lacks one of the two parts a message needs, first the target and then the method
// name. Neither may send anything or hold up its block.
TEST_F(FlowchartCommandsTest, AnUnfinishedCallStatisticsSendsNothingAndGoesOn) {
  for (const char* command : {R"({"type": "CallStatistics", "methodName": "LogPressBtnEvent"})",
                              R"({"type": "CallStatistics", "targetObject": "Story/Counted"})"}) {
    Load(StoryWith(command));
    Get<Flowchart>("Story").ExecuteBlock("Send");
    // Leaves a few frames for a message that would come late. "Counted" still executing afterwards
    // shows that its wait was not ended.
    world.Step(3);
    EXPECT_EQ(Get<Text>("Went").text, "on") << command;
    EXPECT_EQ(Label(), "") << command;
    EXPECT_TRUE(BlockAt("Story/Counted").IsExecuting());
  }
}

struct SummaryCase {
  const char* command;  // a CallStatistics, FlowLoad or LoadAddressable in the block "Send"
  const char* summary;
};

// A key held in a variable is summed up by the variable's value, not its name: "next" gives
// "Tales-Teremok". CallStatistics names the part it lacks, so each half has a case of its own.
const SummaryCase kSummaries[] = {
    {R"({"type": "CallStatistics", "targetObject": "Door", "methodName": "Open"})", "Door : Open"},
    {R"({"type": "CallStatistics", "methodName": "Open"})", "Error: No target object specified"},
    {R"({"type": "CallStatistics", "targetObject": "Door"})", "Error: No named method specified"},
    {R"({"type": "FlowLoad", "targetObject": "Door"})", "Door"},
    {R"({"type": "FlowLoad"})", "Error: No target object specified"},
    {R"({"type": "LoadAddressable", "_sceneName": "Tales-Kolobok"})", "Tales-Kolobok"},
    {R"({"type": "LoadAddressable", "_sceneName": {"variable": "next"}})", "Tales-Teremok"},
    {R"({"type": "LoadAddressable", "_sceneName": {"variable": "none"}})",
     "Error: No scene name selected"},
    {R"({"type": "LoadAddressable"})", "Error: No scene name selected"},
    {R"({"type": "StartParticles41"})", ""},
};

TEST_F(FlowchartCommandsTest, SummariesAndButtonColoursForTheAuthoringTools) {
  for (const SummaryCase& c : kSummaries) {
    Load(R"({"name": "Door"}, {"name": "Story", "components": [{"type": "Flowchart",
      "variables": {"next": "Tales-Teremok", "none": ""}}],
      "children": [{"name": "Send", "components": [{"type": "Block"}, )" +
         std::string(c.command) + "]}]}");
    // Commands() does not count the Block component itself, so the command written second in
    // "Send" has index 0.
    const Command& command = *BlockAt("Story/Send").Commands().at(0);
    EXPECT_EQ(command.GetSummary(), c.summary) << c.command;
    // One table serves both checks: the particle command is expected to be plain white, while the
    // three other kinds share one colour.
    const bool particles = command.type().name == "StartParticles41";
    EXPECT_EQ(FormatColor(command.GetButtonColor()), particles ? "#ffffffff" : "#ebbfd9ff")
        << c.command;
  }
}

// "Label" exists but carries no LoadSceneScript, so it stands for a target that cannot load. The
// block must reach its SetText in both cases, and only the real loader may write the log line.
TEST_F(FlowchartCommandsTest, FlowLoadAsksTheBundleLoaderToLoadAndGoesOnWithoutOne) {
  for (const char* target : {"Loader", "Label"}) {
    Load(R"({"name": "Loader", "components": [{"type": "LoadSceneScript"}]},
      {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
        {"name": "Send", "components": [{"type": "Block"},
          {"type": "FlowLoad", "targetObject": ")" +
         std::string(target) + R"("},
          {"type": "SetText", "target": "Label", "text": "sent"}]}]})");
    // Made after Load and anew for each target, so that it holds neither lines from setting up the
    // scene nor those of the previous round.
    LogCapture log;
    Get<Flowchart>("Story").ExecuteBlock("Send");
    EXPECT_EQ(Label(), "sent") << target;
    EXPECT_EQ(log.Contains("Load from Addressable"), std::string(target) == "Loader") << target;
  }
}

// The delay of 1.5 seconds is 90 frames: 89 pass without the log line and the 90th brings it. The
// block itself does not wait, as "sent" appears before the first step.
TEST_F(FlowchartCommandsTest, FlowLoadWithADelayAsksForTheLoadThatMuchGameTimeLater) {
  Load(R"({"name": "Loader", "components": [{"type": "LoadSceneScript"}]},
    {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
      {"name": "Send", "components": [{"type": "Block"},
        {"type": "FlowLoad", "targetObject": "Loader", "delay": 1.5},
        {"type": "SetText", "target": "Label", "text": "sent"}]}]})");
  LogCapture log;
  Get<Flowchart>("Story").ExecuteBlock("Send");
  EXPECT_EQ(Label(), "sent");
  world.Step(89);
  EXPECT_FALSE(log.Contains("Load from Addressable"));
  world.Step();
  EXPECT_TRUE(log.Contains("Load from Addressable"));
}

// A complete object without a comma at the end; tests append their own objects beginning with ",
// ".
const char* kManager = R"({"name": "AddressablesManager", "components": [
  {"type": "AddressablesManager"}]})";

TEST_F(FlowchartCommandsTest, LoadAddressableAsksTheManagerForTheKeyAndLeavesTheBlockOnItself) {
  Load(std::string(kManager) + R"(, {"name": "Story",
    "components": [{"type": "Flowchart", "variables": {"next": "Tales-Teremok"}}], "children": [
      {"name": "Open", "components": [{"type": "Block"},
        {"type": "LoadAddressable", "_sceneName": {"variable": "next"}},
        {"type": "SetText", "target": "Label", "text": "left"}]}]})");
  // Changed after the scene has loaded, so finding "Tales-Kolobok" in the manager proves that the
  // key is read when the command runs, not when the scene is loaded.
  Get<Flowchart>("Story").SetStringVariable("next", "Tales-Kolobok");
  BlockAt("Story/Open").Execute();
  auto& command = Get<LoadAddressable>("Story/Open");
  EXPECT_EQ(Get<AddressablesManager>("AddressablesManager")._sceneName, "Tales-Kolobok");
  // The scene's JSON gives the command no manager, so it must have found this one itself.
  EXPECT_EQ(command.addressablesManager.get(), &Get<AddressablesManager>("AddressablesManager"));
  // HasReference answers for the variable that supplies the key, and not for other names.
  EXPECT_TRUE(command.HasReference("next"));
  EXPECT_FALSE(command.HasReference("other"));
  world.Step(30);
  // Neither 30 frames nor closing the window releases the block. LoadAddressable stays its active
  // command, so the SetText behind it never writes "left".
  Get<AddressablesManager>("AddressablesManager").CloseWindow();
  world.Step(3);
  EXPECT_EQ(BlockAt("Story/Open").ActiveCommand(), &command);
  EXPECT_EQ(Label(), "");
}

TEST_F(FlowchartCommandsTest, AnEmptyKeyStillGoesToTheManagerAndTheBlockStaysOnTheCommand) {
  Load(std::string(kManager) + R"(, {"name": "Story",
    "components": [{"type": "Flowchart"}], "children": [
      {"name": "Open", "components": [{"type": "Block"}, {"type": "LoadAddressable"},
        {"type": "SetText", "target": "Label", "text": "left"}]}]})");
  auto& manager = Get<AddressablesManager>("AddressablesManager");
  // Both fields start with a key, so finding them empty after Execute shows that the command
  // really passed its empty key on and did not skip the call.
  manager._sceneName = manager.currentLoadingScene = "Tales-Kolobok";
  BlockAt("Story/Open").Execute();
  EXPECT_EQ(manager._sceneName, "");
  EXPECT_EQ(manager.currentLoadingScene, "");
  world.Step(3);
  EXPECT_EQ(BlockAt("Story/Open").ActiveCommand(), &Get<LoadAddressable>("Story/Open"));
  EXPECT_EQ(Label(), "");
}

// The scene uses the older key "sceneName", which loads into sceneNameOLD. By the end of Load the
// value has moved to _sceneName as a literal and the old field is empty, so a dump writes the new
// form only.
TEST_F(FlowchartCommandsTest, AnOlderPlainKeyIsCarriedOverWhenTheCommandIsEnabled) {
  Load(std::string(kManager) + R"(, {"name": "Story", "components": [{"type": "Flowchart"}],
    "children": [{"name": "Open", "components": [{"type": "Block"},
      {"type": "LoadAddressable", "sceneName": "Tales-Kolobok"}]}]})");
  auto& command = Get<LoadAddressable>("Story/Open");
  EXPECT_EQ(command._sceneName, StringData::Literal("Tales-Kolobok"));
  EXPECT_EQ(command.sceneNameOLD, "");
  const std::string dump = app::DumpScenes(world.engine);
  EXPECT_THAT(dump, HasSubstr("_sceneName \"Tales-Kolobok\""));
  // The spaces around the name matter: "_sceneName" contains "sceneName" too, but has an
  // underscore where this pattern wants a space.
  EXPECT_THAT(dump, Not(HasSubstr(" sceneName ")));
}

// A block that shows "waiting", waits on the particle command of the object "Star" and then
// writes "burst"; the star's particles are stopped to begin with.
std::string StarStory(const std::string& command) {
  // Here `command` is only a type name, unlike in StoryWith. The steady rate is 0, so particles
  // can come only from the burst of 12 at time 0, and the fixed seed keeps runs alike. Among the
  // block's commands the particle command has index 1, between the two SetText commands.
  return R"({"name": "Story", "components": [{"type": "Flowchart"}], "children": [
    {"name": "Star", "components": [{"type": "Block", "executeOnStart": true},
      {"type": "ParticleSystem", "playOnStart": false, "rateOverTime": 0,
       "bursts": [{"time": 0, "count": 12}], "looping": false, "duration": 1, "seed": 3},
      {"type": "SetText", "target": "Label", "text": "waiting"},
      {"type": ")" +
         command + R"("},
      {"type": "SetText", "target": "Label", "text": "burst"}]}]})";
}

class ParticleCommandTest : public FlowchartCommandsTest,
                            public ::testing::WithParamInterface<const char*> {};

// Runs once for each particle command type and covers both uses of PlayParticles: ending the
// block's wait, and starting the particles when no block waits.
TEST_P(ParticleCommandTest, TheBlockWaitsUntilPlayParticlesStartsTheStarsParticles) {
  Load(StarStory(GetParam()));
  // Half a second in which a command that released its block by itself would already have written
  // "burst".
  world.Step(30);
  auto& particles = Get<ParticleSystem>("Story/Star");
  EXPECT_EQ(Label(), "waiting");
  EXPECT_FALSE(particles.IsPlaying());
  // SendMessage works within the call: the block has finished and the system is playing before
  // another frame runs. The particles themselves are counted only after the next step.
  Object("Story/Star").SendMessage("PlayParticles");
  EXPECT_EQ(Label(), "burst");
  EXPECT_TRUE(particles.IsPlaying());
  world.Step();
  EXPECT_GT(particles.particleCount(), 0);
  // The cast is unchecked and relies on StarStory's order, with the particle command at index 1.
  // The JSON sets no addParticle, so the command must have picked up the system on its own object.
  auto& command = static_cast<ParticleCommand&>(*BlockAt("Story/Star").Commands().at(1));
  EXPECT_EQ(command.addParticle.get(), &particles);

  // With no block waiting, it only starts the particles again.
  Get<Text>("Label").text = "after";
  particles.Stop();
  // Stop and DisableEmission switch off two separate states, so the checks below show that the
  // message restores both.
  particles.DisableEmission();
  Object("Story/Star").SendMessage("PlayParticles");
  EXPECT_TRUE(particles.IsPlaying());
  EXPECT_TRUE(particles.emissionEnabled);
  // Label was set by hand above, so "after" proves that the block's last SetText did not run a
  // second time.
  EXPECT_EQ(Label(), "after");
}

// These four types share the waiting behaviour; the level 3 kinds run a block instead and have
// their own test below.
INSTANTIATE_TEST_SUITE_P(EveryKind, ParticleCommandTest,
                         ::testing::Values("ParticlesScript_star", "StartPartLevel2",
                                           "StartParticles41", "StartParticlesLevel4"));

TEST_F(FlowchartCommandsTest, TheStarCommandSwitchesTheEmissionOffAndPlayParticlesOnAgain) {
  Load(StarStory("ParticlesScript_star"));
  auto& particles = Get<ParticleSystem>("Story/Star");
  // Ends the block's wait, so the two messages that follow reach a command whose block has already
  // gone on.
  Object("Story/Star").SendMessage("PlayParticles");
  Object("Story/Star").SendMessage("StopParticles");
  EXPECT_FALSE(particles.emissionEnabled);
  Object("Story/Star").SendMessage("PlayParticles");
  EXPECT_TRUE(particles.emissionEnabled);
}

// The command sits in the flowchart "Other" but its `flowchart` field names "Story", and only
// "Story" has a block "level3". No block here has executeOnStart and the test executes none, so
// the command itself must start "level3" while the scene is starting.
TEST_F(FlowchartCommandsTest, TheLevel3KindsRunTheBlockLevel3OfTheirFlowchartBeforeTheFirstFrame) {
  for (const char* kind : {"StartPrtlevel3", "StartPrtlevel31"}) {
    Load(R"({"name": "Story", "components": [{"type": "Flowchart"}], "children": [
      {"name": "level3", "components": [{"type": "Block"},
        {"type": "SetText", "target": "Label", "text": "level3"}]}]},
      {"name": "Other", "components": [{"type": "Flowchart"}], "children": [
        {"name": "Star", "components": [{"type": "Block"}, {"type": ")" +
         std::string(kind) + R"(", "flowchart": "Story"}]}]})");
    EXPECT_EQ(Label(), "level3") << kind;
  }
}

}  // namespace
}  // namespace tales
