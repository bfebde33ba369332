// The decorating game's busiest frame: a variant chosen on the book's own board, which redraws
// the cookie's eighteen layers and the four shape buttons, and the frame that follows.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/all_types.h"
#include "games/cookie_decorating/start_cookie_game_manager.h"
#include "support/world.h"

namespace tales {
namespace {

constexpr double kFrame = 1.0 / 60;

void BM_DecorateChoiceFrame(benchmark::State& state) {
  app::RegisterAllTypes();
  testing::World world;
  const std::filesystem::path scene =
      std::filesystem::path(TALES_SOURCE_DIR) / "content/books/Games-Decorate/Decorate.json";
  world.engine.RegisterScene({"Decorate", "Books/Games-Decorate/Decorate", scene});
  world.engine.LoadSceneNow("Decorate");
  world.Step(2, kFrame);
  auto* game = world.engine.Find("Decorating")->GetComponent<StartCookieGameManager>();
  game->OpenGame();
  world.Step(2, kFrame);
  int choice = 0;
  for (auto _ : state) {
    game->SetGlaze(choice % 6 + 1);
    world.engine.Step(kFrame);
    ++choice;
  }
}
BENCHMARK(BM_DecorateChoiceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
