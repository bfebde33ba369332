// Which toys the fir tree counts as on it, through real trigger contacts of toys moved over its
// areas, and what HideUnused leaves shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/all_types.h"
#include "games/tree_sharing/pine.h"
#include "support/object_path.h"
#include "support/world.h"

namespace tales::testing {
namespace {

// A tree of two trigger areas, on the left and on the right; three small toys, a long garland W
// that reaches across both when it lies between them, a box and a bird that is no toy.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Tree", "components": [
      {"type": "Pine"},
      {"type": "BoxCollider2D", "size": [2, 2], "offset": [-2, 0], "isTrigger": true},
      {"type": "BoxCollider2D", "size": [2, 2], "offset": [2, 0], "isTrigger": true}]},
    {"name": "Box", "tag": "Box", "position": [0, -4]},
    {"name": "A", "tag": "Toys", "position": [0, 4],
     "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": true}]},
    {"name": "B", "tag": "Toys", "position": [1, 4],
     "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": true}]},
    {"name": "C", "tag": "Toys", "position": [-1, 4],
     "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": true}]},
    {"name": "W", "tag": "Toys", "position": [0, 4],
     "components": [{"type": "BoxCollider2D", "size": [6, 0.5], "isTrigger": true}]},
    {"name": "Bird", "tag": "Untagged", "position": [-1, 4],
     "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5], "isTrigger": true}]}
  ]
})";

constexpr Vec2 kLeft{-2, 0}, kRight{2, 0}, kAway{0, 4};

struct Move {
  const char* toy;
  Vec2 to;
};

struct Case {
  const char* name;
  std::vector<Move> moves;
  std::string onTree;                   // DumpState after the moves
  std::vector<std::string> shownAfter;  // of the toys once HideUnused ran
};

class PineTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    world.LoadScene("Tree", kScene);
    world.Step();
  }

  void Apply(const Move& move) {
    ObjectAt(world.engine, move.toy).SetWorldPosition({move.to.x, move.to.y, 0});
    world.Step(3);  // past a physics step
  }

  Pine& pine() { return *ObjectAt(world.engine, "Tree").GetComponent<Pine>(); }

  World world;
};

TEST_P(PineTest, CountsTheToysOnTheTreeAndHidesTheRest) {
  for (const Move& move : GetParam().moves)
    Apply(move);
  EXPECT_EQ(pine().DumpState(), GetParam().onTree);
  pine().HideUnused();
  std::vector<std::string> shown;
  for (const char* toy : {"A", "B", "C", "W"})
    if (ActiveAt(world.engine, toy)) shown.push_back(toy);
  EXPECT_EQ(shown, GetParam().shownAfter);
  EXPECT_FALSE(ActiveAt(world.engine, "Box"));
  EXPECT_TRUE(ActiveAt(world.engine, "Bird"));
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, PineTest,
    ::testing::Values(
        Case{"Nothing", {}, "on the tree:", {}},
        Case{"TwoToysHung", {{"A", kLeft}, {"B", kRight}}, "on the tree: A B", {"A", "B"}},
        Case{"OnAndOffAgain", {{"A", kLeft}, {"A", kAway}, {"B", kRight}}, "on the tree: B", {"B"}},
        Case{"MovedFromOneAreaToTheOther", {{"A", kLeft}, {"A", kRight}}, "on the tree: A", {"A"}},
        Case{"NoToyIsCounted", {{"C", kLeft}, {"Bird", kRight}}, "on the tree: C", {"C"}},
        // Between the areas the garland touches both and has two entries; leaving one of them
        // keeps it on the tree, also when another toy's entry lies between its two.
        Case{"TwoContactsOneEnds",
             {{"W", {-2.5f, 0}}, {"B", kRight}, {"W", {0, 0}}, {"W", {-2.5f, 0}}},
             "on the tree: B W",
             {"B", "W"}},
        Case{"TwoContactsBothEnd", {{"W", {0, 0}}, {"W", kAway}}, "on the tree:", {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tales::testing
