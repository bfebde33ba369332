/*
 * Drives a ColliderWorld through its public calls and compares the contact events, bounds, point
 * hits and ray hits with values worked out by hand, or with plain circle geometry in the
 * randomised check. Colliders are created with a user number and changed through the id that
 * Create returns; Step then reports what changed since the step before, so the order of edits and
 * steps is part of each expectation. Events are compared mostly by user number, with the ids
 * checked apart where a slot is reused or a collider destroyed. Bounds and the point and ray
 * queries follow creation and edits directly, and the tests call them without a step in between.
 */
#include "physics2d/physics2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace tales {

// GoogleTest prints values through operators found by argument-dependent lookup, which would miss
// an overload in the unnamed namespace below. A value outside the enum prints nothing.
std::ostream& operator<<(std::ostream& out, ContactKind kind) {
  switch (kind) {
    case ContactKind::TriggerBegin:
      return out << "TriggerBegin";
    case ContactKind::TriggerEnd:
      return out << "TriggerEnd";
    case ContactKind::CollisionBegin:
      return out << "CollisionBegin";
  }
  return out;
}

// Prints as TriggerBegin(1, 2). The ids are left out, so two events that differ only by id look
// alike in a failure message.
std::ostream& operator<<(std::ostream& out, const ContactEvent& event) {
  return out << event.kind << "(" << event.a.userValue << ", " << event.b.userValue << ")";
}

namespace {

using Events = std::vector<ContactEvent>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Both ids stay at their default, so the result equals a reported event only after WithoutIds has
// cleared that one too.
ContactEvent Event(ContactKind kind, std::uint64_t a, std::uint64_t b) {
  return {kind, {{}, a}, {{}, b}};
}

// Events compared by kind and user values; the ids are checked where they matter.
Events WithoutIds(Events events) {
  // The vector was taken by value, so a caller that passes a named one keeps its ids and can still
  // check them after the comparison.
  for (auto& event : events) {
    event.a.id = {};
    event.b.id = {};
  }
  return events;
}

// Keeps the order of the hits, so comparing the result also checks the order in which colliders
// are returned.
std::vector<std::uint64_t> UserValues(const std::vector<ColliderRef>& refs) {
  std::vector<std::uint64_t> values;
  for (const auto& ref : refs)
    values.push_back(ref.userValue);
  return values;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty world and may
// number its colliders from 1.
class ColliderWorldTest : public ::testing::Test {
 protected:
  ColliderId Add(std::uint64_t user, ColliderShape shape, Vec2 at, bool trigger = false) {
    return world.Create(
        {.shape = shape, .pose = {.position = at}, .trigger = trigger, .userValue = user});
  }
  ColliderId AddBox(std::uint64_t user, Vec2 at, Vec2 size, bool trigger = false) {
    return Add(user, BoxShape{.size = size}, at, trigger);
  }
  ColliderId AddCircle(std::uint64_t user, Vec2 at, float radius, bool trigger = false) {
    return Add(user, CircleShape{.radius = radius}, at, trigger);
  }
  // The pose passed here names only a position, so rotation and scale return to the defaults of
  // Pose. A test that turns or scales a collider calls SetPose itself.
  void MoveTo(ColliderId id, Vec2 at) { world.SetPose(id, {.position = at}); }
  // Drops the ids from the result; a test that needs them calls world.Step() and keeps the
  // returned vector.
  Events Step() { return WithoutIds(world.Step()); }

  ColliderWorld world;
};

struct PairCase {
  const char* name;
  bool triggerA;
  bool triggerB;
  ContactKind begin;
  std::optional<ContactKind> end;  // solid pairs end silently
};

void PrintTo(const PairCase& c, std::ostream* out) {
  *out << c.name;
}

class PairSequenceTest : public ColliderWorldTest,
                         public ::testing::WithParamInterface<PairCase> {};

// The box spans -1 to 1 on both axes and the circle has radius 0.5, so along the x axis they meet
// while the circle's centre is nearer than 1.5.
TEST_P(PairSequenceTest, BeginsOnEnterStaysQuietEndsOnLeaveAndBeginsAgain) {
  const PairCase& c = GetParam();
  AddBox(1, {0, 0}, {2, 2}, c.triggerA);
  ColliderId mover = AddCircle(2, {5, 0}, 0.5f, c.triggerB);
  Events ends;
  // Stays empty for two solids, so the step after they part must report nothing.
  if (c.end) ends.push_back(Event(*c.end, 1, 2));

  EXPECT_EQ(Step(), Events{});
  // The circle's left edge is now at 1.4 - 0.5 = 0.9, just inside the box edge at 1.
  MoveTo(mover, {1.4f, 0});
  EXPECT_EQ(Step(), Events{Event(c.begin, 1, 2)});
  // Still overlapping after the move. The two steps that follow cover a pair that moved without
  // parting and a pair in which nothing changed at all.
  MoveTo(mover, {1.2f, 0.3f});
  EXPECT_EQ(Step(), Events{});
  EXPECT_EQ(Step(), Events{});
  MoveTo(mover, {3, 0});
  EXPECT_EQ(Step(), ends);
  EXPECT_EQ(Step(), Events{});
  // The circle now lies wholly inside the box without crossing an edge, which must count as
  // overlap just the same.
  MoveTo(mover, {0, 0});
  EXPECT_EQ(Step(), Events{Event(c.begin, 1, 2)});
}

// The last argument turns each case's name into part of the test's name, so the names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PairSequenceTest,
    ::testing::Values(
        PairCase{"TriggerAndSolid", true, false, ContactKind::TriggerBegin,
                 ContactKind::TriggerEnd},
        PairCase{"SolidAndTrigger", false, true, ContactKind::TriggerBegin,
                 ContactKind::TriggerEnd},
        PairCase{"TwoTriggers", true, true, ContactKind::TriggerBegin, ContactKind::TriggerEnd},
        PairCase{"TwoSolids", false, false, ContactKind::CollisionBegin, std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ColliderWorldTest, EventsComeEndsFirstThenBeginsEachInCreationOrder) {
  ColliderId spare = AddCircle(0, {-50, 0}, 1);  // its slot goes to the youngest collider below
  ColliderId leaving = AddCircle(1, {0, 0}, 1, true);
  AddCircle(2, {0, 0}, 1);
  AddCircle(3, {0.5f, 0}, 1);
  EXPECT_EQ(Step(),
            (Events{Event(ContactKind::TriggerBegin, 1, 2), Event(ContactKind::TriggerBegin, 1, 3),
                    Event(ContactKind::CollisionBegin, 2, 3)}));

  // Ends the pairs of 1 with 2 and 3. The collision between 2 and 3 goes on and must stay out of
  // the next step's events.
  MoveTo(leaving, {50, 0});
  // 8 is met by 4 and 6, the solids 5 and 7 meet each other.
  ColliderId late = AddCircle(4, {20, 0}, 1);
  AddCircle(5, {30, 0}, 1);
  AddCircle(6, {20, 0}, 1, true);
  AddCircle(7, {30, 0.5f}, 1);
  world.Destroy(spare);
  // The youngest collider now holds the slot of the oldest. Sorting by slot index would put 8
  // ahead of 4 and 6, so the expected pairs below tell creation order from slot order; without the
  // reuse they would prove nothing, hence the assertion.
  ASSERT_EQ(AddCircle(8, {20, 0.5f}, 1).index, spare.index);
  // Switched before its first step, so only the final state counts: 4 and 8 would otherwise both
  // be solid and begin a collision.
  world.SetTrigger(late, true);
  // Begins are grouped by kind as well: 5 with 7 comes after 6 with 8 although 5 is older than 6,
  // because trigger pairs precede collisions. Within a kind the older collider decides first, then
  // the younger.
  EXPECT_EQ(
      Step(),
      (Events{Event(ContactKind::TriggerEnd, 1, 2), Event(ContactKind::TriggerEnd, 1, 3),
              Event(ContactKind::TriggerBegin, 4, 6), Event(ContactKind::TriggerBegin, 4, 8),
              Event(ContactKind::TriggerBegin, 6, 8), Event(ContactKind::CollisionBegin, 5, 7)}));
}

TEST_F(ColliderWorldTest, SwitchingTriggerWhileOverlappingEndsOneKindAndBeginsTheOther) {
  ColliderId sensor = AddBox(1, {0, 0}, {2, 2}, true);
  AddBox(2, {1, 1}, {2, 2});
  EXPECT_EQ(Step(), Events{Event(ContactKind::TriggerBegin, 1, 2)});

  // Nothing moves here: the boxes share the square from 0 to 1 throughout, and the change of kind
  // alone must produce both events.
  world.SetTrigger(sensor, false);
  EXPECT_EQ(Step(), (Events{Event(ContactKind::TriggerEnd, 1, 2),
                            Event(ContactKind::CollisionBegin, 1, 2)}));
  // Only one event this time, since the collision that stops has no end event.
  world.SetTrigger(sensor, true);
  EXPECT_EQ(Step(), Events{Event(ContactKind::TriggerBegin, 1, 2)});
}

TEST_F(ColliderWorldTest, DestroyingOrDisablingEndsItsPairs) {
  AddBox(1, {0, 0}, {4, 4}, true);
  ColliderId solid = AddCircle(2, {0, 0}, 1);
  // Overlaps both the box and the solid circle, so all three pairs hold at once and each later
  // change can be seen to touch only its own two.
  ColliderId other = AddCircle(3, {1, 0}, 1, true);
  EXPECT_EQ(Step(),
            (Events{Event(ContactKind::TriggerBegin, 1, 2), Event(ContactKind::TriggerBegin, 1, 3),
                    Event(ContactKind::TriggerBegin, 2, 3)}));

  // The pair of 1 and 2 does not involve the disabled collider and continues silently.
  world.SetEnabled(other, false);
  EXPECT_EQ(Step(),
            (Events{Event(ContactKind::TriggerEnd, 1, 3), Event(ContactKind::TriggerEnd, 2, 3)}));
  world.SetEnabled(other, true);
  EXPECT_EQ(Step(), (Events{Event(ContactKind::TriggerBegin, 1, 3),
                            Event(ContactKind::TriggerBegin, 2, 3)}));

  // The ends are reported by the next step, when the collider is already gone, and must still
  // carry its user value and id.
  world.Destroy(solid);
  Events events = world.Step();
  // An assertion rather than an expectation, because events[0] is read next and must exist.
  ASSERT_EQ(WithoutIds(events),
            (Events{Event(ContactKind::TriggerEnd, 1, 2), Event(ContactKind::TriggerEnd, 2, 3)}));
  EXPECT_EQ(events[0].b.id, solid);
  // An end is reported once; the step after it has nothing left to say about the destroyed
  // collider.
  EXPECT_EQ(Step(), Events{});
}

TEST_F(ColliderWorldTest, AReusedSlotGetsANewGenerationThatNeverAliasesTheOldId) {
  ColliderId sensor = AddBox(1, {0, 0}, {4, 4}, true);
  ColliderId old = AddCircle(2, {0, 0}, 1);
  EXPECT_EQ(Step(), Events{Event(ContactKind::TriggerBegin, 1, 2)});

  world.Destroy(old);
  // The slot is free as soon as Destroy returns, with no step in between, so the index is the same
  // and only the rest of the id tells the two apart.
  ColliderId fresh = AddCircle(3, {1, 1}, 1);
  EXPECT_EQ(fresh.index, old.index);
  EXPECT_NE(fresh, old);
  EXPECT_FALSE(world.IsAlive(old));
  EXPECT_TRUE(world.IsAlive(fresh));

  // The old id reaches nothing: not the pose, the bounds or the life of its successor.
  Aabb freshBounds = *world.Bounds(fresh);
  // Had any of these calls looked at the index alone, the new collider would have moved, been
  // disabled or been destroyed.
  MoveTo(old, {100, 100});
  world.SetEnabled(old, false);
  world.Destroy(old);
  EXPECT_EQ(world.Bounds(old), std::nullopt);
  EXPECT_EQ(world.Bounds(fresh), freshBounds);
  EXPECT_TRUE(world.IsAlive(fresh));

  // Within one step the old pair ends before the new one begins, each under its own id.
  Events events = world.Step();
  ASSERT_EQ(WithoutIds(events),
            (Events{Event(ContactKind::TriggerEnd, 1, 2), Event(ContactKind::TriggerBegin, 1, 3)}));
  EXPECT_EQ(events[0].b.id, old);
  EXPECT_EQ(events[1].a.id, sensor);
  EXPECT_EQ(events[1].b.id, fresh);

  // A default id stands for no collider: it is never alive, and an id handed out by Create must
  // not be mistaken for it, whatever its slot.
  EXPECT_TRUE(ColliderId{}.IsNone());
  EXPECT_FALSE(world.IsAlive(ColliderId{}));
  EXPECT_FALSE(fresh.IsNone());
}

TEST_F(ColliderWorldTest, RotatedBoxOverlapsByItsShapeNotItsBounds) {
  // A thin bar that turns onto the diagonal.
  ColliderId bar = AddBox(1, {0, 0}, {4, 0.5f}, true);
  AddCircle(2, {1, 1}, 0.2f);
  AddCircle(3, {1.2f, -1.2f}, 0.2f);  // in the turned bar's bounds, off the bar
  EXPECT_EQ(Step(), Events{});

  // Rotation is in degrees. Circle 2 now has its centre on the bar's axis, 1.41 from the middle of
  // a bar that reaches 2. Circle 3 is 1.70 away from the axis, far more than the half thickness
  // 0.25 plus its radius 0.2.
  world.SetPose(bar, {.rotation = 45});
  EXPECT_EQ(Step(), Events{Event(ContactKind::TriggerBegin, 1, 2)});
  EXPECT_EQ(UserValues(world.OverlapPoint({1.3f, 1.3f})), std::vector<std::uint64_t>{1});
  // The turned bar's bounds reach 1.59 each way, so this point lies within them yet 2.12 off the
  // axis.
  EXPECT_EQ(UserValues(world.OverlapPoint({1.5f, -1.5f})), std::vector<std::uint64_t>{});

  // The mirrored turn swaps the roles: circle 3 is now 1.70 along the axis and touches, while
  // circle 2 is the one left beside the bar.
  world.SetPose(bar, {.rotation = -45});
  EXPECT_EQ(Step(),
            (Events{Event(ContactKind::TriggerEnd, 1, 2), Event(ContactKind::TriggerBegin, 1, 3)}));
}

TEST_F(ColliderWorldTest, ScalingACircleUpMakesItTouch) {
  // With radius 1 the circle ends at x = 1, two units short of the box, which starts at 3.
  ColliderId circle = AddCircle(1, {0, 0}, 1);
  AddBox(2, {3.5f, 0}, {1, 1});
  EXPECT_EQ(Step(), Events{});
  // The larger of the two scales counts, whatever its sign.
  world.SetPose(circle, {.scale = {0.5f, -3.1f}});
  EXPECT_EQ(Step(), Events{Event(ContactKind::CollisionBegin, 1, 2)});
}

struct BoundsCase {
  const char* name;
  ColliderShape shape;
  Pose pose;
  Aabb expected;
};

void PrintTo(const BoundsCase& c, std::ostream* out) {
  *out << c.name;
}

class BoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsTest, FollowScaleRotationAndOffset) {
  const BoundsCase& c = GetParam();
  ColliderWorld world;
  // The bounds are read straight after Create, without a step.
  auto bounds = world.Bounds(world.Create({.shape = c.shape, .pose = c.pose}));
  ASSERT_TRUE(bounds);
  // Rotated corners go through sine and cosine in float, so the results are compared with a small
  // tolerance.
  EXPECT_NEAR(bounds->lower.x, c.expected.lower.x, 1e-4f);
  EXPECT_NEAR(bounds->lower.y, c.expected.lower.y, 1e-4f);
  EXPECT_NEAR(bounds->upper.x, c.expected.upper.x, 1e-4f);
  EXPECT_NEAR(bounds->upper.y, c.expected.upper.y, 1e-4f);
}

// Offsets are scaled first and then turned. In TurnedScaledCircle the offset (1, 0) becomes (2,
// 0), then (0, 2), giving centre (10, 2) and radius 2, hence 8 to 12 and 0 to 4. A mirrored box
// flips its offset but keeps a positive size: 10 + 1 * -2 = 8, with half width 2, gives 6 to 10.
// The half extent of TurnedBox is (2 + 0.25) * 0.70711 = 1.59099.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BoundsTest,
    ::testing::Values(
        BoundsCase{"Box", BoxShape{{2, 1}, {0, 0}}, {.position = {1, 1}}, {{0, 0.5f}, {2, 1.5f}}},
        BoundsCase{"MirroredBoxWithOffset",
                   BoxShape{{2, 1}, {1, 0}},
                   {.position = {10, 0}, .scale = {-2, 3}},
                   {{6, -1.5f}, {10, 1.5f}}},
        BoundsCase{"TurnedBox",
                   BoxShape{{4, 0.5f}, {0, 0}},
                   {.rotation = 45},
                   {{-1.59099f, -1.59099f}, {1.59099f, 1.59099f}}},
        BoundsCase{"TurnedOffset",
                   BoxShape{{1, 1}, {2, 0}},
                   {.rotation = 90},
                   {{-0.5f, 1.5f}, {0.5f, 2.5f}}},
        BoundsCase{"ScaledCircle",
                   CircleShape{1, {1, 0}},
                   {.position = {10, 0}, .scale = {0.5f, -3}},
                   {{7.5f, -3}, {13.5f, 3}}},
        BoundsCase{"TurnedScaledCircle",
                   CircleShape{1, {1, 0}},
                   {.position = {10, 0}, .rotation = 90, .scale = {2, 1}},
                   {{8, 0}, {12, 4}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ColliderWorldTest, PointQueriesCountEdgesAsInside) {
  AddBox(1, {0, 0}, {2, 2});
  AddCircle(2, {5, 0}, 1, true);
  AddBox(3, {0.5f, 0}, {1, 1}, true);
  // Covers the same square as box 1 but is disabled, so 4 must appear in none of the results
  // below.
  world.SetEnabled(AddBox(4, {0, 0}, {2, 2}), false);

  const std::pair<Vec2, std::vector<std::uint64_t>> cases[] = {
      {{-0.5f, 0}, {1}},    // inside
      {{0.5f, 0}, {1, 3}},  // inside both, in creation order
      {{-1, 0}, {1}},       // on an edge
      {{-1, -1}, {1}},      // on a corner
      {{-1.01f, 0}, {}},    // just outside
      {{5, 0}, {2}},        // circle centre
      {{6, 0}, {2}},        // circle edge
      {{5.8f, 0.8f}, {}},   // in the circle's bounds, outside the circle
      {{kNaN, 0}, {}},      // Box2D's own point test takes this for inside
      {{0, kInfinity}, {}},
  };
  for (const auto& [point, expected] : cases)
    EXPECT_EQ(UserValues(world.OverlapPoint(point)), expected) << point.x << ", " << point.y;
}

TEST_F(ColliderWorldTest, RayCastFindsTheNearestHitOrNothing) {
  AddBox(1, {10, 0}, {2, 2});
  AddBox(2, {5, 0}, {2, 2}, true);
  AddCircle(3, {0, 25}, 1);
  // Spans 1.5 to 2.5 on the first ray, nearer than anything else on it, and must be passed over
  // because it is disabled.
  world.SetEnabled(AddBox(4, {2, 0}, {1, 1}), false);

  // The direction has length 2, yet distance is measured in world units. Box 2 starts at x = 4, so
  // the distance is 4 and the fraction 4 / 100 = 0.04. Triggers stop a ray as solids do.
  auto hit = world.RayCast({0, 0}, {2, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.userValue, 2u);
  EXPECT_NEAR(hit->distance, 4, 1e-5f);
  EXPECT_NEAR(hit->fraction, 0.04f, 1e-6f);
  EXPECT_NEAR(hit->point.x, 4, 1e-5f);
  EXPECT_NEAR(hit->point.y, 0, 1e-5f);
  EXPECT_EQ(hit->normal, (Vec2{-1, 0}));

  // An infinite length is cut to kMaxRayDistance, and the fraction is taken of that length: the
  // circle's near edge is at 25 - 1 = 24.
  auto circleHit = world.RayCast({0, 0}, {0, 1}, std::numeric_limits<float>::infinity());
  ASSERT_TRUE(circleHit);
  EXPECT_EQ(circleHit->collider.userValue, 3u);
  EXPECT_NEAR(circleHit->distance, 24, 1e-4f);
  EXPECT_NEAR(circleHit->fraction, 24 / kMaxRayDistance, 1e-9f);
  EXPECT_NEAR(circleHit->normal.x, 0, 1e-5f);
  EXPECT_NEAR(circleHit->normal.y, -1, 1e-5f);

  // A ray that starts inside a collider hits it at distance 0, with a normal that points back
  // against the direction.
  auto fromInside = world.RayCast({5, 0}, {1, 0}, 100);
  ASSERT_TRUE(fromInside);
  EXPECT_EQ(fromInside->collider.userValue, 2u);
  EXPECT_EQ(fromInside->distance, 0);
  EXPECT_EQ(fromInside->normal, (Vec2{-1, 0}));

  // A direction this long overflows on the way to unit length unless it is scaled first.
  auto longDirection = world.RayCast({0, -10}, {3e38f, 3e38f}, 100);
  ASSERT_TRUE(longDirection);
  EXPECT_EQ(longDirection->collider.userValue, 1u);
  // The ray climbs at 45 degrees from (0, -10) and reaches x = 9, the left side of box 1, after 9
  // units on each axis.
  EXPECT_NEAR(longDirection->distance, 9 * std::sqrt(2.0f), 1e-4f);

  EXPECT_FALSE(world.RayCast({0, 0}, {-1, 0}, 100));  // away from everything
  // Box 2 begins at 4, and the disabled box within reach does not count.
  EXPECT_FALSE(world.RayCast({0, 0}, {1, 0}, 3.5f));  // stops short
  EXPECT_FALSE(world.RayCast({0, 0}, {0, -1}, 100));
  EXPECT_FALSE(world.RayCast({0, 0}, {1, 0}, 0));
  EXPECT_FALSE(world.RayCast({kNaN, 0}, {1, 0}, 100));
  EXPECT_FALSE(world.RayCast({0, 0}, {kNaN, 1}, 100));
}

// Asking what is under a finger is a ray with no direction.
TEST_F(ColliderWorldTest, RayWithoutDirectionHitsWhatHoldsItsOrigin) {
  AddBox(1, {0, 0}, {2, 2});
  AddCircle(2, {0.5f, 0}, 1, true);
  AddBox(3, {10, 0}, {2, 2});

  // With no direction the length has no effect: zero, finite and infinite lengths must all give
  // the same hit.
  for (float distance : {0.0f, 1.0f, kInfinity}) {
    auto hit = world.RayCast({0.2f, 0}, {0, 0}, distance);
    ASSERT_TRUE(hit) << distance;
    EXPECT_EQ(hit->collider.userValue, 1u);  // the tie at the origin goes to the older
    EXPECT_EQ(hit->point, (Vec2{0.2f, 0}));
    EXPECT_EQ(hit->distance, 0);
    // There is no direction for the normal to oppose, so it stays zero, unlike that of a ray that
    // starts inside a collider and has a direction.
    EXPECT_EQ(hit->normal, (Vec2{}));
  }
  // Negative zero counts as no direction too. Both colliders that hold the origin are returned,
  // the older first, and box 3 is not.
  auto all = world.RayCastAll({0.2f, 0}, {-0.0f, 0}, kInfinity);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].collider.userValue, 2u);
  EXPECT_FALSE(world.RayCast({5, 0}, {0, 0}, kInfinity));
  EXPECT_FALSE(world.RayCast({kNaN, 0}, {0, 0}, kInfinity));
}

TEST_F(ColliderWorldTest, RayCastAllSortsHitsByDistance) {
  AddBox(1, {10, 0}, {2, 2});
  AddBox(2, {5, 0}, {2, 2}, true);
  AddCircle(3, {5, 0}, 1);  // the same entry point as 2
  // Covers y from 4 to 6, so a ray along the x axis never meets it.
  AddBox(4, {5, 5}, {2, 2});

  auto hits = world.RayCastAll({0, 0}, {1, 0}, 100);
  ASSERT_EQ(hits.size(), 3u);
  // Colliders 2 and 3 are both entered at distance 4, so creation order settles the tie; 1 comes
  // last although it is the oldest, because distance counts first.
  EXPECT_EQ(hits[0].collider.userValue, 2u);
  EXPECT_EQ(hits[1].collider.userValue, 3u);
  EXPECT_EQ(hits[2].collider.userValue, 1u);
  EXPECT_NEAR(hits[2].distance, 9, 1e-5f);
  // The single cast must agree with the first entry of the full list, the tie included.
  EXPECT_EQ(world.RayCast({0, 0}, {1, 0}, 100)->collider.userValue, 2u);
  // Box 1 is entered at 9, beyond this length, so only the two hits at 4 remain.
  EXPECT_EQ(world.RayCastAll({0, 0}, {1, 0}, 8.5f).size(), 2u);
}

struct InertCase {
  const char* name;
  ColliderShape shape;
  Pose pose;
  bool enabled;
};

void PrintTo(const InertCase& c, std::ostream* out) {
  *out << c.name;
}

class InertColliderTest : public ::testing::TestWithParam<InertCase> {};

// Collider 1 covers the origin and lies on the ray. The other would overlap it, hold the queried
// point or meet the ray if its flaw were overlooked, so each check expects collider 1 alone.
TEST_P(InertColliderTest, TakesPartInNothing) {
  const InertCase& c = GetParam();
  ColliderWorld world;
  world.Create({.shape = BoxShape{{4, 4}, {0, 0}}, .trigger = true, .userValue = 1});
  ColliderId inert =
      world.Create({.shape = c.shape, .pose = c.pose, .enabled = c.enabled, .userValue = 2});
  EXPECT_EQ(world.Step(), Events{});
  EXPECT_EQ(UserValues(world.OverlapPoint({0, 0})), std::vector<std::uint64_t>{1});
  EXPECT_EQ(world.RayCastAll({-10, 0}, {1, 0}, 20).size(), 1u);

  // Becoming whole again makes it an ordinary collider.
  world.SetShape(inert, CircleShape{1, {0, 0}});
  world.SetPose(inert, {});
  world.SetEnabled(inert, true);
  EXPECT_EQ(WithoutIds(world.Step()), Events{Event(ContactKind::TriggerBegin, 1, 2)});
}

// All cases but the last are enabled, so there the shape or pose alone must keep the collider out.
INSTANTIATE_TEST_SUITE_P(
    Cases, InertColliderTest,
    ::testing::Values(
        InertCase{"FlatBox", BoxShape{{2, 0}, {0, 0}}, {}, true},
        InertCase{"NoRadius", CircleShape{0, {0, 0}}, {}, true},
        InertCase{"ScaledToNothing", BoxShape{{2, 2}, {0, 0}}, {.scale = {0, 1}}, true},
        InertCase{"NaNPosition", CircleShape{1, {0, 0}}, {.position = {kNaN, 0}}, true},
        InertCase{"NaNRotation", BoxShape{{2, 2}, {0, 0}}, {.rotation = kNaN}, true},
        InertCase{"InfiniteScale", CircleShape{1, {0, 0}}, {.scale = {kInfinity, 1}}, true},
        InertCase{"Disabled", CircleShape{1, {0, 0}}, {}, false}),
    [](const auto& test) { return std::string(test.param.name); });

// Circles that wander, stand still, vanish and reappear: the pairs the events describe must be
// the pairs that overlap, as plain geometry computes them. Busy rounds move about half of them
// and quiet rounds a few, as pairs are found one way when many moved and another when few did;
// quiet rounds also add circles in new slots, which busy rounds must still meet standing still.
TEST(ColliderWorldCrossCheck, EventsTrackTheTrueOverlapsOfManyMovingTriggers) {
  // Keeps its own record of each circle beside the world's and compares the two after every step,
  // so a missed, repeated or surplus event shows up in the round where it happens.
  struct Model {
    ColliderId id;
    Vec2 at;
    float radius;
  };
  // A fixed seed, so a failing round can be run again with the same sequence of random numbers.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(0, 40);
  std::uniform_real_distribution<float> radius(0.3f, 2);
  std::uniform_real_distribution<float> step(-0.8f, 0.8f);
  std::uniform_real_distribution<float> chance(0, 1);

  ColliderWorld world;
  // Ordered by user number, which rises with creation. The pairs built from it below therefore
  // have the older circle first, as the events do.
  std::map<std::uint64_t, Model> live;
  std::uint64_t nextUser = 1;
  auto spawn = [&] {
    Model model{{}, {coordinate(random), coordinate(random)}, radius(random)};
    model.id = world.Create({.shape = CircleShape{model.radius, {}},
                             .pose = {.position = model.at},
                             .trigger = true,
                             .userValue = nextUser});
    // The number rises only after Create has used it and is never given out again, so a pair in
    // the records cannot be confused with one of a destroyed circle.
    live.emplace(nextUser++, model);
  };
  for (int i = 0; i < 200; ++i)
    spawn();

  // The pairs that have begun and not yet ended, built from the events alone.
  std::set<std::pair<std::uint64_t, std::uint64_t>> reported;
  for (int round = 0; round < 40; ++round) {
    bool busy = round % 2 == 0;
    float respawnShare = busy ? 0.03f : 0.005f;
    float moveShare = busy ? 0.5f : 0.02f;
    for (auto it = live.begin(); it != live.end();) {
      // One roll decides both fates: in a busy round below 0.03 respawns, from there to 0.53
      // moves, and the rest stand still.
      float roll = chance(random);
      if (roll < respawnShare) {
        world.Destroy(it->second.id);
        // The iterator is moved on before spawn inserts. A newcomer has the highest number, so it
        // goes to the end of the map and may take its own roll later in the same round.
        it = live.erase(it);
        spawn();
        continue;
      }
      if (roll < respawnShare + moveShare) {
        it->second.at = {it->second.at.x + step(random), it->second.at.y + step(random)};
        world.SetPose(it->second.id, {.position = it->second.at});
      }
      ++it;
    }
    if (!busy) spawn();
    for (const auto& event : world.Step()) {
      auto pair = std::pair(event.a.userValue, event.b.userValue);
      // Also rules out a circle paired with itself.
      ASSERT_LT(pair.first, pair.second);
      // All circles are triggers, so the events left for the other branch are ends. A begin must
      // be new to the set and an end must find its pair there.
      if (event.kind == ContactKind::TriggerBegin)
        ASSERT_TRUE(reported.insert(pair).second) << "begun twice: " << event;
      else
        ASSERT_EQ(reported.erase(pair), 1u) << "ended unbegun: " << event;
    }

    // Pairs within a hair of touching may go either way.
    std::set<std::pair<std::uint64_t, std::uint64_t>> overlapping, borderline;
    for (auto i = live.begin(); i != live.end(); ++i) {
      for (auto j = std::next(i); j != live.end(); ++j) {
        const Model& a = i->second;
        const Model& b = j->second;
        // Negative when the circles overlap: centres 2 apart with radii 1 and 1.5 give -0.5.
        float gap = std::hypot(a.at.x - b.at.x, a.at.y - b.at.y) - a.radius - b.radius;
        auto pair = std::pair(i->first, j->first);
        if (std::abs(gap) < 1e-3f)
          borderline.insert(pair);
        else if (gap < 0)
          overlapping.insert(pair);
      }
    }
    // Borderline pairs are removed from a copy. Taking them out of the set itself would make their
    // later end look like one that never began.
    auto settled = reported;
    for (const auto& pair : borderline)
      settled.erase(pair);
    ASSERT_EQ(settled, overlapping) << "round " << round;
  }
}

}  // namespace
}  // namespace tales
