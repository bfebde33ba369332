/*
 * Checks how presses, taps and contacts reach the components of an object, and what the physics
 * queries answer. The fixture loads one scene with overlapping colliders, a button, a trigger, a
 * solid wall and a ball, and lets it settle before a test begins. Pointer tests report one
 * position for each frame they step, while contact tests move the ball by hand and step the
 * engine. Both read the outcome from the journal in the order it was written.
 */
#include "ui/pointer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics2d/colliders.h"
#include "support/world.h"
#include "ui/camera.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;

// Writes what reaches its object into its engine's journal.
class Listener : public Component {
 public:
  void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
  void OnPointerDrag(const PointerEvent& e) override { Note("drag", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
  void OnTap() override { engine().Service<Journal>().lines.push_back(gameObject().name + " tap"); }
  void OnTriggerBegin(Collider2D& other) override { Contact("enter", other); }
  void OnTriggerEnd(Collider2D& other) override { Contact("exit", other); }
  void OnCollisionBegin(Collider2D& other) override { Contact("hit", other); }

 private:
  // Keeps only the world x, rounded to a whole number with halves going away from zero: 1.5 is
  // noted as 2 and -1.5 as -2. That hides the small error of going from world to screen and back.
  void Note(const char* what, const PointerEvent& e) {
    engine().Service<Journal>().lines.push_back(
        gameObject().name + " " + what + " " +
        std::to_string(static_cast<int>(std::lround(e.worldPosition.x))));
  }
  void Contact(const char* what, Collider2D& other) {
    engine().Service<Journal>().lines.push_back(gameObject().name + " " + what + " " +
                                                other.gameObject().name);
  }
};

// Back covers x from -2 to 2 and Front, a circle around x 1, covers 0 to 2, so (1.5, 0) lies in
// both and (-1.5, 0) in Back alone. The higher sortingOrder puts Front on top. Gate and Wall stand
// at the same x, six units apart, with the ball clear of both.
constexpr std::string_view kScene = R"({
  "sprites": {"card": {"shape": "rectangle", "size": [2, 2]}},
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Back", "components": [{"type": "BoxCollider2D", "size": [4, 4]},
      {"type": "SpriteRenderer", "sprite": "card", "sortingOrder": 1}, {"type": "PointerTestListener"}]},
    {"name": "Front", "position": [1, 0, 0], "components": [{"type": "CircleCollider2D", "radius": 1},
      {"type": "SpriteRenderer", "sprite": "card", "sortingOrder": 2}, {"type": "PointerTestListener"}]},
    {"name": "Play", "position": [-6, 3, 0], "components": [{"type": "Image", "size": [2, 1]},
      {"type": "Button"}, {"type": "PointerTestListener"}]},
    {"name": "Gate", "position": [6, -3, 0], "components": [
      {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}, {"type": "PointerTestListener"}]},
    {"name": "Wall", "position": [6, 3, 0], "components": [
      {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "PointerTestListener"}]},
    {"name": "Ball", "position": [3, -3, 0], "components": [
      {"type": "CircleCollider2D", "radius": 0.25}, {"type": "PointerTestListener"}]}
  ]})";

class PointerTest : public ::testing::Test {
 protected:
  PointerTest() {
    TypeRegistry::Global().Register<Listener>("PointerTestListener");
    world.LoadScene("Board", kScene);
    // The frames let the contact that exists from the start be noted, so the clearing below
    // removes it and the tests begin with an empty journal.
    world.Step(3);
    world.journal().clear();  // Back and Front touch from the start
  }
  // The screen point of a world point under the 16:9 camera of half height 5.
  void Pointer(bool down, float x, float y) {
    world.engine.input().Report(down, Camera::main(world.engine)->WorldToScreenPoint({x, y, 0}));
    world.Step();
  }
  World world;
};

TEST_F(PointerTest, PressDragAndReleaseGoToTheTopColliderPressed) {
  Pointer(true, 1.5f, 0);  // over both: Front is drawn on top
  Pointer(true, 3, 0);     // dragged off it: still Front's
  Pointer(false, 3, 0);
  Pointer(true, -1.5f, 0);  // only Back
  Pointer(false, -1.5f, 0);
  Pointer(true, 0, -4.5f);  // nothing there
  Pointer(false, 0, -4.5f);
  EXPECT_THAT(world.journal(), ElementsAre("Front down 2", "Front drag 3", "Front up 3",
                                           "Back down -2", "Back up -2"));
}

TEST_F(PointerTest, ButtonsTapWhenReleasedOverThemAndTakeThePressFirst) {
  Pointer(true, -6, 3);
  // The button's image spans x -7 to -5 and y 2.5 to 3.5, so this release has moved half a unit
  // but is still over it and counts as a tap.
  Pointer(false, -6.5f, 3.2f);
  Pointer(true, -6, 3);
  Pointer(false, 0, 0);  // dragged away: no tap
  // Play carries the listener too, yet no down or up line is expected from it, only the tap.
  EXPECT_THAT(world.journal(), ElementsAre("Play tap"));
}

TEST_F(PointerTest, ContactsBeginAndEndAtPhysicsSteps) {
  GameObject& ball = *world.engine.Find("Ball");
  // Set directly on the transform, so the ball jumps from place to place and touches nothing on
  // the way. Two frames after each move give the contact time to be noticed.
  ball.transform.localPosition = {6, -3, 0};
  world.Step(2);
  ball.transform.localPosition = {6, 3, 0};
  world.Step(2);
  // Leaving Wall adds no line to the journal, because the listener overrides only the beginning of
  // a collision, whereas for triggers it notes both ends.
  ball.transform.localPosition = {6, -3, 0};
  world.Step(2);
  world.engine.Find("Gate")->GetComponent<Collider2D>()->SetEnabled(false);
  world.Step(2);
  EXPECT_THAT(world.journal(),
              ElementsAre("Gate enter Ball", "Ball enter Gate",  // a trigger: both hear of it
                          "Gate exit Ball", "Ball exit Gate", "Wall hit Ball", "Ball hit Wall",
                          "Gate enter Ball", "Ball enter Gate", "Gate exit Ball",
                          "Ball exit Gate"));  // the gate was switched off
}

TEST_F(PointerTest, ASceneClosedWhileItsCollidersTouchLeavesNoContactBehind) {
  world.engine.Find("Ball")->transform.localPosition = {6, -3, 0};
  world.Step(2);
  // Drops the enter lines of the ball and the gate, so that whatever is found at the end was
  // written during or after the change of scene.
  world.journal().clear();
  world.LoadScene("Empty", R"({"objects": []})");  // frees the ball and the gate at once
  world.Step(3);
  EXPECT_THAT(world.journal(), ::testing::IsEmpty());
}

TEST_F(PointerTest, PointAndRayQueriesSeeColliderBounds) {
  Physics2D& physics = world.engine.Service<Physics2D>();
  EXPECT_EQ(&physics.OverlapPoint({1.5f, 0})->gameObject(), world.engine.Find("Front"));
  EXPECT_EQ(physics.OverlapPointAll({1.5f, 0}).size(), 2u);
  EXPECT_EQ(physics.OverlapPoint({0, -4.5f}), nullptr);
  // The ray goes straight up from between Gate and Wall, so Gate lies behind it. The wall's centre
  // is at y 3 and its lower edge at 2.5, which is the distance expected.
  auto hit = physics.Raycast({6, 0}, {0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->gameObject(), world.engine.Find("Wall"));
  EXPECT_NEAR(hit->distance, 2.5f, 1e-4);
  Rect bounds = world.engine.Find("Wall")->GetComponent<Collider2D>()->bounds();
  EXPECT_NEAR(bounds.min.x, 5.5f, 1e-4);
  EXPECT_NEAR(bounds.max.y, 3.5f, 1e-4);
}

}  // namespace
}  // namespace tales::testing
