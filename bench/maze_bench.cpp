// The maze book's busiest frame: the finger sliding along the first maze's track, the ladybug
// following it in small steps through its flowers and checkpoints, the camera gliding toward the
// last checkpoint, and the physics steps that find those contacts. Beside it, the track's
// drawing as the renderer asks for it each frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "app/all_types.h"
#include "engine/draw_list.h"
#include "games/maze/ui_maze.h"
#include "paths/bezier_path.h"
#include "support/object_path.h"
#include "support/world.h"
#include "ui/camera.h"

namespace tales {
namespace {

constexpr double kFrame = 1.0 / 60;

// The book's scene, open with its dialog closed.
void OpenMaze(testing::World& world) {
  app::RegisterAllTypes();
  const std::filesystem::path file =
      std::filesystem::path(TALES_SOURCE_DIR) / "content/books/Games-Maze/Maze.json";
  world.engine.RegisterScene({"Maze", "Maze", file});
  world.engine.LoadSceneNow("Maze");
  world.Step(2, kFrame);
  testing::ObjectAt(world.engine, "MazeUI").GetComponent<UIMaze>()->CloseDialog();
}

void BM_MazeFingerAndCameraFrame(benchmark::State& state) {
  testing::World world;
  OpenMaze(world);
  Engine& engine = world.engine;
  const BezierPath& track = *testing::ObjectAt(engine, "Maze1/Track").GetComponent<BezierPath>();
  // Back and forth short of the goal, so the maze never ends.
  const float stretch = track.length() - 2;
  float along = 0;
  for (auto _ : state) {
    along = std::fmod(along + 0.1f, 2 * stretch);
    const float at = along < stretch ? along : 2 * stretch - along;
    const Vec3 point = track.PointAtDistance(at, EndOfPathInstruction::Stop);
    engine.input().Report(true, Camera::main(engine)->WorldToScreenPoint(point));
    engine.Step(kFrame);
  }
  // Where the walk left the ladybug and the camera, to show both went along.
  state.counters["ladybug_x"] = testing::ObjectAt(engine, "Maze1/Ladybug").WorldPosition().x;
  state.counters["camera_x"] = Camera::main(engine)->gameObject().WorldPosition().x;
}
BENCHMARK(BM_MazeFingerAndCameraFrame)->Unit(benchmark::kMicrosecond);

void BM_MazeTrackDrawing(benchmark::State& state) {
  testing::World world;
  OpenMaze(world);
  const BezierPath& track =
      *testing::ObjectAt(world.engine, "Maze1/Track").GetComponent<BezierPath>();
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    track.Draw(list);
    benchmark::DoNotOptimize(list.size());
  }
}
BENCHMARK(BM_MazeTrackDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
