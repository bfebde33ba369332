// The starry night's busiest moment drawn off-screen at 1280x720: all six stars bursting, the
// fireflies, the night's global light, the magic hat's point light and bloom. The time per frame
// (a game step and the drawing), how much of it is ours rather than inside SDL's drawing calls,
// and the same page with its particles, lights and bloom switched off.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/all_types.h"
#include "engine/engine.h"
#include "render/renderer.h"
#include "support/world.h"

namespace tales {
namespace {

void BM_StarryNightFrame(benchmark::State& state) {
  const bool effects = state.range(0) != 0;
  app::RegisterAllTypes();
  testing::World world;
  world.engine.RegisterScene(
      {"StarryNight", "Books/Tales-Stars",
       std::filesystem::path(TALES_SOURCE_DIR) / "content/books/Tales-Stars/StarryNight.json"});
  world.engine.LoadSceneNow("StarryNight");
  world.Step(2);
  for (int star = 1; star <= 6; ++star)
    world.engine.Find("Story/Star" + std::to_string(star))->SendMessage("PlayParticles");
  if (!effects)
    for (const char* type : {"ParticleSystem", "Light2D", "Volume"})
      world.engine.VisitActive([type](GameObject& object) {
        if (Component* component = object.GetComponent(type)) component->SetEnabled(false);
        return true;
      });
  world.Step(6);  // the bursts spread out
  OffscreenRenderer picture(1280, 720);
  picture.renderer().SetTiming(true);
  picture.Draw(world.engine);  // rasterises the drawings once
  double total = 0, inside = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    world.engine.Step(1.0 / 600);  // slow time keeps the bursts alive over the iterations
    picture.Draw(world.engine);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    inside += picture.renderer().stats().drawSeconds;
    ++frames;
  }
  state.counters["sdl_ms"] = 1e3 * inside / static_cast<double>(frames);
  state.counters["ours_ms"] = 1e3 * (total - inside) / static_cast<double>(frames);
  state.counters["ours_share"] = (total - inside) / total;
}
// 1: as the tale shows it; 0: its particles, lights and bloom switched off.
BENCHMARK(BM_StarryNightFrame)->ArgName("effects")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
