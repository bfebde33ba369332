// The maze game's rules on a small scene played with a finger on the screen: a straight track
// along x from the origin, the ladybug on its start, a prize, a checkpoint and three levels whose
// goals lie further along; and the free-dragged block that drops where it meets a wall.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "games/maze/labirint_game_manager.h"
#include "games/maze/maze_draggable.h"
#include "games/maze/maze_path_follow.h"
#include "games/maze/maze_player.h"
#include "paths/bezier_path.h"
#include "sound/sound.h"
#include "support/object_path.h"
#include "support/screen_tap.h"
#include "support/world.h"
#include "ui/camera.h"

namespace tales::testing {
namespace {

// Things lie along x in the order a walk meets them: prize at 1, goals at 2, 4 and 6, the gate at
// 3. The gate's box covers x from 2.8 to 3.2 and y from -1 to 5, so it crosses the track, while
// its centre at y 2 lies off it. The track's points are evenly spaced on a line, so distance along
// it equals x. `held` becomes the follower's isEnemy.
std::string MazeScene(bool held) {
  return R"({"sprites": {"dot": {"shape": "circle"}},
  "sounds": {"prize": {"file": "prize.ogg"}, "level": {"file": "level.ogg"}},
  "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 5}]},
    {"name": "Track", "components": [{"type": "BezierPath", "points": [[0, 0], [3, 0], [6, 0], [9, 0]]}]},
    {"name": "Ladybug", "components": [
      {"type": "CircleCollider2D", "radius": 0.2},
      {"type": "MazePathFollow", "mazePath": "Track", "isEnemy": )" +
         std::string(held ? "true" : "false") + R"(},
      {"type": "MazePlayer", "labirintGameManager": "Levels", "prizeSound": "Sounds/Prize",
       "winSound": "Sounds/Level"}]},
    {"name": "prize", "position": [1, 0], "components": [{"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]},
    {"name": "Gate", "tag": "Checkpoint", "position": [3, 2], "components": [
      {"type": "BoxCollider2D", "size": [0.4, 6], "isTrigger": true}]},
    {"name": "Maze1", "active": false, "children": [{"name": "Win", "position": [2, 0],
      "components": [{"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]}]},
    {"name": "Maze2", "active": false, "children": [{"name": "Win", "position": [4, 0],
      "components": [{"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]}]},
    {"name": "Maze3", "active": false, "children": [{"name": "Win", "position": [6, 0],
      "components": [{"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]}]},
    {"name": "Levels", "components": [{"type": "LabirintGameManager", "totalLevel": 3,
      "mazes": ["Maze1", "Maze2", "Maze3"], "flowchart": "Story"}]},
    {"name": "Marks", "children": [{"name": "Won", "active": false}]},
    {"name": "Story", "components": [{"type": "Flowchart"}], "children": [
      {"name": "Win", "components": [{"type": "Block"}, {"type": "SetActive", "target": "Marks/Won", "active": true}]}]},
    {"name": "Sounds", "children": [
      {"name": "Prize", "components": [{"type": "AudioSource", "clip": "prize", "playOnAwake": false}]},
      {"name": "Level", "components": [{"type": "AudioSource", "clip": "level", "playOnAwake": false}]}]},
    {"name": "UI", "components": [{"type": "UIMaze", "dialog": "Dialog", "follower": "Ladybug"}]},
    {"name": "Dialog", "position": [-6, 3], "components": [{"type": "Image", "sprite": "dot", "size": [1, 1]},
      {"type": "Button", "onClick": [{"target": "UI", "method": "CloseDialog"}]}]},
    {"name": "Block", "position": [-4, -3], "components": [{"type": "BoxCollider2D", "size": [0.6, 0.6]},
      {"type": "MazeDraggable"}]},
    {"name": "Wall", "position": [-1, -3], "components": [{"type": "BoxCollider2D", "size": [0.4, 3]}]}
  ]})";
}

// The small scene opened in a world of its own, with the finger that plays it.
class MazeWorld {
 public:
  // Sounds are copied before the scene that names them is loaded, and two frames run so that its
  // objects have started before the first touch.
  explicit MazeWorld(bool held = false) {
    app::RegisterAllTypes();
    const std::filesystem::path sounds =
        std::filesystem::path(TALES_SOURCE_DIR) / "content/books/Games-Maze/sounds";
    for (const char* name : {"prize.ogg", "level.ogg"})
      std::filesystem::copy_file(sounds / name, world.dir / name);
    world.LoadScene("Maze", MazeScene(held));
    world.Step(2);
  }
  Engine& engine() { return world.engine; }
  // The finger on the screen over a world point for one frame of `seconds`.
  void Finger(Vec2 at, double seconds = 1.0 / 60, bool down = true) {
    // The screen point is worked out anew on each call, so the finger stays over the same world
    // point even while the camera glides.
    const Camera* camera = Camera::main(engine());
    // Reported before the step, so that this very frame sees the touch.
    engine().input().Report(down, camera->WorldToScreenPoint({at.x, at.y, 0}));
    engine().Step(seconds);
  }
  GameObject& Object(const std::string& path) { return ObjectAt(engine(), path); }
  GameObject& ladybug() { return Object("Ladybug"); }
  MazePathFollow& follow() { return *ladybug().GetComponent<MazePathFollow>(); }
  const LabirintGameManager& levels() {
    return *Object("Levels").GetComponent<LabirintGameManager>();
  }
  Vec3 camera() { return Object("Main Camera").WorldPosition(); }
  // Slides the finger along the track from the ladybug to `x` in small moves, a few frames each.
  void WalkTo(float x) {
    // Steps of 0.2 stay well under the 0.7 at which a move is refused. The finger's own position
    // drives the loop, not the ladybug's, so it ends even when the ladybug does not follow.
    // Nothing happens if the ladybug is already at `x` or past it.
    for (float at = ladybug().WorldPosition().x; at < x;) {
      at = std::min(x, at + 0.2f);
      for (int frame = 0; frame < 3; ++frame)
        Finger({at, 0.3f});
    }
  }

 private:
  World world;
};

// One frame of the finger: where it is, how long the frame lasts and whether it is down.
struct Touch {
  Vec2 at;
  double seconds = 1.0 / 60;
  bool down = true;
};

// The two results differ when a frame is too short for the ladybug to reach the point it was
// given.
struct MoveCase {
  const char* what;
  std::vector<Touch> touches;
  float ladybugX;   // where the ladybug ends
  float acceptedX;  // the last accepted track point
};

TEST(Maze, TheFingerLeadsTheLadybugOnlyInSmallSteps) {
  // The ladybug covers 0.5 units in 0.01 s, so after a move to 0.6 it stands at 0.5 while 0.6 is
  // already the accepted point. The next point, 1.25, is 0.65 from there and is taken; measured
  // from the ladybug it would be 0.75 away and refused. The ladybug then ends at 1.0.
  const MoveCase cases[] = {
      {"the finger over the ladybug's own point", {{{0, 1}}, {{0, -1}}, {{0, 0.5f}}}, 0, 0},
      {"a finger whose track point is 0.7 or more away", {{{0.8f, 0.5f}}, {{2, 0}}}, 0, 0},
      {"that finger slid back near the ladybug", {{{0.8f, 0.5f}}, {{0.5f, 0.3f}}}, 0.5f, 0.5f},
      {"a frame of 0.01 s toward a point 0.6 away", {{{0.6f, 0}, 0.01}}, 0.5f, 0.6f},
      {"the next step counts from the accepted point, not the ladybug",
       {{{0.6f, 0}, 0.01}, {{1.25f, 0}, 0.01}},
       1.0f,
       1.25f},
      {"a finger that is not down", {{{0.5f, 0}, 1.0 / 60, false}}, 0, 0},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, since the accepted point carries over from touch to touch.
    MazeWorld maze;
    for (const Touch& touch : c.touches)
      maze.Finger(touch.at, touch.seconds, touch.down);
    const Vec3 at = maze.ladybug().WorldPosition();
    EXPECT_NEAR(at.x, c.ladybugX, 1e-4f);
    EXPECT_NEAR(at.y, 0, 1e-4f);
    EXPECT_EQ(at.z, 0);
    // oldPlayerPosition holds the last accepted track point, and the next touch is measured from
    // it.
    EXPECT_NEAR(maze.follow().oldPlayerPosition.x, c.acceptedX, 1e-4f);
  }
}

TEST(Maze, AHeldLadybugWaitsForTheDialogToClose) {
  MazeWorld maze(true);
  // The same walk that moves a free ladybug to 1, so staying at 0 is due to the hold alone.
  maze.WalkTo(1);
  EXPECT_EQ(maze.ladybug().WorldPosition().x, 0);
  // The finger is lifted first, so that the tap on the dialog is a press of its own.
  maze.Finger({1, 0.3f}, 1.0 / 60, false);
  // The dialog's button stands at this point. Its click both hides the dialog and clears isEnemy
  // on the ladybug, which the next two checks show.
  TapWorldPoint(maze.engine(), {-6, 3});
  EXPECT_FALSE(maze.Object("Dialog").activeSelf());
  EXPECT_FALSE(maze.follow().isEnemy);
  maze.WalkTo(1);
  EXPECT_NEAR(maze.ladybug().WorldPosition().x, 1, 1e-4f);
}

TEST(Maze, ANewShapeOfTheTrackRemeasuresTheLadybugsDistance) {
  MazeWorld maze;
  maze.WalkTo(1);
  EXPECT_NEAR(maze.follow().distanceTravelled, 1, 1e-3f);
  // The same line begun two units further back: the ladybug is now 3 units along it.
  maze.Object("Track").GetComponent<BezierPath>()->SetPoints({{-2, 0}, {1, 0}, {4, 0}, {7, 0}});
  // No frame has run since SetPoints, so the distance is measured again within that call: from the
  // new start at -2 to the ladybug at 1 is 3.
  EXPECT_NEAR(maze.follow().distanceTravelled, 3, 1e-3f);
}

TEST(Maze, MovedToACheckpointTheLadybugGoesOnFromThere) {
  MazeWorld maze;
  // The height of 0.2 is kept though it lies off the track, while the depth of 4 becomes 0. The
  // accepted point moves along with the ladybug; otherwise the next touch would still be measured
  // from the start of the track.
  maze.follow().MoveToCheckPoint({5, 0.2f, 4});
  EXPECT_EQ(maze.ladybug().WorldPosition(), (Vec3{5, 0.2f, 0}));
  EXPECT_EQ(maze.follow().oldPlayerPosition, (Vec3{5, 0.2f, 0}));
  maze.Finger({1, 0.3f});  // near the old place: far from the new one
  EXPECT_EQ(maze.ladybug().WorldPosition().x, 5);
  // The track point at 5.4 is about 0.45 from (5, 0.2), within the limit, so it is taken, and the
  // ladybug comes back down onto the line at y 0.
  maze.Finger({5.4f, 0.3f});
  EXPECT_NEAR(maze.ladybug().WorldPosition().x, 5.4f, 1e-4f);
  EXPECT_NEAR(maze.ladybug().WorldPosition().y, 0, 1e-4f);
}

TEST(Maze, PrizesCheckpointAndThreeLevelsToTheWin) {
  MazeWorld maze;
  const auto sounding = [&](const std::string& path) {
    return maze.Object(path).GetComponent<AudioSource>()->isPlaying();
  };
  // The scene lists all three mazes as inactive, so the first one is shown by the level manager.
  EXPECT_TRUE(maze.Object("Maze1").activeSelf());
  EXPECT_FALSE(maze.Object("Maze2").activeSelf());

  // The steps of this test share one walk and must stay in order, as each maze's goal can be met
  // only while that maze is active.
  maze.WalkTo(1.2f);
  EXPECT_FALSE(maze.Object("prize").activeSelf());
  EXPECT_TRUE(sounding("Sounds/Prize"));
  // Passing the goal at 2 raises the level, swaps Maze1 for Maze2 and plays the level sound.
  maze.WalkTo(2.2f);
  EXPECT_EQ(maze.levels().currentLevel, 2);
  EXPECT_FALSE(maze.Object("Maze1").activeSelf());
  EXPECT_TRUE(maze.Object("Maze2").activeSelf());
  EXPECT_TRUE(sounding("Sounds/Level"));
  // Before any checkpoint the camera stays where it was.
  EXPECT_EQ(maze.camera(), (Vec3{0, 0, 0}));

  // Inside the gate's box, so the camera now has a checkpoint to head for.
  maze.WalkTo(3.2f);
  // Taken just before a single frame of 0.1 s with the finger held still, so the change between
  // the two readings is the camera's glide alone.
  const Vec3 before = maze.camera();
  maze.Finger({3.2f, 0.3f}, 0.1);
  const Vec3 after = maze.camera();
  // The camera heads for the gate's centre at y 2, not for the ladybug on the track at y 0.
  const Vec3 target{3, 2, MazePlayer::kCameraDepth};
  for (int axis = 0; axis < 3; ++axis) {
    const float from = axis == 0 ? before.x : axis == 1 ? before.y : before.z;
    const float to = axis == 0 ? after.x : axis == 1 ? after.y : after.z;
    const float goal = axis == 0 ? target.x : axis == 1 ? target.y : target.z;
    // Each axis covers the same share of what is left, 0.025 in a frame of 0.1 s: with 2 units to
    // go it moves 0.05. Depth follows the same rule as x and y.
    EXPECT_NEAR(to, from + (goal - from) * 0.025f, 1e-4f) << "axis " << axis;
  }

  maze.WalkTo(4.2f);
  EXPECT_EQ(maze.levels().currentLevel, 3);
  EXPECT_TRUE(maze.Object("Maze3").activeSelf());
  // Checked before the last goal, so that the mark seen later can come only from the third win.
  EXPECT_FALSE(maze.Object("Marks/Won").activeSelf());
  maze.WalkTo(6.2f);
  // With totalLevel at 3, the third goal runs the Win block of the story, which turns this mark
  // on. The level still goes up to 4, but Maze3 stays in view because no maze follows it.
  EXPECT_TRUE(maze.Object("Marks/Won").activeSelf());
  EXPECT_EQ(maze.levels().currentLevel, 4);
  EXPECT_TRUE(maze.Object("Maze3").activeSelf());

  // The camera settles on the checkpoint at its depth.
  for (int frame = 0; frame < 3000; ++frame)
    maze.Finger(maze.ladybug().WorldPosition().xy());
  // The camera covers a share of the remaining way each frame, so it comes ever closer without a
  // last jump. Hence the 50 seconds of frames before this and the small tolerances.
  EXPECT_NEAR(maze.camera().x, 3, 1e-3f);
  EXPECT_NEAR(maze.camera().y, 2, 1e-3f);
  EXPECT_NEAR(maze.camera().z, MazePlayer::kCameraDepth, 1e-2f);
}

TEST(Maze, ADraggedBlockFollowsTheFingerUntilItMeetsAWall) {
  MazeWorld maze;
  GameObject& block = maze.Object("Block");
  // A press beside the block takes nothing.
  maze.Finger({-6, -3});
  // The block reaches from -4.3 to -3.7, so the finger is still outside it after this move.
  maze.Finger({-5, -3});
  EXPECT_FALSE(block.GetComponent<MazeDraggable>()->dragging);
  EXPECT_NEAR(block.WorldPosition().x, -4, 1e-4f);
  maze.Finger({-5, -3}, 1.0 / 60, false);

  // Pressed on the block's centre; the slide below then takes it toward the wall in steps of 0.1.
  maze.Finger({-4, -3});
  for (float x = -4; x <= 0; x += 0.1f)
    maze.Finger({x, -3});
  // Checked with the finger still down at the far side of the wall: the block was dropped by the
  // wall, not by a release.
  EXPECT_FALSE(block.GetComponent<MazeDraggable>()->dragging);
  const Vec3 dropped = block.WorldPosition();
  // The wall's near face is at -1.2 and the block is 0.3 from centre to edge, so they meet with
  // its centre near -1.5. The range leaves room for the size of a step.
  EXPECT_LT(dropped.x, -1.0f);
  EXPECT_GT(dropped.x, -2.0f);
  // The drop also sets the block's depth, which is 1 from then on.
  EXPECT_EQ(dropped.z, 1);
  maze.Finger({0, -3}, 1.0 / 60, false);
}

TEST(Maze, ADraggedBlockLetGoAwayFromTheWallsStaysWhereItWasLetGo) {
  MazeWorld maze;
  GameObject& block = maze.Object("Block");
  maze.Finger({-4, -3});
  // Straight up at x -4, far from the wall. Steps of 0.25 are exact in binary, so the last one
  // lands on 0.
  for (float y = -3; y <= 0; y += 0.25f)
    maze.Finger({-4, y});
  maze.Finger({-4, 0}, 1.0 / 60, false);
  EXPECT_FALSE(block.GetComponent<MazeDraggable>()->dragging);
  EXPECT_NEAR(block.WorldPosition().y, 0, 1e-4f);
  // The finger goes on, up and then down again beside it: the block waits where it is.
  maze.Finger({-6, 2}, 1.0 / 60, false);
  // A new press two units to the left of the block, then a move. A drag that outlived the release
  // would pull the block along with it.
  maze.Finger({-6, 2});
  maze.Finger({-6, 1});
  maze.Finger({-6, 1}, 1.0 / 60, false);
  EXPECT_NEAR(block.WorldPosition().x, -4, 1e-4f);
  EXPECT_NEAR(block.WorldPosition().y, 0, 1e-4f);
}

}  // namespace
}  // namespace tales::testing
