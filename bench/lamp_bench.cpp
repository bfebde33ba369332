// The night lamp's busiest frame: the book's own page counting down, each frame's game step with
// the tick that sets the glow, the tune's volume and the room's light, and the same page drawn
// off-screen at 1280x720 with its bloom and global light.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/all_types.h"
#include "engine/engine.h"
#include "games/lamp/lamp_manager.h"
#include "render/renderer.h"
#include "support/world.h"

namespace tales {
namespace {

// The lamp on, swelled to the full and counting, with the room's light already fading.
void OpenCountingLamp(testing::World& world) {
  app::RegisterAllTypes();
  world.engine.RegisterScene(
      {"Lamp", "Books/Games-Lamp",
       std::filesystem::path(TALES_SOURCE_DIR) / "content/books/Games-Lamp/Lamp.json"});
  world.engine.LoadSceneNow("Lamp");
  world.Step(2);
  world.engine.Find("Story")->SendMessage("ExecuteBlock", "LampOn");
  world.Step(30, 1.0);
  world.engine.Find("Lamp")->GetComponent<LampManager>()->leftTime = 40;
}

void BM_LampFrame(benchmark::State& state) {
  testing::World world;
  OpenCountingLamp(world);
  LampManager& lamp = *world.engine.Find("Lamp")->GetComponent<LampManager>();
  for (auto _ : state) {
    lamp.leftTime = 40;      // never runs out over the iterations
    world.engine.Step(1.0);  // a whole second a frame: every frame ticks
  }
}
BENCHMARK(BM_LampFrame)->Unit(benchmark::kMicrosecond);

void BM_LampFrameDrawn(benchmark::State& state) {
  testing::World world;
  OpenCountingLamp(world);
  LampManager& lamp = *world.engine.Find("Lamp")->GetComponent<LampManager>();
  OffscreenRenderer picture(1280, 720);
  picture.Draw(world.engine);  // rasterises the drawings once
  for (auto _ : state) {
    lamp.leftTime = 40;
    world.engine.Step(1.0);
    picture.Draw(world.engine);
  }
}
BENCHMARK(BM_LampFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
