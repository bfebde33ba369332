// The small scene behaviours driven as a child drives them: buttons tapped on the screen and a
// piece dragged with the pointer, each calling the behaviour by name as the scene wires it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/all_types.h"
#include "base/log.h"
#include "effects/light_2d.h"
#include "effects/particle_system.h"
#include "games/scene_effects/sort_order.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "support/world.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {
namespace {

// Fixture whose tests describe a scene as JSON text, load it, tap buttons that call a behaviour
// through their onClick, and read the result back from the components. GoogleTest builds a new
// fixture for each test, so the world starts anew in each of them.
class SceneEffectsTest : public ::testing::Test {
 protected:
  // The scenes name their components by type string, so the types are registered before a test
  // body can load one.
  SceneEffectsTest() { app::RegisterAllTypes(); }

  // A camera, and a button at (x, 0) for each call "Name: Target.Method".
  void Load(const std::string& objects) {
    // `objects` is spliced in after the camera's comma, so it must hold at least one object for
    // the text to be valid JSON. The camera's half-height of 5 shows y from -5 to 5, which keeps
    // the buttons at y -4 on the screen.
    world.LoadScene("Page", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera",
       "components": [{"type": "Camera", "orthographicSize": 5}]}, )" +
                                objects + "]}");
    world.Step();
  }
  // Builds the JSON of a button one unit square. The names go in unescaped, so they must not hold
  // quotes or backslashes; `x` is written with six decimals, -2 becoming -2.000000. Two buttons in
  // one scene stand at -2 and 2, clear of each other.
  static std::string ButtonAt(const std::string& name, float x, const std::string& target,
                              const std::string& method) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, -4], "components": [{"type": "Button", "size": [1, 1], "onClick": [
             {"target": ")" +
           target + R"(", "method": ")" + method + R"("}]}]})";
  }
  void Tap(const std::string& path) { testing::TapWhere(world.engine, path); }
  GameObject& Object(const std::string& path) { return testing::ObjectAt(world.engine, path); }
  // The object must carry a T, as the pointer is dereferenced at once. The reference belongs to
  // the loaded scene, so a test that loads again asks for it again.
  template <class T>
  T& Get(const std::string& path) {
    return *Object(path).GetComponent<T>();
  }

  testing::World world;
};

TEST_F(SceneEffectsTest, PlayParticlesStartsAndStopsTheParticlesOfItsObject) {
  // With playOnStart off, a system that plays after the first tap can only have been started by
  // that tap.
  Load(R"({"name": "Stars", "components": [{"type": "PlayParticles"},
      {"type": "ParticleSystem", "playOnStart": false, "seed": 1}]},
    )" +
       ButtonAt("Start", -2, "Stars", "StartParticles") + ", " +
       ButtonAt("Stop", 2, "Stars", "StopParticles"));
  auto& particles = Get<ParticleSystem>("Stars");
  Tap("Start");
  EXPECT_TRUE(particles.IsPlaying());
  // IsPlaying alone would hold for a system that emits nothing, so ten frames pass and the
  // particles are counted too.
  world.Step(10);
  EXPECT_GT(particles.particleCount(), 0);
  Tap("Stop");
  EXPECT_FALSE(particles.IsPlaying());
}

TEST_F(SceneEffectsTest, SortingOrderScriptPutsTheSpriteOnPopupAndLeavesAnObjectWithoutOne) {
  EXPECT_THAT(world.engine.sortingLayers, ::testing::Contains(SortingOrderScript::LAYER_NAME));
  // The card starts on another layer and another order than expected, so both fields have to
  // change: Background to Popup and 1 to 7. The second object has no SpriteRenderer, and its tap
  // must still go through.
  Load(R"({"name": "Card", "components": [{"type": "SortingOrderScript", "sortingOrder": 7},
      {"type": "SpriteRenderer", "sortingLayerName": "Background", "sortingOrder": 1}]},
    {"name": "Empty", "components": [{"type": "SortingOrderScript", "sortingOrder": 7}]},
    )" +
       ButtonAt("Raise", -2, "Card", "ChangeSortOrder") + ", " +
       ButtonAt("RaiseEmpty", 2, "Empty", "ChangeSortOrder"));
  Tap("Raise");
  Tap("RaiseEmpty");
  const auto& sprite = Get<SpriteRenderer>("Card");
  EXPECT_EQ(sprite.sortingLayerName, "Popup");
  EXPECT_EQ(sprite.sortingOrder, 7);
  // With no renderer on the object the behaviour's sprite reference stays null after the call.
  EXPECT_EQ(Get<SortingOrderScript>("Empty").sprite.get(), nullptr);
}

// The parameter is the type name of the component put on the piece. Both types take the same
// `sortingOrder` field and the same onDragStart method, so one test body serves them.
class DraggedPieceTest : public SceneEffectsTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(DraggedPieceTest, ADraggedPieceComesToTheFrontOfItsLayerAndFollowsThePointer) {
  const std::string kind = GetParam();
  // The piece covers x from -1 to 1 and the cover from 0.5 to 2.5, one order higher, so they
  // overlap between 0.5 and 1. The press at -0.5 lies outside the overlap and lands on the piece
  // alone.
  Load(R"({"name": "Piece", "position": [0, 0], "components": [
      {"type": "SpriteRenderer", "sortingLayerName": "Foreground", "sortingOrder": 2},
      {"type": "BoxCollider2D", "size": [2, 2]},
      {"type": ")" +
       kind + R"(", "sortingOrder": 50},
      {"type": "Draggable",
       "onDragStart": [{"target": "Piece", "method": "ChangeOnGragStart"}]}]},
    {"name": "Cover", "position": [1.5, 0], "components": [
      {"type": "SpriteRenderer", "sortingLayerName": "Foreground", "sortingOrder": 3},
      {"type": "BoxCollider2D", "size": [2, 2]}]})");
  const auto& sprite = Get<SpriteRenderer>("Piece");
  testing::PressWorldPoint(world.engine, {-0.5f, 0});
  // Checked before any move: the press itself already raises the order from 2 to 50.
  EXPECT_EQ(sprite.sortingOrder, 50);
  testing::MoveWorldPoint(world.engine, {-2.5f, 1});
  testing::ReleaseWorldPoint(world.engine, {-2.5f, 1});
  // The piece keeps the distance at which it was grabbed. Pressed at -0.5 with its centre at 0, it
  // is 0.5 to the right of the pointer, so the pointer at -2.5 leaves it at -2.
  EXPECT_NEAR(Object("Piece").WorldPosition().x, -2, 1e-4);
  EXPECT_NEAR(Object("Piece").WorldPosition().y, 1, 1e-4);
  EXPECT_EQ(sprite.sortingLayerName, "Foreground") << "the layer is not changed";
}

INSTANTIATE_TEST_SUITE_P(BothKinds, DraggedPieceTest,
                         ::testing::Values("ChangeSortOrder", "Change1SortOrder"));

TEST_F(SceneEffectsTest, TheMenuButtonTogglesTheMenuBackToItsFirstState) {
  Load(R"({"name": "Menu", "active": false},
    {"name": "Holder", "active": false, "children": [{"name": "Inner"}]},
    {"name": "Toggle", "components": [{"type": "ChangeSortOrder2", "tempObject": "Menu"}]},
    {"name": "InnerToggle", "components": [{"type": "ChangeSortOrder2",
                                            "tempObject": "Holder/Inner"}]},
    )" +
       ButtonAt("MenuButton", -2, "Toggle", "ToggleObject") + ", " +
       ButtonAt("InnerButton", 2, "InnerToggle", "ToggleObject"));
  Tap("MenuButton");
  EXPECT_TRUE(testing::ActiveAt(world.engine, "Menu"));
  Tap("MenuButton");
  EXPECT_FALSE(Object("Menu").activeSelf());
  // Hidden only by its parent, it counts as shown and is switched off.
  Tap("InnerButton");
  // With Holder inactive, Inner is hidden both before and after the tap, so its own flag is the
  // one thing that shows the difference.
  EXPECT_FALSE(Object("Holder/Inner").activeSelf());
}

TEST_F(SceneEffectsTest, DisscriptSwitchesOffTheNamedComponentOrLogsThatThereIsNone) {
  Load(R"({"name": "Fish", "components": [{"type": "Button"}, {"type": "Draggable"}]},
    {"name": "Off", "components": [{"type": "disablescript", "otherobj": "Fish",
                                    "scr": "Draggable"}]},
    {"name": "Missing", "components": [{"type": "disablescript", "otherobj": "Fish",
                                        "scr": "Animator"}]},
    )" +
       ButtonAt("OffButton", -2, "Off", "disscript") + ", " +
       ButtonAt("MissingButton", 2, "Missing", "disscript"));
  // Capturing starts after the scene has loaded, so lines logged while loading stay out of it.
  LogCapture log;
  Tap("OffButton");
  EXPECT_FALSE(Object("Fish").GetComponent("Draggable")->enabled());
  EXPECT_TRUE(Get<Button>("Fish").enabled());
  EXPECT_EQ(Object("Fish").components().size(), 2u) << "it stays attached";
  // The next check compares the whole log, so it has to hold nothing but what the second tap
  // writes.
  log.Clear();
  Tap("MissingButton");
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "disablescript: no component Animator on 'Fish' to switch off"});
  EXPECT_TRUE(Get<Button>("Fish").enabled());
}

TEST_F(SceneEffectsTest, LightOnSetsTheIntensityToExactlyOneWhateverItWas) {
  // The three values rule out other ways to reach 1: scaling would leave 0 at 0, and merely
  // raising the light to a minimum would leave 3.5 as it is.
  for (float before : {0.0f, 0.25f, 3.5f}) {
    Load(R"({"name": "Sun", "components": [{"type": "globallightintensity"},
        {"type": "Light2D", "intensity": )" +
         std::to_string(before) + R"(}]}, )" + ButtonAt("Rise", 0, "Sun", "LightOn"));
    Tap("Rise");
    EXPECT_EQ(Get<Light2D>("Sun").intensity, 1.0f) << before;
  }
}

TEST_F(SceneEffectsTest, LightOnLightsTheLightOfItsOwnObjectWhateverTheSceneNamed) {
  // The two lights start at different values, neither of them 1, so the checks tell which one was
  // set: Sun goes from 0.25 to 1 while Moon, named in the field, keeps 0.5.
  Load(R"({"name": "Moon", "components": [{"type": "Light2D", "intensity": 0.5}]},
      {"name": "Sun", "components": [{"type": "globallightintensity", "globallight2d": "Moon"},
        {"type": "Light2D", "intensity": 0.25}]}, )" +
       ButtonAt("Rise", 0, "Sun", "LightOn"));
  Tap("Rise");
  EXPECT_EQ(Get<Light2D>("Sun").intensity, 1.0f);
  EXPECT_EQ(Get<Light2D>("Moon").intensity, 0.5f);
}

}  // namespace
}  // namespace tales
