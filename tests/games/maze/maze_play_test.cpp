// The maze book packed and served, opened from the games shelf and played to its win page as a
// child plays it: the opening page closed with its button, then in each of the three mazes the
// finger slid along the track in small moves, waiting at each checkpoint but the last for the
// camera to glide there, picking every flower on the way to the goal; each next maze begins in
// view of the camera still gliding.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/maze/labirint_game_manager.h"
#include "games/maze/maze_player.h"
#include "paths/bezier_path.h"
#include "support/object_path.h"
#include "support/packed_book.h"
#include "support/screen_tap.h"
#include "ui/camera.h"

namespace tales::testing {
namespace {

// How far along the track each move of the finger goes (world units).
constexpr float kFingerMove = 0.2f;
// The camera counts as there within this distance of a checkpoint.
constexpr float kCameraThere = 0.3f;

class MazePlay : public ::testing::Test {
 protected:
  Engine& engine() { return book.engine(); }
  const Camera& camera() { return *Camera::main(engine()); }
  // The finger down over a world point for one frame.
  void Finger(Vec3 at, bool down = true) {
    engine().input().Report(down, camera().WorldToScreenPoint(at));
    engine().Step(1.0 / 60);
  }
  // A point the finger can reach: on the screen, clear of its edges.
  bool OnScreen(Vec3 at) {
    Rect view = camera().ViewRect();
    return at.x > view.min.x + 0.5f && at.x < view.max.x - 0.5f && at.y > view.min.y + 0.5f &&
           at.y < view.max.y - 1.2f;
  }
  // Wholly inside the view: the ladybug's drawing reaches 0.45 units from its centre.
  bool Inside(Vec3 at) {
    Rect view = camera().ViewRect();
    return at.x > view.min.x + 0.45f && at.x < view.max.x - 0.45f && at.y > view.min.y + 0.45f &&
           at.y < view.max.y - 0.45f;
  }
  int level() {
    return ObjectAt(engine(), "LabirintGameManager")
        .GetComponent<LabirintGameManager>()
        ->currentLevel;
  }

  // The finger rests on the ladybug until the camera shows the checkpoint it heads to; checks
  // where it came to rest.
  void AwaitCamera(GameObject& ladybug, Vec2 heading, const std::string& where) {
    auto apart = [&] { return (camera().gameObject().WorldPosition().xy() - heading).Length(); };
    for (int frame = 0; frame < 3000 && apart() > kCameraThere; ++frame)
      Finger(ladybug.WorldPosition());
    EXPECT_LT(apart(), kCameraThere) << where;
    const float depth = camera().gameObject().WorldPosition().z;
    EXPECT_LT(depth, 0) << where << ": the camera heads to its depth";
    EXPECT_GT(depth, MazePlayer::kCameraDepth) << where;
  }

  // Plays maze `k` from its start, where the first checkpoint is, to its goal.
  void PlayMaze(int k) {
    const std::string maze = "Maze" + std::to_string(k);
    const BezierPath& track = *ObjectAt(engine(), maze + "/Track").GetComponent<BezierPath>();
    GameObject& ladybug = ObjectAt(engine(), maze + "/Ladybug");
    const MazePlayer& player = *ladybug.GetComponent<MazePlayer>();
    // The camera glides on from the last maze; the new one begins where the child can see it.
    EXPECT_TRUE(Inside(ladybug.WorldPosition())) << maze << " begins outside the view";
    if (k == 2) book.Picture("maze-5-second-maze-begins");
    book.Seconds(0.1);
    ASSERT_TRUE(player.isCheckpoint) << maze << " starts on a checkpoint";
    Vec2 heading = player.chekpoint.xy();
    int gates = 1;
    AwaitCamera(ladybug, heading, maze + " start");
    for (float along = 0; level() == k && along < track.length() + 1; along += kFingerMove) {
      const Vec3 point =
          track.PointAtDistance(std::min(along, track.length()), EndOfPathInstruction::Stop);
      // The finger rests on the ladybug while the camera brings the way ahead into view.
      for (int frame = 0; frame < 3000 && !OnScreen(point); ++frame)
        Finger(ladybug.WorldPosition());
      ASSERT_TRUE(OnScreen(point)) << maze << " at " << along;
      Finger(point);
      Finger(point);
      if (!(player.chekpoint.xy() == heading)) {
        heading = player.chekpoint.xy();
        ++gates;
        // Past the last gate the child runs on to the goal without waiting for the camera.
        if (gates < 4) AwaitCamera(ladybug, heading, maze + " gate " + std::to_string(gates));
        if (k == 2 && gates == 3) book.Picture("maze-3-mid-way");
      }
    }
    Finger(ladybug.WorldPosition(), false);
    EXPECT_EQ(gates, 4) << maze;
    for (const GameObject* child : ObjectAt(engine(), maze).children())
      if (child->name == "prize") {
        EXPECT_FALSE(child->activeSelf()) << maze << " keeps a flower";
      }
  }

  PackedBook book{"books/Games-Maze"};
};

TEST_F(MazePlay, LadybugLedThroughThreeMazesFromTheGamesShelfToTheWinPage) {
  book.OpenFromMenu("MazeRu", "Camera/Dialog/Go");
  book.Seconds(0.5);
  book.Picture("maze-1-start");
  TapWhere(engine(), "Camera/Dialog/Go");
  ASSERT_FALSE(book.Shows("Camera/Dialog"));
  book.Seconds(0.5);
  book.Picture("maze-2-first-maze");

  for (int k = 1; k <= 3; ++k) {
    ASSERT_EQ(level(), k);
    ASSERT_TRUE(book.Shows("Maze" + std::to_string(k)));
    PlayMaze(k);
  }
  EXPECT_EQ(level(), 4);
  ASSERT_TRUE(book.StepUntil([&] { return book.Shows("Camera/WinPage"); }));
  EXPECT_TRUE(book.Shows("Maze3"));
  book.Seconds(0.5);
  book.Picture("maze-4-win");
  TapWhere(engine(), "Camera/WinPage/ToMenu");
  EXPECT_TRUE(book.StepUntil([&] { return engine().ActiveScene().name == "MainMenuScene"; }));
}

}  // namespace
}  // namespace tales::testing
