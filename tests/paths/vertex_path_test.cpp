// Sampled cubic paths against curves whose shape is known: a straight segment and a quarter
// circle by its standard cubic approximation, walked past both ends and asked for the distance
// nearest points beside them.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "base/errors.h"
#include "paths/vertex_path.h"

namespace tales {
namespace {

// The handle length of a cubic quarter circle of radius 1 (4/3 (sqrt 2 - 1)); the curve strays
// from the circle by at most 0.03% of the radius.
constexpr float kQuarterHandle = 0.5523f;
// Sampling and the approximation together stay this close to the exact curve (world units).
constexpr float kTolerance = 2e-3f;

const std::vector<Vec2> kStraight{{0, 0}, {1, 0}, {3, 0}, {4, 0}};
// From (1, 0) counter-clockwise to (0, 1) about the origin.
const std::vector<Vec2> kQuarter{{1, 0}, {1, kQuarterHandle}, {kQuarterHandle, 1}, {0, 1}};

TEST(VertexPath, StraightSegmentHasItsLengthAndEvenVertices) {
  const VertexPath path = VertexPath::Sample(kStraight, 0.1f);
  EXPECT_NEAR(path.length(), 4, kTolerance);
  const auto& vertices = path.vertices();
  ASSERT_EQ(vertices.size(), 41u);
  for (std::size_t i = 1; i < vertices.size(); ++i)
    EXPECT_NEAR((vertices[i] - vertices[i - 1]).Length(), 0.1f, kTolerance) << "vertex " << i;
}

TEST(VertexPath, QuarterCircleLiesOnTheCircle) {
  const VertexPath path = VertexPath::Sample(kQuarter, 0.02f);
  EXPECT_NEAR(path.length(), std::numbers::pi_v<float> / 2, kTolerance);
  for (Vec2 v : path.vertices())
    EXPECT_NEAR(v.Length(), 1, kTolerance) << v.x << ", " << v.y;
  // Halfway along, the point is at 45 degrees and heads up and to the left.
  const Vec2 middle = path.PointAtDistance(path.length() / 2, EndOfPathInstruction::Stop);
  EXPECT_NEAR(middle.x, std::numbers::sqrt2_v<float> / 2, kTolerance);
  EXPECT_NEAR(middle.y, std::numbers::sqrt2_v<float> / 2, kTolerance);
  const Vec2 heading = path.DirectionAtDistance(path.length() / 2, EndOfPathInstruction::Stop);
  EXPECT_NEAR(heading.x, -std::numbers::sqrt2_v<float> / 2, 0.02f);
  EXPECT_NEAR(heading.y, std::numbers::sqrt2_v<float> / 2, 0.02f);
}

struct PastTheEnd {
  EndOfPathInstruction end;
  float distance;
  float x;            // on the straight path, where x is the distance from the start
  float headingSign;  // +1 forwards along x, -1 back
};

TEST(VertexPath, DistancesPastTheEndsLoopReverseOrStop) {
  const VertexPath path = VertexPath::Sample(kStraight, 0.1f);
  const PastTheEnd cases[] = {
      {EndOfPathInstruction::Loop, 5, 1, 1},       {EndOfPathInstruction::Loop, -1, 3, 1},
      {EndOfPathInstruction::Loop, 9.5f, 1.5f, 1}, {EndOfPathInstruction::Reverse, 5, 3, -1},
      {EndOfPathInstruction::Reverse, 9, 1, 1},    {EndOfPathInstruction::Reverse, -1, 1, -1},
      {EndOfPathInstruction::Stop, 5, 4, 1},       {EndOfPathInstruction::Stop, -1, 0, 1},
      {EndOfPathInstruction::Stop, 2.5f, 2.5f, 1},
  };
  for (const PastTheEnd& c : cases) {
    const Vec2 at = path.PointAtDistance(c.distance, c.end);
    EXPECT_NEAR(at.x, c.x, kTolerance) << "distance " << c.distance;
    EXPECT_NEAR(at.y, 0, kTolerance);
    EXPECT_NEAR(path.DirectionAtDistance(c.distance, c.end).x, c.headingSign, kTolerance)
        << "distance " << c.distance;
  }
}

struct OffThePath {
  Vec2 point;
  float distance;
};

TEST(VertexPath, ClosestDistanceOfPointsOffThePath) {
  const VertexPath straight = VertexPath::Sample(kStraight, 0.1f);
  const OffThePath beside[] = {{{2.25f, 1}, 2.25f},
                               {{2.25f, -3}, 2.25f},
                               {{-2, 0.5f}, 0},
                               {{9, -1}, 4},
                               {{0.05f, 0}, 0.05f}};
  for (const OffThePath& c : beside)
    EXPECT_NEAR(straight.ClosestDistance(c.point), c.distance, kTolerance)
        << c.point.x << ", " << c.point.y;

  // Outside and inside the quarter circle, on the ray at 30 degrees: a sixth of the circle's
  // quarter is a third of its length.
  const VertexPath quarter = VertexPath::Sample(kQuarter, 0.02f);
  const float third = std::numbers::pi_v<float> / 6;
  for (float radius : {0.3f, 2.0f}) {
    const Vec2 point{radius * std::cos(third), radius * std::sin(third)};
    EXPECT_NEAR(quarter.ClosestDistance(point), third, 3 * kTolerance) << "radius " << radius;
  }
}

TEST(VertexPath, BadPointsAreRefusedWithTheReason) {
  const float nan = std::nanf("");
  const std::vector<std::vector<Vec2>> bad{{},
                                           {{0, 0}, {1, 0}, {2, 0}},
                                           {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
                                           {{0, 0}, {nan, 0}, {2, 0}, {3, 0}}};
  for (const auto& points : bad)
    EXPECT_THROW(VertexPath::Sample(points, 0.1f), DataError) << points.size() << " points";
  EXPECT_THROW(VertexPath::Sample(kStraight, 0), DataError);
  EXPECT_THROW(VertexPath::Sample(kStraight, -1), DataError);
}

TEST(VertexPath, TooFineASpacingIsWidenedNotAllocatedWithoutEnd) {
  const VertexPath path = VertexPath::Sample(kStraight, 1e-9f);
  EXPECT_LE(path.vertices().size(), VertexPath::kMostVertices + 2);
  EXPECT_NEAR(path.length(), 4, kTolerance);
}

}  // namespace
}  // namespace tales
