// The CPU a frame of the window costs when OpenGL draws it, in a hidden window of SDL's off-screen
// video driver: on a machine without a GPU driver that is Mesa's CPU driver, whose threads count
// too (process CPU time, the rendering waited for). The starry night at rest, the fish game
// playing and the lamp's glow swelling, also with the bloom, and then the lights too, switched
// off, to tell their shares.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/all_types.h"
#include "engine/engine.h"
#include "render/renderer.h"
#include "support/gl_target.h"
#include "support/world.h"

namespace tales {
namespace {

enum Switched { kNothingOff = 0, kBloomOff = 1, kBloomAndLightsOff = 2 };

void DrawFrames(benchmark::State& state, const std::string& scene, const std::string& book,
                const std::string& file, const char* start) {
  app::RegisterAllTypes();
  testing::World world;
  world.engine.RegisterScene(
      {scene, "Books/" + book,
       std::filesystem::path(TALES_SOURCE_DIR) / "content/books" / book / file});
  world.engine.LoadSceneNow(scene);
  world.Step(2);
  if (start != nullptr) world.engine.Find("Story")->SendMessage("ExecuteBlock", start);
  world.Step(120);
  const auto off = state.range(0);
  world.engine.VisitActive([off](GameObject& object) {
    for (const char* type : {"Volume", "Light2D"}) {
      Component* component = object.GetComponent(type);
      if (component == nullptr) continue;
      if (off >= kBloomOff && std::string(type) == "Volume") component->SetEnabled(false);
      if (off >= kBloomAndLightsOff) component->SetEnabled(false);
    }
    return true;
  });
  testing::GlTarget gl(1280, 720);
  if (gl.target() == nullptr) {
    state.SkipWithError("no OpenGL renderer");
    return;
  }
  Renderer renderer(gl.target());
  std::uint32_t pixel = 0;
  auto frame = [&] {
    world.engine.Step(1.0 / 60);
    renderer.Draw(world.engine);
    // Reading a pixel waits until the frame is drawn.
    SDL_Rect corner{0, 0, 1, 1};
    SDL_RenderReadPixels(gl.target(), &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_RenderPresent(gl.target());
  };
  frame();  // rasterises the drawings once
  for (auto _ : state)
    frame();
}

void BM_StarryNightWindowFrame(benchmark::State& state) {
  DrawFrames(state, "StarryNight", "Tales-Stars", "StarryNight.json", nullptr);
}
void BM_FishGameWindowFrame(benchmark::State& state) {
  DrawFrames(state, "Fish", "Games-Fish", "Fish.json", "Play");
}
// The glow swelling, which takes about twenty seconds.
void BM_LampWindowFrame(benchmark::State& state) {
  DrawFrames(state, "Lamp", "Games-Lamp", "Lamp.json", "LampOn");
}
// 0: as shown; 1: its bloom off; 2: its bloom and lights off.
BENCHMARK(BM_StarryNightWindowFrame)
    ->ArgName("off")
    ->DenseRange(kNothingOff, kBloomAndLightsOff)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FishGameWindowFrame)
    ->ArgName("off")
    ->Arg(kNothingOff)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LampWindowFrame)
    ->ArgName("off")
    ->DenseRange(kNothingOff, kBloomOff)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
