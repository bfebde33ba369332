/*
 * Runs flowcharts in a real engine, from scenes written to a temporary folder. A Flowchart object
 * holds variables and has Block children, and a block runs the commands on its own object in
 * order, waiting wherever a command does not continue at once. The tests load a scene, step frames
 * of 1/60 s, and then read label texts, heard messages and the captured log. They cover starting,
 * waiting, stopping, calling between blocks, validation, load errors and the guard against endless
 * restarts.
 */
#include "flowchart/flowchart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/engine_types.h"
#include "base/log.h"
#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "support/temp_dir.h"
#include "ui/widgets.h"

namespace tales {
namespace {

// Enters and then waits until something calls Continue() ("Release" by name).
class Hold : public Command {
 public:
  // Counts entries and stops apart, so a test can tell a command that finished from one that was
  // stopped.
  int entered = 0;
  int stopped = 0;

  static void Describe(TypeBuilder<Hold>& type) {
    DescribeCommand(type, {}).Method("Release", &Hold::Continue);
  }
  // Does not call Continue(), and this is what keeps the block waiting here.
  void OnEnter() override { ++entered; }
  void OnStop() override { ++stopped; }
};

// Records the messages sent to it. Describing Hear by name is what lets CallMethod find it and
// lets validation tell it from an unknown method.
class Receiver : public Component {
 public:
  std::vector<std::string> heard;

  static void Describe(TypeBuilder<Receiver>& type) { type.Method("Hear", &Receiver::Hear); }
  void Hear(const std::string& word) { heard.push_back(word); }
};

// Labels A, B and C for the commands to write into.
const std::string kLabels = R"(
  {"name": "A", "components": [{"type": "Text"}]},
  {"name": "B", "components": [{"type": "Text"}]},
  {"name": "C", "components": [{"type": "Text"}]})";

class FlowchartTest : public ::testing::Test {
 protected:
  FlowchartTest() {
    // Types must be registered before Load, because the scenes name them by these strings.
    RegisterEngineTypes();
    TypeRegistry::Global().Register<Hold>("TestHold", TypeKind::Command);
    TypeRegistry::Global().Register<Receiver>("TestReceiver");
  }

  // Replaces the open scene by one made of the labels and `objects`.
  void Load(const std::string& objects) {
    // The objects are joined after the labels with a comma, so the argument must be one or more
    // JSON objects without a comma at either end.
    testing::WriteFile(dir_ / "story.json", R"({"objects": [)" + kLabels + "," + objects + "]}");
    engine_.RegisterScene({"Story", "Scenes/Tales/Story", dir_ / "story.json"});
    engine_.LoadSceneNow("Story");
  }

  void Frames(int count) {
    // With steps of 1/60 s, 30 frames are half a second of unscaled time. The frame counts in the
    // tests rest on this.
    for (int i = 0; i < count; ++i)
      engine_.Step(1.0 / 60);
  }

  // Active or not, by a path from a root of the open scene.
  GameObject& Object(std::string_view path) {
    // "Story/Start" picks the root named "Story" and then looks for "Start" below it. Without a
    // slash, substr takes the whole path as the root's name and the root itself is the answer.
    auto slash = path.find('/');
    for (GameObject* root : engine_.RootObjects(engine_.ActiveScene().id)) {
      if (root->name != path.substr(0, slash)) continue;
      GameObject* found =
          slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
      // When the rest of the path is not below this root, the search goes on, as another root may
      // have the same name.
      if (found != nullptr) return *found;
    }
    throw std::runtime_error("no object " + std::string(path));
  }
  // The message of loading `document` as a second scene, "" when it loads.
  std::string LoadError(const std::string& document) {
    testing::WriteFile(dir_ / "broken.json", document);
    engine_.RegisterScene({"Broken", "Scenes/Broken", dir_ / "broken.json"});
    // Only a SceneError becomes a message. Any other exception passes through and fails the test.
    try {
      engine_.LoadSceneNow("Broken");
      return "";
    } catch (const SceneError& e) {
      return e.what();
    }
  }
  // The object must have a Text; the labels A, B and C do.
  std::string TextOf(std::string_view path) { return Object(path).GetComponent<Text>()->text; }
  Flowchart& Chart(std::string_view path = "Story") {
    return *Object(path).GetComponent<Flowchart>();
  }

  // Members end in reverse order: the engine goes first, while the log is still captured and the
  // scene files still exist.
  testing::TempDir dir_;
  LogCapture log_;
  Engine engine_;
};

TEST_F(FlowchartTest, StartBlockRunsItsCommandsInOrderInTheFirstFrame) {
  Load(R"(
    {"name": "Door"},
    {"name": "Mute"},
    {"name": "Story", "components": [{"type": "Flowchart", "variables": {"hero": "Kolobok"}}],
     "children": [
      {"name": "Start", "components": [
        {"type": "Block", "executeOnStart": true},
        {"type": "SetText", "target": "A", "text": {"variable": "hero"}},
        {"type": "SetVariable", "variable": "hero", "value": "Fox"},
        {"type": "SetText", "target": "B", "text": {"variable": "hero"}},
        {"type": "SetActive", "target": "Door", "active": false},
        {"type": "CallMethod", "target": "Mute", "methodName": "Hear", "argument": "x"},
        {"type": "SetText", "target": "C", "text": {"literal": "end"}}]},
      {"name": "Later", "components": [
        {"type": "Block"},
        {"type": "SetText", "target": "C", "text": "not run"}]}]})");
  // Loading alone runs nothing. A block with executeOnStart begins in the first frame, not during
  // the load.
  EXPECT_EQ(TextOf("A"), "");
  EXPECT_TRUE(Object("Door").activeSelf());

  Frames(1);
  EXPECT_EQ(TextOf("A"), "Kolobok");  // read before SetVariable ran
  EXPECT_EQ(TextOf("B"), "Fox");
  EXPECT_FALSE(Object("Door").activeSelf());
  EXPECT_EQ(TextOf("C"), "end");  // a message nobody answers does not hold the block
  EXPECT_FALSE(Chart().HasExecutingBlocks());
  EXPECT_EQ(Chart().GetStringVariable("hero"), "Fox");

  // More frames must change nothing: the start block runs once, and Later, which lacks
  // executeOnStart, does not run at all.
  Frames(5);
  EXPECT_EQ(TextOf("C"), "end");
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(FlowchartTest, WaitCountsScaledGameTime) {
  Load(R"(
    {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
      {"name": "Start", "components": [
        {"type": "Block"},
        {"type": "Wait", "duration": 1},
        {"type": "SetText", "target": "A", "text": "done"}]}]})");
  struct Segment {
    float timeScale;
    int frames;
  };
  struct Case {
    const char* name;
    // Each case adds up to one second of game time: 60 frames at full speed, 120 x 0.5 / 60, 30 x
    // 2 / 60, and 30 + 30 frames around a pause whose 600 frames count for nothing.
    std::vector<Segment> segments;  // the block is done exactly after the last frame
  } cases[] = {
      {"normal speed", {{1, 60}}},
      {"half speed", {{0.5f, 120}}},
      {"double speed", {{2, 30}}},
      {"paused halfway", {{1, 30}, {0, 600}, {1, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The label still says "done" from the case before, which would hide a wait that never ends.
    Object("A").GetComponent<Text>()->text.clear();
    ASSERT_TRUE(Chart().ExecuteBlock("Start"));
    EXPECT_EQ(TextOf("A"), "");
    for (std::size_t s = 0; s < c.segments.size(); ++s) {
      engine_.time().timeScale = c.segments[s].timeScale;
      for (int f = 1; f <= c.segments[s].frames; ++f) {
        Frames(1);
        // True for the last frame of the last segment only. Checking after every frame catches a
        // wait that ends one frame early as well as one that ends late.
        bool last = s + 1 == c.segments.size() && f == c.segments[s].frames;
        ASSERT_EQ(TextOf("A"), last ? "done" : "") << "segment " << s << " frame " << f;
      }
    }
    EXPECT_FALSE(Chart().HasExecutingBlocks());
  }
}

TEST_F(FlowchartTest, BlockWaitsOnACommandUntilThatCommandContinues) {
  Load(R"(
    {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
      {"name": "Start", "components": [
        {"type": "Block", "executeOnStart": true},
        {"type": "SetText", "target": "A", "text": "first"},
        {"type": "TestHold"},
        {"type": "SetText", "target": "B", "text": "second"}]},
      {"name": "Other", "components": [{"type": "Block"}, {"type": "TestHold"}]}]})");
  // Far more frames than the commands need, to show that the hold has no time limit and is entered
  // once, not once per frame.
  Frames(10);
  Block& start = *Object("Story/Start").GetComponent<Block>();
  auto* hold = Object("Story/Start").GetComponent<Hold>();
  EXPECT_EQ(TextOf("A"), "first");
  EXPECT_EQ(TextOf("B"), "");
  EXPECT_EQ(hold->entered, 1);
  EXPECT_EQ(start.ActiveCommand(), hold);

  // Only the command the block waits on can let it go on.
  start.Commands().front()->Continue();
  Object("Story/Other").GetComponent<Hold>()->Continue();
  Frames(1);
  EXPECT_EQ(TextOf("B"), "");
  EXPECT_TRUE(hold->IsExecuting());

  // Reaches Continue() through the method name the command describes, the way a message from
  // another component would.
  Object("Story/Start").SendMessage("Release");
  EXPECT_EQ(TextOf("B"), "second");  // within the same call, no frame lost
  EXPECT_FALSE(start.IsExecuting());

  Object("B").GetComponent<Text>()->text.clear();
  // The block has finished by now, so a late Continue() must neither run the next command again
  // nor enter the hold again.
  hold->Continue();
  Frames(1);
  EXPECT_EQ(TextOf("B"), "");
  EXPECT_EQ(hold->entered, 1);
  // Finishing is not stopping: OnStop stays uncalled when the command continued by itself.
  EXPECT_EQ(hold->stopped, 0);
}

TEST_F(FlowchartTest, ExecuteBlockRefusesUnknownInactiveAndRunningBlocksWithOneLine) {
  Load(R"(
    {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
      {"name": "Holding", "components": [{"type": "Block"}, {"type": "TestHold"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Block"}]},
      {"name": "X", "components": [
        {"type": "Block", "blockName": "Named"},
        {"type": "SetText", "target": "A", "text": "named"}]}]})");
  Frames(1);
  struct Case {
    const char* block;
    bool runs;
    const char* line;  // "" for none
  } cases[] = {
      {"Nope", false, "Flowchart 'Story' has no block named 'Nope'"},
      {"Holding", true, ""},
      {"Holding", false, "Block 'Story/Holding' is already running"},
      {"Hidden", false, "Block 'Story/Hidden' is not active"},
      {"X", false, "Flowchart 'Story' has no block named 'X'"},
      {"Named", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    // Cleared for each case, so the expected lines are exactly those of this one call. A call that
    // succeeds must log nothing.
    log_.Clear();
    EXPECT_EQ(Chart().ExecuteBlock(c.block), c.runs);
    std::vector<std::string> expected;
    if (*c.line != '\0') expected.emplace_back(c.line);
    EXPECT_EQ(log_.lines(), expected);
  }
  EXPECT_EQ(TextOf("A"), "named");
  // The refused second start did not enter the command again.
  EXPECT_EQ(Object("Story/Holding").GetComponent<Hold>()->entered, 1);

  // By message, as buttons and other components run blocks.
  Object("A").GetComponent<Text>()->text.clear();
  Object("Story").SendMessage("ExecuteBlock", std::string("Named"));
  EXPECT_EQ(TextOf("A"), "named");
  // The Holding block is still waiting here, so there is something to stop.
  Object("Story").SendMessage("StopAllBlocks");
  EXPECT_FALSE(Chart().HasExecutingBlocks());
}

TEST_F(FlowchartTest, ExecuteBlockCommandWaitsForTheCalledBlockWhenAsked) {
  Load(R"(
    {"name": "Other", "components": [{"type": "Flowchart"}], "children": [
      {"name": "Sub", "components": [
        {"type": "Block"},
        {"type": "Wait", "duration": 0.5},
        {"type": "SetText", "target": "B", "text": "sub"}]}]},
    {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
      {"name": "Waiting", "components": [
        {"type": "Block"},
        {"type": "ExecuteBlock", "blockName": "Sub", "flowchart": "Other",
         "waitUntilFinished": true},
        {"type": "SetText", "target": "A", "text": "after"}]},
      {"name": "Going", "components": [
        {"type": "Block"},
        {"type": "ExecuteBlock", "blockName": "Sub", "flowchart": "Other"},
        {"type": "SetText", "target": "A", "text": "after"}]}]})");
  struct Case {
    const char* block;
    // Sub waits 0.5 s, which is 30 frames. Without waitUntilFinished the caller writes A within
    // the ExecuteBlock call, so it needs no frames.
    int framesUntilAfter;
  } cases[] = {{"Going", 0}, {"Waiting", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    Object("A").GetComponent<Text>()->text.clear();
    Object("B").GetComponent<Text>()->text.clear();
    ASSERT_TRUE(Chart().ExecuteBlock(c.block));
    for (int f = 0; f < c.framesUntilAfter; ++f) {
      // Checked before each frame, so A must still be empty after 29 frames and be written in the
      // 30th.
      ASSERT_EQ(TextOf("A"), "") << "frame " << f;
      Frames(1);
    }
    EXPECT_EQ(TextOf("A"), "after");
    // Brings either case to 30 frames in all: 30 more for Going and none for Waiting. Sub has then
    // finished, and the next case can start it again.
    Frames(30 - c.framesUntilAfter);
    EXPECT_EQ(TextOf("B"), "sub");
    EXPECT_FALSE(Chart().HasExecutingBlocks());
    EXPECT_FALSE(Chart("Other").HasExecutingBlocks());
  }
}

TEST_F(FlowchartTest, RunningBlockStopsWhenItsObjectGoes) {
  // Caller/Main runs Story/Start and waits for it; Start waits 0.5 s and would write A in
  // frame 31.
  const std::string scene = R"(
    {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
      {"name": "Start", "components": [
        {"type": "Block"},
        {"type": "Wait", "duration": 0.5},
        {"type": "SetText", "target": "A", "text": "late"}]}]},
    {"name": "Caller", "components": [{"type": "Flowchart"}], "children": [
      {"name": "Main", "components": [
        {"type": "Block", "executeOnStart": true},
        {"type": "ExecuteBlock", "blockName": "Start", "flowchart": "Story",
         "waitUntilFinished": true},
        {"type": "SetText", "target": "B", "text": "after"}]}]})";
  struct Case {
    const char* name;
    // The actions look their objects up when called, not here. Each case loads the scene afresh,
    // so pointers taken now would not last.
    std::function<void()> act;
    int lateAfter;  // frames after the action until A is written; -1 for never
  } cases[] = {
      {"destroy the flowchart", [&] { engine_.Destroy(Object("Story")); }, -1},
      {"hide the block", [&] { Object("Story/Start").SetActive(false); }, -1},
      {"switch the block off",
       [&] { Object("Story/Start").GetComponent<Block>()->SetEnabled(false); }, -1},
      {"stop the block", [&] { Chart().StopBlock("Start"); }, -1},
      {"stop and run again",
       [&] {
         Chart().StopBlock("Start");
         Chart().ExecuteBlock("Start");
       },
       30},
      {"destroy the caller", [&] { engine_.Destroy(Object("Caller")); }, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The actions destroy or switch off parts of the scene, so each case needs a new one.
    Load(scene);
    Frames(10);
    c.act();
    int late = -1;
    // Sixty frames are well beyond the longest expected 30, so -1 really means never. The loop
    // ends at the first frame that shows the text.
    for (int f = 1; f <= 60 && late < 0; ++f) {
      Frames(1);
      if (TextOf("A") == "late") late = f;
    }
    EXPECT_EQ(late, c.lateAfter);
    // This holds for the restarted block too: Main waited for the run that was stopped, and the
    // end of a new run does not release it.
    EXPECT_EQ(TextOf("B"), "");  // a stopped block never finishes, so Main never goes on
    EXPECT_TRUE(log_.lines().empty());
  }
}

TEST_F(FlowchartTest, CallMethodSendsNowOrAfterScaledDelayAndGoesOnAtOnce) {
  Load(R"(
    {"name": "Ear", "components": [{"type": "TestReceiver"}]},
    {"name": "Deaf"},
    {"name": "Story", "components": [{"type": "Flowchart", "variables": {"word": "now"}}],
     "children": [
      {"name": "Start", "components": [
        {"type": "Block", "executeOnStart": true},
        {"type": "CallMethod", "target": "Ear", "methodName": "Hear",
         "argument": {"variable": "word"}},
        {"type": "CallMethod", "target": "Ear", "methodName": "Hear",
         "argument": {"variable": "word"}, "delay": 0.5},
        {"type": "CallMethod", "target": "Deaf", "methodName": "Hear"},
        {"type": "SetVariable", "variable": "word", "value": "later"},
        {"type": "SetText", "target": "A", "text": "went on"}]}]})");
  // The reference stays good through the test because the scene is not loaded again.
  auto& heard = Object("Ear").GetComponent<Receiver>()->heard;
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"now"});
  EXPECT_EQ(TextOf("A"), "went on");
  // The delayed call does not keep the block running; it is sent after the block has finished.
  EXPECT_FALSE(Chart().HasExecutingBlocks());
  // The call was made in frame 1, so its 30 frames of delay end in frame 31. After 30 frames in
  // all, nothing new may be heard.
  Frames(29);
  EXPECT_EQ(heard, std::vector<std::string>{"now"});
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"now", "later"}));  // read when sent
  // A message that no component of Deaf answers is not worth a log line when it is sent; finding
  // such calls is left to validation.
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(FlowchartTest, ValidationNamesEachProblemWithItsPlace) {
  Load(R"(
    {"name": "Ear", "components": [{"type": "TestReceiver"}]},
    {"name": "Orphan", "components": [{"type": "Block"}]},
    {"name": "Story", "components": [{"type": "Flowchart", "variables": {"hero": "Kolobok"}}],
     "children": [
      {"name": "Good", "components": [
        {"type": "Block"},
        {"type": "SetText", "target": "A", "text": {"variable": "hero"}},
        {"type": "CallMethod", "target": "Ear", "methodName": "Hear", "argument": "hi"},
        {"type": "ExecuteBlock", "blockName": "Start"},
        {"type": "SetVariable", "variable": "hero", "value": {"variable": "hero"}},
        {"type": "SetActive", "target": "A"},
        {"type": "Wait"},
        {"type": "LoadScene", "sceneName": "Intro"}]},
      {"name": "Start", "components": [
        {"type": "Block"},
        {"type": "SetText", "target": "Ear", "text": {"variable": "nope"}},
        {"type": "ExecuteBlock", "blockName": "Missing"},
        {"type": "SetVariable", "variable": "nope", "value": "x"},
        {"type": "CallMethod", "target": "Ear"},
        {"type": "CallMethod", "target": "Ear", "methodName": "Shout"},
        {"type": "SetActive"},
        {"type": "LoadScene"}]},
      {"name": "Again", "components": [{"type": "Block", "blockName": "Start"}]},
      {"name": "Loose", "components": [{"type": "SetText", "target": "A", "text": "x"}]}]})");
  std::vector<std::string> problems;
  // A lambda cannot name itself, so it gets itself as an argument. The return type is written out
  // because the body calls itself before a type could be deduced.
  auto visit = [&](auto& self, const GameObject& object) -> void {
    // Validate adds to the shared list instead of throwing, so one walk gathers the problems of
    // the whole scene.
    for (const auto& component : object.components())
      component->Validate(problems);
    for (const GameObject* child : object.children())
      self(self, *child);
  };
  for (GameObject* root : engine_.RootObjects(engine_.ActiveScene().id))
    visit(visit, *root);
  // Sorting makes the expected list independent of the order of the walk. "Story/..." comes before
  // "Story:" because a slash sorts before a colon.
  std::sort(problems.begin(), problems.end());
  // Nothing in Good may appear here: it calls a block that stands later in the scene, and leaves
  // out the wait's duration and the active flag. One command can give two problems, as SetText in
  // Start does for its variable and for its target. LoadScene is checked for a name, not for
  // whether such a scene is registered; "Intro" is not.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "Orphan: Block: the parent object has no Flowchart",
                          "Story/Loose: SetText: the object has no Block",
                          "Story/Start: CallMethod: no component of 'Ear' has Shout",
                          "Story/Start: CallMethod: no method name",
                          "Story/Start: ExecuteBlock: no block named 'Missing'",
                          "Story/Start: LoadScene: no scene name",
                          "Story/Start: SetActive: no target object",
                          "Story/Start: SetText: no variable named 'nope'",
                          "Story/Start: SetText: target has no Text",
                          "Story/Start: SetVariable: no variable named 'nope'",
                          "Story: Flowchart: two blocks named 'Start'",
                      }));
}

TEST_F(FlowchartTest, BrokenStringValuesFailTheLoadWithTheirPlace) {
  // A scene that loads comes first, so there is an open one that the failed loads could disturb.
  Load(R"({"name": "Story", "components": [{"type": "Flowchart"}]})");
  struct Case {
    const char* text;
    // Each text is pasted in as raw JSON for the "text" field. An object needs exactly one of the
    // two keys, so neither and both are refused. A problem inside the object starts with the key
    // it concerns, as in ".variable".
    const char* problem;
  } cases[] = {
      {"5", R"(expected a text, {"variable": name} or {"literal": text}, got a whole number)"},
      {R"({"name": "x"})", R"(expected a text, {"variable": name} or {"literal": text})"},
      {R"({"variable": "a", "literal": "b"})", "or {\"literal\": text}, got an object"},
      {R"({"variable": 3})", ".variable: expected a text, got a whole number"},
      {R"({"variable": ""})", ".variable: the name is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error = LoadError(R"({"objects": [)" + kLabels + R"(,
      {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
        {"name": "Start", "components": [
          {"type": "Block"}, {"type": "SetText", "target": "A", "text": )" +
                                  c.text + "}]}]}]}");
    // The place and the problem are checked apart, so the path to the object and field must be
    // right whatever is wrong with the value.
    EXPECT_THAT(error, ::testing::HasSubstr("object 'Story/Start': SetText: text: "));
    EXPECT_THAT(error, ::testing::HasSubstr(c.problem));
    EXPECT_EQ(engine_.ActiveScene().name, "Story");  // the open scene stays
  }
  // Variables are plain texts, not string values with a choice of forms, so a number is refused
  // with the variable's own name in the place.
  EXPECT_THAT(
      LoadError(R"({"objects": [
    {"name": "Story", "components": [{"type": "Flowchart", "variables": {"hero": 3}}]}]})"),
      ::testing::HasSubstr(
          "object 'Story': Flowchart: variables: .hero: expected a text, got a whole number"));
}

TEST_F(FlowchartTest, BlockThatRestartsItselfWithoutWaitingIsStopped) {
  // A runs B, which stops and restarts A: without a guard this would spin inside one frame.
  Load(R"(
    {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
      {"name": "A", "components": [
        {"type": "Block"},
        {"type": "CallMethod", "target": "Story", "methodName": "ExecuteBlock",
         "argument": "B"}]},
      {"name": "B", "components": [
        {"type": "Block"},
        {"type": "CallMethod", "target": "Story", "methodName": "StopBlock", "argument": "A"},
        {"type": "CallMethod", "target": "Story", "methodName": "ExecuteBlock",
         "argument": "A"}]}]})");
  // The answer says that the block was started. It is true even though the guard has stopped the
  // block by the time the call returns.
  EXPECT_TRUE(Chart().ExecuteBlock("A"));
  // Not a single frame was stepped, so the guard must have ended both blocks within the call.
  EXPECT_FALSE(Chart().HasExecutingBlocks());
  // Exactly one line: the guard reports once, for the block that hit the limit, and B's restarts
  // add no refusals of their own.
  EXPECT_EQ(log_.lines(), std::vector<std::string>{
                              "Block 'Story/A' stopped: 10000 commands ran without waiting"});
}

}  // namespace
}  // namespace tales
