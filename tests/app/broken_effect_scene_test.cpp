// Scene data that effects and commands cannot use: the validator names the file, the object and
// the field in one line, loading the scene fails with the same line, and a running application
// keeps the scene it had.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "app/validate_tool.h"
#include "base/log.h"
#include "effects/particle_system.h"
#include "support/world.h"

namespace tales::app {
namespace {

using ::testing::ElementsAre;

// One broken scene and the complaint it must bring. The name becomes part of the test's name, so
// it has to be unique and hold only letters, digits and underscores.
struct BrokenCase {
  const char* name;
  const char* components;  // of the object "Thing" in a flowchart "Story"
  const char* problem;     // the line after "FILE: "
};

// Each problem is the whole text after the path, with list positions counted from 0: the easing of
// the first state in the first layer is at [0].states[0].easing.
const BrokenCase kBroken[] = {
    {"NegativeRate", R"({"type": "ParticleSystem", "rateOverTime": -5})",
     "object 'Story/Thing': ParticleSystem: rateOverTime: must not be negative, not -5"},
    {"MaximumAboveTheCap", R"({"type": "ParticleSystem", "maxParticles": 100001})",
     "object 'Story/Thing': ParticleSystem: maxParticles: must be from 0 to 100000, not 100001"},
    {"UnknownEasing",
     R"({"type": "Animator", "layers": [{"name": "Base", "states": [
        {"name": "Rise", "property": "position", "easing": "outWobble"}]}]})",
     "object 'Story/Thing': Animator: layers: [0].states[0].easing: expected one of linear inQuad "
     "outQuad inOutQuad inCubic outCubic inOutCubic inBack outBack inBounce outBounce inElastic "
     "outElastic, got a text"},
    {"UnknownLayer", R"({"type": "SpriteRenderer", "sortingLayerName": "Popups"})",
     "object 'Story/Thing': SpriteRenderer: sortingLayerName: no sorting layer named 'Popups' (the "
     "layers are Default, Background, Foreground, Popup, UI)"},
    {"UnknownLightLayer", R"({"type": "Light2D", "targetSortingLayers": ["Default", "Sky"]})",
     "object 'Story/Thing': Light2D: targetSortingLayers: no sorting layer named 'Sky' (the layers "
     "are "
     "Default, Background, Foreground, Popup, UI)"},
    {"CommandFieldOfTheWrongType",
     R"({"type": "Block"}, {"type": "CallStatistics", "targetObject": "Story",
        "methodName": "StopAllBlocks", "delay": "soon"})",
     "object 'Story/Thing': CallStatistics: delay: expected a number, got a text"},
};

// Splices the components into Thing's open list and closes the six open brackets behind them, so a
// case may give several components separated by commas, as CommandFieldOfTheWrongType does with
// Block and CallStatistics.
std::string BrokenScene(const BrokenCase& c) {
  return std::string(R"({"objects": [{"name": "Story", "components": [{"type": "Flowchart"}],
    "children": [{"name": "Thing", "components": [)") +
         c.components + "]}]}]}";
}

class BrokenEffectSceneTest : public ::testing::TestWithParam<BrokenCase> {
 protected:
  // The body runs after world is built but before the test's own code, so the types are registered
  // by the time a test validates or loads its scenes.
  BrokenEffectSceneTest() { RegisterAllTypes(); }
  testing::World world;
};

TEST_P(BrokenEffectSceneTest, ValidateNamesFileObjectAndFieldInOneLine) {
  const BrokenCase& c = GetParam();
  const auto folder = world.dir / "scenes";
  testing::WriteFile(folder / "Broken.json", BrokenScene(c));
  std::ostringstream out, err;
  EXPECT_EQ(RunValidate({folder.string()}, out, err), 1);
  // The whole output is compared, so a second complaint about the same fault, or another file
  // counted in the folder, would fail the case.
  EXPECT_EQ(out.str(), (folder / "Broken.json").string() + ": " + c.problem +
                           "\nChecked 1 file: 1 problem, 0 warnings\n");
}

TEST_P(BrokenEffectSceneTest, LoadingItByNameFromARunningSceneLeavesThatSceneRunning) {
  const BrokenCase& c = GetParam();
  world.LoadScene("Page", R"({"objects": [{"name": "Still", "components": [
    {"type": "ParticleSystem", "seed": 2}]}]})");
  world.Step(5);
  const auto& broken = world.AddScene("Broken", BrokenScene(c));
  // Capturing starts only once Page is running, so ElementsAre can demand exactly one line from
  // the failed load without anything logged earlier getting in.
  LogCapture log;
  world.engine.LoadScene("Broken");
  // These frames have to pass without a second complaint, a change of scene or a stop of the
  // particles.
  world.Step(3);
  EXPECT_THAT(log.lines(), ElementsAre(broken.file.string() + ": " + c.problem));
  EXPECT_EQ(world.engine.ActiveScene().name, "Page");
  ASSERT_NE(world.engine.Find("Still"), nullptr);
  // Thing stands in the broken scene alone; finding it would mean that part of that scene was
  // built before the load failed.
  EXPECT_EQ(world.engine.Find("Thing"), nullptr);
  const auto* particles = world.engine.Find("Still")->GetComponent<ParticleSystem>();
  EXPECT_TRUE(particles->IsPlaying());
  EXPECT_GT(particles->particleCount(), 0) << "its frames go on";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenEffectSceneTest, ::testing::ValuesIn(kBroken),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tales::app
