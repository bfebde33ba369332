// The fir tree's busiest frame: a toy held by the pointer and swung in and out of the tree's
// trigger area, so physics steps find contacts that begin and end and the tree keeps count,
// with the rest of the book's scene (tale menu, flowchart, language) running around it.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/all_types.h"
#include "engine/engine.h"
#include "games/tree_sharing/pine.h"
#include "support/world.h"
#include "ui/camera.h"

namespace tales {
namespace {

constexpr double kFrame = 1.0 / 60;

void BM_TreeToyDraggedAcrossTheTree(benchmark::State& state) {
  app::RegisterAllTypes();
  testing::World world;
  world.engine.RegisterScene(
      {"Tree", "Books/Games-Tree",
       std::filesystem::path(TALES_SOURCE_DIR) / "content/books/Games-Tree/Tree.json"});
  world.engine.LoadSceneNow("Tree");
  world.Step(2, kFrame);
  world.engine.Find("Intro")->SetActive(false);
  const Camera& camera = *Camera::main(world.engine);
  auto screen = [&](float x, float y) { return camera.WorldToScreenPoint({x, y, 0}); };
  // Taken from the box, then swung between the snow and the tree's crown.
  world.engine.input().Report(true, screen(4.6f, -3.0f));
  world.engine.Step(kFrame);
  const Pine& pine = *world.engine.Find("TreePage/Pine")->GetComponent<Pine>();
  long frame = 0, onTree = 0;
  for (auto _ : state) {
    const float t = static_cast<float>(frame++ % 60) / 60;
    const float x = 3.0f - 6.0f * (t < 0.5f ? 2 * t : 2 - 2 * t);
    world.engine.input().Report(true, screen(x, -0.5f));
    world.engine.Step(kFrame);
    onTree += pine.entered().empty() ? 0 : 1;
  }
  // The share of frames the toy hung on the tree: about half when the drag works.
  state.counters["on_tree"] = static_cast<double>(onTree) / static_cast<double>(frame);
}
BENCHMARK(BM_TreeToyDraggedAcrossTheTree)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
