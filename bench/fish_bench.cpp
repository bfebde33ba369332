// The fish game's frame: the swarm of ten swimming, turning at the view's edges and touching each
// other and the aim, with the physics steps that find their contacts.

#include <benchmark/benchmark.h>

#include "app/all_types.h"
#include "engine/random.h"
#include "games/fish/fish_scene.h"
#include "support/world.h"

namespace tales {
namespace {

constexpr double kFrame = 1.0 / 60;

void BM_FishSwarmFrame(benchmark::State& state) {
  app::RegisterAllTypes();
  testing::World world;
  world.engine.Service<Random>().InitState(3);
  world.LoadScene("Fish", testing::FishScene(999));
  world.Step(60, kFrame);
  for (auto _ : state)
    world.engine.Step(kFrame);
}
BENCHMARK(BM_FishSwarmFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
