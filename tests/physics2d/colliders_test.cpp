/*
 * Checks that colliders long at rest still react to a later change of position, scale, size,
 * parent or trigger flag. Every test starts from the same settled field, makes a change and steps
 * the world so that it can reach the physics. Point queries and bounds then show the shapes, and
 * the journal shows the contacts that began or ended.
 */
#include "physics2d/colliders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/world.h"

namespace tales::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Its own object comes first in a line: "Sensor enter C" means Sensor began to touch C. Objects
// without this component write nothing.
class ContactLog : public Component {
 public:
  void OnTriggerBegin(Collider2D& other) override { Note("enter", other); }
  void OnTriggerEnd(Collider2D& other) override { Note("exit", other); }

 private:
  void Note(const char* what, Collider2D& other) {
    engine().Service<Journal>().lines.push_back(gameObject().name + " " + what + " " +
                                                other.gameObject().name);
  }
};

// A field of boxes at rest, each touching the next, and a trigger apart from them.
constexpr std::string_view kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "BoxCollider2D", "size": [1.2, 1]}]},
  {"name": "B", "position": [1, 0, 0], "components": [{"type": "BoxCollider2D", "size": [1.2, 1]}]},
  {"name": "C", "position": [2, 0, 0], "components": [{"type": "BoxCollider2D", "size": [1.2, 1]}]},
  {"name": "Sensor", "position": [0, 5, 0], "components": [
    {"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true}, {"type": "ContactLog"}]}
]})";

// Along x, A spans -0.6 to 0.6, B 0.4 to 1.6 and C 1.4 to 2.6. The sensor spans -0.5 to 0.5 across
// and 4.5 to 5.5 up.
class StillCollidersTest : public ::testing::Test {
 protected:
  StillCollidersTest() {
    TypeRegistry::Global().Register<ContactLog>("ContactLog");
    world.LoadScene("Field", kScene);
    world.Step(5);  // long at rest before anything changes
  }
  GameObject& Object(const char* name) { return *world.engine.Find(name); }
  std::string At(Vec2 point) {
    Collider2D* found = world.engine.Service<Physics2D>().OverlapPoint(point);
    return found ? found->gameObject().name : "";
  }
  Rect Bounds(const char* name) { return Object(name).GetComponent<Collider2D>()->bounds(); }

  World world;
};

TEST_F(StillCollidersTest, AColliderThatMovesAfterRestingIsFoundWhereItWent) {
  EXPECT_EQ(At({2.2f, 0}), "C");
  Object("C").transform.localPosition = {0, 5, 0};
  world.Step(2);
  EXPECT_EQ(At({2.2f, 0}), "");
  EXPECT_EQ(At({0.55f, 5.45f}), "C");  // outside the sensor, inside C's wider box
  Object("C").transform.localPosition = {2, 0, 0};
  world.Step(2);
  EXPECT_THAT(world.journal(), ElementsAre("Sensor enter C", "Sensor exit C"));
  EXPECT_EQ(At({2.2f, 0}), "C");
}

TEST_F(StillCollidersTest, ScalingAnObjectOrResizingItsColliderReshapesIt) {
  EXPECT_NEAR(Bounds("A").max.x, 0.6f, 1e-5);
  Object("A").transform.localScale = {3, 2, 1};
  world.Step(2);
  // Half the size times the scale: 0.6 * 3 = 1.8 across and 0.5 * 2 = 1 up.
  EXPECT_NEAR(Bounds("A").max.x, 1.8f, 1e-5);
  EXPECT_NEAR(Bounds("A").max.y, 1.0f, 1e-5);
  Object("A").GetComponent<BoxCollider2D>()->size = {1.2f, 2.6f};
  world.Step(2);
  EXPECT_NEAR(Bounds("A").max.y, 2.6f, 1e-5);
  EXPECT_EQ(At({0, 2.5f}), "A");
  Object("Sensor").transform.localScale = {1, 1, 1};  // set again, unchanged
  world.Step(2);
  EXPECT_EQ(At({0, 4.6f}), "Sensor");
  // The sensor now spans 2.5 to 7.5 and overlaps A, whose top is at 2.6.
  Object("Sensor").transform.localScale = {1, 5, 1};  // now it reaches A
  world.Step(2);
  EXPECT_THAT(world.journal(), ElementsAre("Sensor enter A"));
}

TEST_F(StillCollidersTest, CollidersAtRestKeepTheirContactsAndHearNothingNew) {
  // Spanning 0.5 to 1.5, the sensor covers part of B and reaches 0.1 into both A and C.
  Object("Sensor").transform.localPosition = {1, 0, 0};
  world.Step(2);
  ASSERT_THAT(world.journal(), ElementsAre("Sensor enter A", "Sensor enter B", "Sensor enter C"));
  world.journal().clear();
  world.Step(10);
  EXPECT_THAT(world.journal(), IsEmpty());
  Object("Sensor").transform.localPosition = {0, 5, 0};
  world.Step(2);
  EXPECT_THAT(world.journal(), ElementsAre("Sensor exit A", "Sensor exit B", "Sensor exit C"));
}

// What the sync compares is the world pose, so a collider moved only by its parent moves too, and
// a solid collider made a trigger starts trigger contacts where it stands.
TEST_F(StillCollidersTest, AColliderFollowsItsParentAndTurnsIntoATriggerWhereItStands) {
  GameObject& holder = world.engine.CreateObject("Holder");
  Object("Sensor").SetParent(&holder);
  // The sensor keeps its local height of 5, so it lands at (-0.6, 0) and spans -1.1 to -0.1: over
  // A, clear of B.
  holder.transform.localPosition = {-0.6f, -5, 0};
  world.Step(2);
  EXPECT_EQ(At({-1, 0}), "Sensor");
  ASSERT_THAT(world.journal(), ElementsAre("Sensor enter A"));
  world.journal().clear();
  auto& a = *Object("A").GetComponent<BoxCollider2D>();
  // A already overlaps B from 0.4 to 0.6, so that contact is announced without any movement. The
  // one with the sensor existed before and is not announced again.
  a.isTrigger = true;
  Object("A").AddComponent<ContactLog>();
  world.Step(2);
  EXPECT_THAT(world.journal(), ElementsAre("A enter B"));
}

}  // namespace
}  // namespace tales::testing
