// The fish game on a small scene: the variant table, the most common variant, the swarm inside
// the camera's view, the aim's variant, and catches by pointer releases over the fish.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "base/log.h"
#include "engine/random.h"
#include "games/fish/fish_game_fish.h"
#include "games/fish/fish_game_manager.h"
#include "games/fish/fish_scene.h"
#include "games/fish/fish_variants.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "support/world.h"
#include "ui/camera.h"
#include "ui/widgets.h"

namespace tales::testing {
namespace {

// The row of a variant's letters.
int RowOf(char figure, char color) {
  // Figures count in sixes: a figure at index 2 with a colour at index 5 is row 2 * 6 + 5 = 17.
  // Both letters have to be in the arrays, because a missing one yields the end index and no
  // error.
  const auto f = std::find(kFishFigures.begin(), kFishFigures.end(), figure);
  const auto c = std::find(kFishColors.begin(), kFishColors.end(), color);
  return static_cast<int>((f - kFishFigures.begin()) * 6 + (c - kFishColors.begin()));
}

// The variant a shown child's name ("fish-c-b", "figure-t-y") stands for.
int RowOfChild(const GameObject& child) {
  // Counting from the end makes one rule serve both prefixes: in "fish-c-b" the third character
  // from the end is the figure c and the last is the colour b.
  const std::string& name = child.name;
  return RowOf(name[name.size() - 3], name[name.size() - 1]);
}

// The one shown child of a fish or of the aim; -1 when not exactly one shows.
int ShownRow(const GameObject& object, const std::string& prefix) {
  int row = -1, shown = 0;
  for (const GameObject* child : object.children())
    if (child->activeSelf() && child->name.starts_with(prefix)) {
      row = RowOfChild(*child);
      ++shown;
    }
  return shown == 1 ? row : -1;
}

// Runs the game in a test world and judges it by what its objects, labels and log show. Each test
// calls Open first, and the helpers then look objects up by path on every call, so they see the
// scene as it is at that moment.
class FishGame : public ::testing::Test {
 protected:
  void Open(int maxScore) {
    app::RegisterAllTypes();
    // The fixed seed goes in before the scene is loaded, so the random choices made while the
    // swarm is set up start from the same state in every run.
    world.engine.Service<Random>().InitState(11);
    world.LoadScene("Fish", FishScene(maxScore));
    world.Step(2);
  }
  Engine& engine() { return world.engine; }
  std::vector<GameObject*> Swarm() {
    std::vector<GameObject*> fish;
    // A destroyed fish can still be among the children, so it is skipped here. The list is a fresh
    // copy, and its pointers are good only until a fish is caught.
    for (GameObject* child : ObjectAt(engine(), "Main Camera").children())
      if (child->name == "fish" && !child->destroyed()) fish.push_back(child);
    return fish;
  }
  int AimRow() { return ShownRow(ObjectAt(engine(), "Aim"), "figure-"); }
  // A swimming fish of that variant, or of another one when `matching` is false.
  GameObject* FishOf(int row, bool matching) {
    // Comparing the match with the flag serves both searches: for row 7, true finds a fish of row
    // 7 and false the first fish of any other row. Callers have to check for null, since the swarm
    // may hold no such fish.
    for (GameObject* fish : Swarm())
      if ((ShownRow(*fish, "fish-") == row) == matching) return fish;
    return nullptr;
  }
  // Puts the fish on a world point and lets a physics step see it there.
  void PlaceAt(GameObject& fish, Vec2 at) {
    // The depth is kept and only x and y change. The fish also swims during the step, so it ends
    // up slightly off the point, and PressAndRelease reads its position anew.
    fish.SetWorldPosition({at.x, at.y, fish.WorldPosition().z});
    world.Step(1);
  }
  // The child's press on the fish and the release at the same place a frame later.
  void PressAndRelease(GameObject& fish) { TapWorldPoint(engine(), fish.WorldPosition().xy()); }
  bool Marked(const std::string& block) {
    // Reading a mark also switches it off, so a call tells only whether the block ran since the
    // previous call. Asking twice about one catch would give true and then false.
    const bool marked = ObjectAt(engine(), "Marks/" + block).activeSelf();
    ObjectAt(engine(), "Marks/" + block).SetActive(false);
    return marked;
  }
  std::string Label(const std::string& path) {
    return ObjectAt(engine(), path).GetComponent<Text>()->text;
  }
  Vec2 AimPoint() { return ObjectAt(engine(), "Aim").WorldPosition().xy(); }

  World world;
  LogCapture log;
};

TEST(FishVariants, RowNHoldsTheFigureAtNDividedBySixAndTheColourAtNModuloSix) {
  // The cases take both ends of the table and the step between figures: row 5 is the last colour
  // of the first figure, row 6 the first colour of the second, and 17 = 2 * 6 + 5 the last colour
  // of the third.
  const std::tuple<int, char, char> cases[] = {{0, 'c', 'b'}, {1, 'c', 'g'},  {5, 'c', 'y'},
                                               {6, 'd', 'b'}, {17, 'o', 'y'}, {35, 't', 'y'}};
  const FishVariantTable table = BuildFishVariants();
  for (const auto& [row, figure, color] : cases) {
    EXPECT_EQ(table[static_cast<std::size_t>(row)].figure, figure) << row;
    EXPECT_EQ(table[static_cast<std::size_t>(row)].color, color) << row;
  }
}

TEST(FishVariants, TheMostCommonValueWinsAndTiesGoToTheSmallest) {
  // The first two lists hold the same values in another order, so the answer may not depend on
  // which comes first. In the list with three 9s and two 1s the count beats the smaller value; in
  // {2, 1} each occurs once and 1 wins the tie.
  const std::pair<std::vector<int>, int> cases[] = {
      {{3, 3, 7, 7}, 3},    {{7, 7, 3, 3}, 3}, {{5}, 5},           {{7, 3, 7}, 7},
      {{9, 1, 1, 9, 9}, 9}, {{2, 1}, 1},       {{35, 0, 35, 0}, 0}};
  for (const auto& [values, result] : cases)
    EXPECT_EQ(FishGameManager::mostFrequent(values), result) << ::testing::PrintToString(values);
}

TEST_F(FishGame, StartMakesTenFishUnderTheCameraAndAimsAtTheirMostCommonVariant) {
  Open(5);
  ASSERT_EQ(Swarm().size(), 10u);
  std::map<int, int> counts;
  for (GameObject* fish : Swarm()) {
    const int row = ShownRow(*fish, "fish-");
    ASSERT_GE(row, 0);
    ++counts[row];
  }
  int expected = -1, most = 0;
  // The map runs through the rows in rising order and only a strictly greater count replaces the
  // best, so ties go to the smallest row. Counts of 2 for row 4, 3 for row 9 and 3 for row 12 give
  // row 9.
  for (const auto& [row, count] : counts)
    if (count > most) std::tie(expected, most) = std::pair{row, count};
  EXPECT_EQ(AimRow(), expected);
  EXPECT_EQ(Label("Target"), "5");
  EXPECT_EQ(Label("Score"), "none yet");
  EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "36"), 10)
      << "the number of variants, once for each fish made at start";
}

TEST_F(FishGame, TheViewRectangleIsTheCamerasViewCentredOnIt) {
  Open(5);
  const ViewBounds bounds = FishGameManager::OrthographicBounds(
      *ObjectAt(engine(), "Main Camera").GetComponent<Camera>());
  EXPECT_FLOAT_EQ(bounds.center.x, 0);
  EXPECT_FLOAT_EQ(bounds.center.y, 0);
  EXPECT_FLOAT_EQ(bounds.size.y, 10);
  // A height of 10 on a 1280 by 720 screen makes the view about 17.78 wide.
  EXPECT_FLOAT_EQ(bounds.size.x, 10.0f * 1280 / 720);
  EXPECT_FLOAT_EQ(bounds.size.z, 0);
}

TEST_F(FishGame, TheViewsWidthIsItsHeightTimesTheScreensAspectTakenAsAFloat) {
  Open(5);
  const Camera& camera = *ObjectAt(engine(), "Main Camera").GetComponent<Camera>();
  for (auto [width, height] : {std::pair{1024, 768}, {800, 600}, {2340, 1080}, {1280, 720}}) {
    engine().screen.width = width;
    engine().screen.height = height;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // The comparison is exact, so the order of the arithmetic counts: the division is rounded to a
    // float before the multiplication, and 10 * width / height could differ in the last bit.
    EXPECT_EQ(FishGameManager::OrthographicBounds(camera).size.x, 10.0f * aspect)
        << width << "x" << height;
  }
}

TEST_F(FishGame, TheSwarmKeepsInsideTheViewForMinutesOfSwimming) {
  Open(5);
  // A fish may be found past an edge by one frame's stride before it turns, here 0.02 plus a
  // little for rounding.
  const double reach = 1.2 / 60 + 1e-4;  // the farthest a fish goes in one frame
  for (int frame = 0; frame < 60 * 120; ++frame) {
    world.Step(1);
    for (GameObject* fish : Swarm()) {
      const Vec3 at = fish->transform.localPosition;
      // Positions are relative to the camera, the parent of the fish. 1280 / 144 is about 8.89,
      // half the view's width; upwards the limit is 4 and not 5, so the top unit of the view stays
      // free.
      ASSERT_GE(at.x, -1280.0 / 144 - reach) << frame;
      ASSERT_LE(at.x, 1280.0 / 144 + reach) << frame;
      ASSERT_GE(at.y, -5 - reach) << frame;
      ASSERT_LE(at.y, 4 + reach) << frame;
    }
  }
}

TEST_F(FishGame, AFishPastAnEdgeTurnsBackAtOnce) {
  Open(5);
  GameObject& fish = *Swarm().front();
  // Just outside the left limit of about -8.89, so a single step has to turn the fish.
  fish.transform.localPosition = {-9.2f, 0, 1};
  world.Step(1);
  EXPECT_EQ(fish.transform.localScale.x, -1) << "mirrored, towards increasing x";
  const float x = fish.transform.localPosition.x;
  world.Step(30);
  EXPECT_GT(fish.transform.localPosition.x, x);

  fish.transform.localPosition = {0, 4.3f, 1};
  world.Step(1);
  // Measured after the step in which the fish turns. The check below also accepts an unchanged
  // height, as it asks only that the fish climbs no further.
  const float y = fish.transform.localPosition.y;
  world.Step(30);
  EXPECT_LE(fish.transform.localPosition.y, y);
}

TEST_F(FishGame, AFishTurnsByItselfAfterFiveSecondsAndThenEveryTenToTwentySeconds) {
  Open(5);
  GameObject& fish = *Swarm().front();
  std::vector<double> turns;
  float facing = fish.transform.localScale.x;
  for (int frame = 1; frame <= 60 * 80; ++frame) {
    // Putting the fish back in every frame rules out turns at an edge, which would otherwise mix
    // with the timed ones.
    fish.transform.localPosition = {0, 0, 1};  // far from every edge
    world.Step(1);
    if (fish.transform.localScale.x != facing) {
      facing = fish.transform.localScale.x;
      turns.push_back(frame / 60.0);
    }
  }
  // Eighty seconds are enough even with the longest waits: turns at 5, 25, 45 and 65 seconds make
  // four. The tolerance of 0.05 seconds is three frames.
  ASSERT_GE(turns.size(), 4u);
  EXPECT_NEAR(turns[0], 5, 0.05);
  for (std::size_t i = 1; i < turns.size(); ++i) {
    EXPECT_GE(turns[i] - turns[i - 1], 10 - 0.05) << i;
    EXPECT_LE(turns[i] - turns[i - 1], 20 + 0.05) << i;
  }
}

TEST_F(FishGame, TwoFishThatBumpIntoEachOtherSwimOnAtNewSpeeds) {
  Open(5);
  GameObject* pair[] = {Swarm()[0], Swarm()[1]};
  // Puts the two fish at those places for a few physics steps, then tells how far each goes in
  // one frame.
  auto strides = [&](Vec2 first, Vec2 second) {
    std::vector<float> went;
    // Setting the places again before each step holds the fish there against their own swimming.
    // The one step after the loop runs without this, so it shows the stride at the speed they have
    // by then.
    for (int frame = 0; frame < 4; ++frame) {
      pair[0]->SetWorldPosition({first.x, first.y, 1});
      pair[1]->SetWorldPosition({second.x, second.y, 1});
      world.Step(1);
    }
    const float x[] = {pair[0]->WorldPosition().x, pair[1]->WorldPosition().x};
    world.Step(1);
    for (int i = 0; i < 2; ++i)
      went.push_back(std::abs(pair[i]->WorldPosition().x - x[i]));
    return went;
  };
  // Both heights lie between the limits of -5 and 4, so no edge plays a part. The first call keeps
  // the fish far apart and gives the speeds to compare with; the second puts them half a unit from
  // each other.
  const std::vector<float> apart = strides({-3, -4.6f}, {3, 3.8f});
  const std::vector<float> bumped = strides({0, -4.6f}, {0.5f, -4.6f});
  // Strides have no sign, so a fish that merely turned round would show no difference; its speed
  // itself has to change.
  for (int i = 0; i < 2; ++i)
    EXPECT_GT(std::abs(bumped[i] - apart[i]), 1e-5f) << i;
}

TEST_F(FishGame, AFlowchartCanPutAFishAtAPlaceByName) {
  Open(5);
  GameObject& fish = *Swarm().front();
  // The log writes the numbers as floats without spaces, so -2 is looked for as -2.0. All three
  // have exact float values, which allows the exact comparison of the position.
  fish.SendMessage("SetPosition", "[1.5, -2, 1]");
  EXPECT_EQ(fish.transform.localPosition, (Vec3{1.5f, -2, 1}));
  EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "[1.5,-2.0,1.0]"), 2)
      << "the place asked for and the place taken";
}

TEST_F(FishGame, OnlyAFishOfTheAimsVariantReleasedOnTheAimIsCaught) {
  Open(5);
  const int aim = AimRow();
  // Four releases follow: the wrong variant on the aim, the right one away from it, the right one
  // after it has left the aim, and the right one on it. Only the last meets both conditions.
  GameObject* other = FishOf(aim, false);
  ASSERT_NE(other, nullptr);
  PlaceAt(*other, AimPoint());
  PressAndRelease(*other);
  EXPECT_TRUE(log.Contains("False---"));
  EXPECT_FALSE(Marked("Correct"));

  GameObject* matching = FishOf(aim, true);
  ASSERT_NE(matching, nullptr);
  PlaceAt(*matching, {-4, 2});
  PressAndRelease(*matching);
  EXPECT_FALSE(Marked("Correct"));
  EXPECT_EQ(Label("Score"), "none yet");

  // One that lay on the aim and left it before the release does not count either.
  PlaceAt(*matching, AimPoint());
  EXPECT_TRUE(matching->GetComponent<FishGameFish>()->onCorrectFigure());
  PlaceAt(*matching, {-4, 2});
  PressAndRelease(*matching);
  EXPECT_FALSE(Marked("Correct"));

  PlaceAt(*matching, AimPoint());
  // The reference is taken before the release because the catch destroys the fish. From then on
  // the plain pointer may not be used, while the reference answers null.
  const ObjectRef caught = matching->ref();
  PressAndRelease(*matching);
  EXPECT_TRUE(log.Contains("True---"));
  EXPECT_TRUE(Marked("Correct"));
  EXPECT_FALSE(Marked("Win"));
  EXPECT_EQ(Label("Score"), "1");
  EXPECT_EQ(caught.get(), nullptr);
  // Still ten, so a new fish has taken the place of the caught one.
  EXPECT_EQ(Swarm().size(), 10u);
  EXPECT_EQ(ObjectAt(engine(), "FishGameManager").GetComponent<FishGameManager>()->DumpState(),
            "score 1 of 5, 10 fish");
}

TEST_F(FishGame, FromTheTargetScoreOnEveryCatchRunsCorrectAndWin) {
  // Each flag tells whether that catch also runs Win. With a target of 3 the scores 1 and 2 do
  // not, while 3 and 4 do; with a target of 0 the first catch already does.
  const std::pair<int, std::vector<bool>> cases[] = {{3, {false, false, true, true}},
                                                     {0, {true, true}}};
  for (const auto& [target, wins] : cases) {
    // Loading the scene again starts the score afresh, as the label has to read 1 after the first
    // catch of each case.
    Open(target);
    for (std::size_t catchNumber = 0; catchNumber < wins.size(); ++catchNumber) {
      // Looked up anew for every catch, since the previous fish is gone and the aim may have
      // changed its variant.
      GameObject* fish = FishOf(AimRow(), true);
      ASSERT_NE(fish, nullptr);
      PlaceAt(*fish, AimPoint());
      PressAndRelease(*fish);
      world.Step(1);
      EXPECT_TRUE(Marked("Correct")) << target << " " << catchNumber;
      EXPECT_EQ(Marked("Win"), wins[catchNumber]) << target << " " << catchNumber;
      EXPECT_EQ(Label("Score"), std::to_string(catchNumber + 1));
      // The aim follows the swarm as it is now.
      std::map<int, int> counts;
      // Counted after the catch, so the caught fish is out and its replacement is in. The strict
      // comparison below settles ties for the smallest row, as the game does.
      for (GameObject* swimming : Swarm())
        ++counts[ShownRow(*swimming, "fish-")];
      int most = 0, row = -1;
      for (const auto& [r, count] : counts)
        if (count > most) std::tie(row, most) = std::pair{r, count};
      EXPECT_EQ(AimRow(), row);
    }
  }
}

}  // namespace
}  // namespace tales::testing
