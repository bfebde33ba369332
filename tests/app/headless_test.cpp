/*
 * Runs the headless program inside the test process on a small project in a temporary folder, and
 * judges it by its exit status and its two output streams. The fixture writes a scene whose Parrot
 * components turn calls, taps and a held pointer into text, which the dump then shows. Its Run
 * helper stores the script, adds the project's paths and empties the streams, so a check sees only
 * the latest run. The tests of scene validation and of the type listing do without the fixture and
 * call their tools directly.
 */
#include "app/headless.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/describe_tool.h"
#include "app/engine_types.h"
#include "app/validate_tool.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/type_registry.h"
#include "support/temp_dir.h"
#include "ui/widgets.h"

namespace tales::app {
namespace {

using tales::testing::TempDir;
using tales::testing::WriteFile;
using ::testing::HasSubstr;
using ::testing::Not;

// Says what it was told and counts its taps, so scripts can be checked through the dump.
class Parrot : public Text {
 public:
  // The scripts' call lines find Repeat and Roll by these names. The scene's "text" value belongs
  // to the Text base, which is why the base is described too.
  static void Describe(TypeBuilder<Parrot>& type) {
    type.Base<Text>().Method("Repeat", &Parrot::Repeat).Method("Roll", &Parrot::Roll);
  }
  // The running count replaces the text, so "tapped 2" in a dump proves that both taps arrived.
  void OnTap() override { text = "tapped " + std::to_string(++taps); }
  void OnUpdate() override {
    // Only the object named Held follows the pointer; on Bird this would overwrite what calls and
    // taps leave. The bool prints as 0 or 1.
    if (gameObject().name == "Held") text = "pointer " + std::to_string(engine().input().held());
  }
  void Repeat(std::string words) { text = words; }
  // Three draws of the engine's random numbers.
  void Roll() {
    // Starting from nothing makes the text depend on the three draws alone, so runs can be
    // compared by it.
    text.clear();
    for (int i = 0; i < 3; ++i)
      text += std::to_string(engine().Service<Random>().Range(0, 1000000)) + " ";
  }
  int taps = 0;
};

class HeadlessTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the folder is fresh each time while the
  // global type registry is filled again. Parrot has to be registered before a run loads the scene
  // that uses it.
  HeadlessTest() {
    RegisterEngineTypes();
    TypeRegistry::Global().Register<Parrot>("HeadlessTestParrot");
    WriteFile(content / "settings.json", R"({"firstScene": "Start"})");
    // The scene lies in a subfolder although firstScene says just "Start", so the dump shows both
    // the name and the path. Egg starts inactive, for the scripts that expect it to be absent.
    WriteFile(content / "scenes/Scenes/Start.json", R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Bird", "components": [{"type": "HeadlessTestParrot", "text": "hello"}],
       "children": [{"name": "Egg", "active": false}]},
      {"name": "Held", "components": [{"type": "HeadlessTestParrot"}]}]})");
  }

  // An empty script means no --script option at all. The paths go after the test's own words, and
  // runs within one test share the data folder.
  int Run(std::vector<std::string> words, const std::string& script = "") {
    if (!script.empty()) {
      WriteFile(dir / "script.txt", script);
      words.insert(words.end(), {"--script", (dir / "script.txt").string()});
    }
    words.insert(words.end(),
                 {"--content", content.string(), "--data-dir", (dir / "data").string()});
    out.str("");
    err.str("");
    return RunHeadless(words, out, err);
  }

  // Must stay ahead of content, whose initialiser uses it.
  TempDir dir;
  std::filesystem::path content = dir / "content";
  std::ostringstream out, err;
};

// Bird is there from the start and Egg is inactive, so both awaits can be met. The press has no
// release after it, so Held still reads "pointer 1" at the end. The 20 frames must cover all the
// waits, since a line that is not reached is an error.
TEST_F(HeadlessTest, ScriptActsBetweenFramesAndTheDumpShowsTheTree) {
  EXPECT_EQ(Run({"--headless", "--frames", "20", "--dump"}, R"(# a tour
wait 2
await Bird
await 5s no Bird/Egg
call Bird Repeat two words  # not a comment
tap Bird
wait 0.05s
tap Bird
press 0 0
wait 1
)"),
            0)
      << err.str();
  EXPECT_EQ(out.str(),
            "scene Start (Scenes/Start)\n"
            "  Camera\n"
            "  Bird  text \"tapped 2\"\n"
            "    Egg [inactive]\n"
            "  Held  text \"pointer 1\"\n");
}

TEST_F(HeadlessTest, ASeededScriptDrawsTheSameNumbersEveryRun) {
  auto rolled = [&](const std::string& seed) {
    EXPECT_EQ(Run({"--headless", "--frames", "3", "--dump"},
                  "wait 1\nseed " + seed + "\ncall Bird Roll\n"),
              0)
        << err.str();
    return out.str();
  };
  // Kept as a copy, because the next run empties the stream.
  const std::string first = rolled("7");
  // Shows that the dump holds Bird's text, so the comparisons below cannot agree on empty output.
  EXPECT_THAT(first, HasSubstr("Bird  text \""));
  EXPECT_EQ(rolled("7"), first);
  EXPECT_NE(rolled("8"), first);
}

TEST_F(HeadlessTest, EscapeInTheScriptIsAnsweredAsInTheWindow) {
  // A scene without a pause menu asks before quitting, and a second Escape takes it away.
  EXPECT_EQ(Run({"--headless", "--frames", "4", "--dump"}, "wait 1\nkey escape\n"), 0) << err.str();
  // The leading spaces are the indent of an object at the top of the scene.
  EXPECT_THAT(out.str(), HasSubstr("  QuitQuestion"));
  EXPECT_EQ(Run({"--headless", "--frames", "4", "--dump"}, "key escape\nwait 1\nkey escape\n"), 0)
      << err.str();
  EXPECT_THAT(out.str(), Not(HasSubstr("QuitQuestion")));
}

TEST_F(HeadlessTest, ScriptErrorsNameTheirLine) {
  struct Case {
    std::string script;
    std::string message;
  };
  // The messages are matched as substrings and may stop short of the full text. In the overflow
  // row, 9223372036854774784 is 1023 below the largest signed 64-bit number: it fits by itself,
  // but not once added to frame 2000. "wait 100" is valid, yet the run has only 10 frames, so the
  // line after it is never reached.
  const Case cases[] = {
      {"wait 1\njump 3\n", "script.txt:2: cannot read \"jump 3\""},
      {"wait soon\n", "script.txt:1: wait: expected a number"},
      {"press 1\n", "script.txt:1: press: expected X Y [screen]"},
      {"wait 1\ntap Nobody\n", "script.txt:2: no active object named Nobody"},
      {"tap Bird/Egg\n", "script.txt:1: no active object named Bird/Egg"},
      {"call Bird Fly\n", "script.txt:1: no component of Bird has a method Fly"},
      {"wait 100\ntap Bird\n", "script.txt:2: not reached in 10 frames"},
      // Numbers that would overflow a frame count or never end.
      {"at 2000\nwait 9223372036854774784\n", "script.txt:2: wait: expected a number"},
      {"wait 1e19\n", "script.txt:1: wait: expected a number"},
      {"wait 1e19s\n", "script.txt:1: wait: expected a number"},
      {"wait inf\n", "script.txt:1: wait: expected a number"},
      {"wait nans\n", "script.txt:1: wait: expected a number"},
      {"wait -1\n", "script.txt:1: wait: expected a number"},
      {"at nan\n", "script.txt:1: at: expected a frame number from 0 to 1000000000"},
      {"at 1e10\n", "script.txt:1: at: expected a frame number"},
      {"press nan 1\n", "script.txt:1: press: expected a number from -1000000 to 1000000"},
      {"drag 0 1e30\n", "script.txt:1: drag: expected a number from -1000000 to 1000000"},
      // An await gives up after its time limit of real time, naming its line.
      {"seed 1.5\n", "script.txt:1: seed: expected a whole number from 0 to 2147483647"},
      {"seed -1\n", "script.txt:1: seed: expected a whole number from 0 to 2147483647"},
      {"seed 3000000000\n", "script.txt:1: seed: expected a whole number from 0 to 2147483647"},
      {"seed\n", "script.txt:1: cannot read \"seed\""},
      {"key f11\n", "script.txt:1: cannot read \"key f11\""},
      {"key escape now\n", "script.txt:1: cannot read \"key escape now\""},
      {"wait 1\nawait 0.05s Nobody\n", "script.txt:2: Nobody did not appear within 0.05 s"},
      {"await 0s no Bird\n", "script.txt:1: Bird was still there after 0 s"},
      {"await 1e7s Bird\n", "script.txt:1: await: expected a time limit such as 60s"},
      {"await soon Bird\n", "script.txt:1: await: expected [60s] NAME or [60s] no NAME"},
      {"await 5s no Bird Egg\n", "script.txt:1: await: expected [60s] NAME or [60s] no NAME"},
  };
  for (const Case& c : cases) {
    // Names the script in a failure, as the cases share the same checks.
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run({"--headless", "--frames", "10"}, c.script), 1);
    EXPECT_THAT(err.str(), HasSubstr(c.message));
  }
}

// Status 1 stands for content that cannot be started, 2 for a command line that is refused.
TEST_F(HeadlessTest, BadStartsAreClearFailures) {
  EXPECT_EQ(Run({"--headless", "--scene", "Missing"}), 1);
  EXPECT_THAT(err.str(), HasSubstr("no scene named Missing"));
  // Run puts --content after the bare --frames, so this also shows that another option is not
  // taken for the value.
  EXPECT_EQ(Run({"--headless", "--frames"}), 2);
  EXPECT_THAT(err.str(), HasSubstr("--frames needs a value"));
  EXPECT_EQ(Run({"--headless", "--speed", "2"}), 2);
  for (const char* frames : {"nan", "1e30", "-1", "inf", "ten"}) {
    EXPECT_EQ(Run({"--headless", "--frames", frames}), 2) << frames;
    EXPECT_THAT(err.str(), HasSubstr("--frames needs a number from 0 to 1000000000"));
  }
  // Zero is refused here, while the range for --frames includes it.
  for (const char* dt : {"nan", "0", "-0.1", "1e9"}) {
    EXPECT_EQ(Run({"--headless", "--dt", dt}), 2) << dt;
    EXPECT_THAT(err.str(), HasSubstr("--dt needs a number from 0.000001 to 10"));
  }
  // Comes last because it spoils the settings for any later run in this test.
  WriteFile(content / "settings.json", "{");
  EXPECT_EQ(Run({"--headless"}), 1);
  EXPECT_THAT(err.str(), HasSubstr("settings.json"));
}

TEST(ValidateTest, ReportsEveryBrokenSceneWithItsPlace) {
  TempDir dir;
  WriteFile(dir / "Good.json", R"({"objects": [{"name": "A", "components": [{"type": "Text"}]}]})");
  WriteFile(
      dir / "sub/Bad.json",
      R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Text", "colour": 3}]}]}]})");
  WriteFile(dir / "Worse.json", "[]");
  auto problems = ValidateScenes(dir.path());
  // Stops here on another count, as the lines below index the vector. Two problems from three
  // files also means that Good.json raised none.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_THAT(problems[0], HasSubstr("Worse.json: expected an object"));
  // The place is the file under the given folder, then the path of names from the root object to
  // the child.
  EXPECT_THAT(problems[1], HasSubstr("sub/Bad.json: object 'A/B': Text: unknown field colour"));

  std::ostringstream out, err;
  EXPECT_EQ(RunValidate({dir.path().string()}, out, err), 1);
  // A folder that does not exist fails with the same status as broken scenes.
  EXPECT_EQ(RunValidate({(dir / "nowhere").string()}, out, err), 1);
}

TEST(DescribeTest, ListsFieldsAndMethodsCallableByName) {
  std::ostringstream out, err;
  ASSERT_EQ(RunDescribe({}, out, err), 0);
  // One string spans the heading, the help and the first field, so their order and line breaks are
  // checked too.
  EXPECT_THAT(out.str(), HasSubstr("component Text : Graphic\n  help: Words shown on the screen, "
                                   "in a size and colour of your choice.\n  field color color = "
                                   "#000000ff\n"));
  EXPECT_THAT(out.str(), HasSubstr("  field text text = \"\"\n"));
  EXPECT_THAT(out.str(), HasSubstr("  method ExecuteBlock(text)\n"));
  EXPECT_THAT(out.str(), HasSubstr("component ReadAloud\n  help: A speaker button"));
  EXPECT_THAT(out.str(), HasSubstr("  text: the object whose Text is read out\n"));
}

}  // namespace
}  // namespace tales::app
