/*
 * Drives draggable objects with reported pointers and checks where they end up and in which order
 * they hear of it. The fixture registers a listening component, loads a scene of unit boxes and
 * runs two frames. A test then reports pointers at world points, steps a frame, and compares
 * positions or the journal's lines. Reporting and stepping are separate, so several fingers can
 * move within one frame.
 */
#include "ui/draggable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics2d/colliders.h"
#include "support/world.h"
#include "ui/camera.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;

// Writes what its object hears of drags and trigger contacts into its engine's journal.
class DragListener : public Component {
 public:
  void OnBeginDrag(const PointerEvent& e) override { Note("begin", e); }
  void OnEndDrag(const PointerEvent& e) override { Note("end", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
  void OnTriggerBegin(Collider2D& other) override { Contact("enter", other); }
  void OnTriggerEnd(Collider2D& other) override { Contact("exit", other); }

 private:
  // A line reads like "Stays begin by 0": object, event, pointer number. The number lets the tests
  // tell which finger an object answered to.
  void Note(const char* what, const PointerEvent& e) {
    engine().Service<Journal>().lines.push_back(gameObject().name + " " + what + " by " +
                                                std::to_string(e.pointer));
  }
  void Contact(const char* what, Collider2D& other) {
    engine().Service<Journal>().lines.push_back(gameObject().name + " " + what + " " +
                                                other.gameObject().name);
  }
};

// Boxes of size 1 reach half a unit from their centres, so Stays covers -0.5 to 0.5 both ways and
// the objects start well apart. Only Target is a trigger, and only Returns asks to go back on
// release.
constexpr std::string_view kScene = R"({
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Stays", "position": [0, 0, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]},
      {"type": "Draggable"}, {"type": "DragTestListener"}]},
    {"name": "Returns", "position": [-4, 0, 0], "components": [
      {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "Draggable", "returnOnRelease": true},
      {"type": "DragTestListener"}]},
    {"name": "Target", "position": [4, 2, 0], "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}, {"type": "DragTestListener"}]}
  ]})";

class DraggableTest : public ::testing::Test {
 protected:
  DraggableTest() {
    // Has to come before the scene is loaded, since the scene names this component type.
    TypeRegistry::Global().Register<DragListener>("DragTestListener");
    world.LoadScene("Board", kScene);
    world.Step(2);
  }
  // A pointer at a world point under the camera; the frame runs on Frame().
  void Put(PointerId pointer, bool down, float x, float y) {
    // The camera is looked up at each report, so a scene with a main camera must be loaded by
    // then.
    world.engine.input().Report(pointer, down,
                                Camera::main(world.engine)->WorldToScreenPoint({x, y, 0}));
  }
  void Frame() { world.Step(); }
  // One pointer alone, one frame.
  void Touch(bool down, float x, float y) {
    Put(kPrimaryPointer, down, x, y);
    Frame();
  }
  Vec2 At(const char* name) { return world.engine.Find(name)->WorldPosition().xy(); }
  static void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
  }
  World world;
};

TEST_F(DraggableTest, FollowsThePointerAtTheDistanceItWasTakenAt) {
  Touch(true, 0.3f, 0.2f);
  // Taken at (0.3, 0.2) off its centre, the object keeps that distance: (2.3, -1.8) less the
  // offset gives (2, -2).
  Touch(true, 2.3f, -1.8f);
  ExpectNear(At("Stays"), {2, -2});
  Touch(true, -1.7f, 3.2f);
  ExpectNear(At("Stays"), {-2, 3});
}

TEST_F(DraggableTest, OnReleaseStaysOrGoesBackAsTheSceneSays) {
  struct Case {
    const char* name;
    Vec2 from;
    Vec2 expected;
  };
  for (const Case& c : {Case{"Stays", {0, 0}, {1, 3}}, Case{"Returns", {-4, 0}, {-4, 0}}}) {
    SCOPED_TRACE(c.name);
    Touch(true, c.from.x, c.from.y);
    Touch(true, 1, 1);
    // The release is reported two units above the last held point, and Stays is expected at (1,
    // 3), so the releasing position still moves the object.
    Touch(false, 1, 3);
    ExpectNear(At(c.name), c.expected);
  }
  EXPECT_THAT(world.journal(),
              ElementsAre("Stays begin by 0", "Stays end by 0", "Stays up by 0",
                          "Returns begin by 0", "Returns end by 0", "Returns up by 0"));
}

TEST_F(DraggableTest, ASecondFingerCannotTakeAHeldObjectButDragsAnother) {
  Put(0, true, 0, 0);
  Frame();
  // The point lies inside the box of Stays, which pointer 0 already holds. The journal below has
  // no line by pointer 1, neither now nor when it moves and lifts.
  Put(1, true, 0.2f, 0.2f);  // on the held one
  Put(2, true, -4, 0);
  Frame();
  Put(0, true, 1, 1);
  Put(1, true, -2, -3);
  Put(2, true, -4, 3);
  Frame();
  ExpectNear(At("Stays"), {1, 1});
  ExpectNear(At("Returns"), {-4, 3});
  Put(1, false, -2, -3);
  Frame();
  Put(0, false, 1, 2);
  Put(2, false, -4, 3);
  Frame();
  ExpectNear(At("Stays"), {1, 2});
  ExpectNear(At("Returns"), {-4, 0});
  EXPECT_THAT(world.journal(),
              ElementsAre("Stays begin by 0", "Returns begin by 2", "Stays end by 0",
                          "Stays up by 0", "Returns end by 2", "Returns up by 2"));
}

TEST_F(DraggableTest, ATriggerHearsTheDraggedObjectEnterAndLeave) {
  Touch(true, 0, 0);
  Touch(true, 2, 1);
  Touch(true, 4, 2);  // over the target
  Touch(true, 4.2f, 2.1f);
  Touch(true, 0, 0);  // away again
  // The pointer stays down one more frame at the same place, so that the exit lines are in the
  // journal before the drag ends.
  Touch(true, 0, 0);
  Touch(false, 0, 0);
  EXPECT_THAT(world.journal(), ElementsAre("Stays begin by 0", "Stays enter Target",
                                           "Target enter Stays", "Stays exit Target",
                                           "Target exit Stays", "Stays end by 0", "Stays up by 0"));
}

TEST_F(DraggableTest, HiddenWhileHeldItLetsGoAndCanBeTakenAgain) {
  GameObject& returns = *world.engine.Find("Returns");
  Touch(true, -4, 0);
  Touch(true, -2, 0);
  returns.SetActive(false);  // as a scene's block may hide it
  Touch(true, -1, 0);
  returns.SetActive(true);
  // The pointer is still down, but the drag ended with the hiding: the object must be back at its
  // start and no longer follow. It takes a release and a new press on it to drag it again.
  Touch(true, 0, 3);
  ExpectNear(At("Returns"), {-4, 0});
  Touch(false, 0, 3);
  Touch(true, -4, 0);
  Touch(true, -3, 1);
  ExpectNear(At("Returns"), {-3, 1});
}

}  // namespace
}  // namespace tales::testing
