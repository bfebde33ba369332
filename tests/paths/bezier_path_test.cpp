// The track component on a moved object: queries in world points, the notice of new points,
// refused points that change nothing, and the track drawn as one batch of triangles.

#include <gtest/gtest.h>

#include <variant>

#include "app/all_types.h"
#include "base/errors.h"
#include "engine/draw_list.h"
#include "paths/bezier_path.h"
#include "support/world.h"

namespace tales::testing {
namespace {

class Track : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    GameObject& object = world.engine.CreateObject("Track");
    object.transform.localPosition = {10, 5, 0};
    path = &object.AddComponent<BezierPath>();
    path->points = {{0, 0}, {1, 0}, {3, 0}, {4, 0}};
  }
  World world;
  BezierPath* path = nullptr;
};

TEST_F(Track, AnswersInWorldPoints) {
  EXPECT_NEAR(path->ClosestDistanceAlongPath({12.5f, 7, 0}), 2.5f, 1e-3f);
  const Vec3 at = path->PointAtDistance(1, EndOfPathInstruction::Stop);
  EXPECT_NEAR(at.x, 11, 1e-3f);
  EXPECT_NEAR(at.y, 5, 1e-3f);
  EXPECT_NEAR(path->DirectionAtDistance(1, EndOfPathInstruction::Stop).x, 1, 1e-3f);
}

TEST_F(Track, NewPointsAreToldAndBadOnesChangeNothing) {
  int told = 0;
  const auto id = path->AddPathChangedListener([&] { ++told; });
  path->SetPoints({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
  EXPECT_EQ(told, 1);
  EXPECT_NEAR(path->length(), 3, 1e-3f);
  EXPECT_THROW(path->SetPoints({{0, 0}, {1, 1}}), DataError);
  EXPECT_EQ(told, 1);
  EXPECT_NEAR(path->length(), 3, 1e-3f);
  path->RemovePathChangedListener(id);
  path->SetPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  EXPECT_EQ(told, 1);
}

TEST_F(Track, IsDrawnAsOneBatchAlongTheCurve) {
  path->width = 0.5f;
  DrawList list;
  path->Draw(list);
  ASSERT_EQ(list.size(), 1u);
  const auto* batch = std::get_if<GeometryCommand>(&list[0]);
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->picture, nullptr);
  // Every corner lies within half the width of the line, caps included.
  for (const Vertex& v : list.VerticesOf(*batch)) {
    EXPECT_GE(v.position.x, 10 - 0.25f - 1e-3f);
    EXPECT_LE(v.position.x, 14 + 0.25f + 1e-3f);
    EXPECT_NEAR(v.position.y, 5, 0.25f + 1e-3f);
  }
  EXPECT_EQ(list.IndicesOf(*batch).size() % 3, 0u);
  path->width = 0;
  DrawList empty;
  path->Draw(empty);
  EXPECT_EQ(empty.size(), 0u);
}

}  // namespace
}  // namespace tales::testing
