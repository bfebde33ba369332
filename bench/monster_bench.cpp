// The busiest frame of the monster counting game's logic: the demo book with every egg open, a
// plate held and moved across the row of monsters, so each frame moves it, steps the overlaps
// and hears contacts begin and end, while the rest of the scene runs its frame.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/all_types.h"
#include "engine/engine.h"
#include "support/screen_tap.h"
#include "support/world.h"
#include "ui/camera.h"

namespace tales {
namespace {

constexpr double kFrame = 1.0 / 60;

void BM_MonsterFrameDraggingAPlate(benchmark::State& state) {
  app::RegisterAllTypes();
  testing::World world;
  const auto scene =
      std::filesystem::path(TALES_SOURCE_DIR) / "content/books/Games-Monster/Monster.json";
  world.engine.RegisterScene({"Monster", "Scenes/Monster", scene});
  world.engine.LoadSceneNow("Monster");
  world.Step();
  Engine& engine = world.engine;
  for (int n = 1; n <= 9; ++n) {
    GameObject& monster = *engine.Find("Game/Monsters/Monster" + std::to_string(n));
    for (int tap = 0; tap < n; ++tap)
      testing::TapWorldPoint(engine, monster.WorldPosition().xy());
  }
  world.Step(150);
  const Camera& camera = *Camera::main(engine);
  auto screen = [&](float x, float y) { return camera.WorldToScreenPoint({x, y, 0}); };
  GameObject& plate = *engine.Find("Game/CookieBoard/Cookies/Plate3");
  engine.input().Report(true, screen(plate.WorldPosition().x, plate.WorldPosition().y));
  engine.Step(kFrame);
  int frame = 0;
  for (auto _ : state) {
    // Back and forth along the lower row of eggs, over one monster after another.
    const float x = -7.0f + 14.0f * static_cast<float>(frame % 120) / 120;
    engine.input().Report(true, screen(x, -1.4f));
    engine.Step(kFrame);
    ++frame;
  }
}
BENCHMARK(BM_MonsterFrameDraggingAPlate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
