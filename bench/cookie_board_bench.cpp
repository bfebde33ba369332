// The cookie book's frames: one while a cookie is dragged to and fro across a plate (its trigger
// contacts beginning and ending), and the frame a matching cookie is let go on its plate, which
// scores, plays the sparks, hides the cookie through the flowchart and checks the board (dealing
// it again once the cookies are used up).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/all_types.h"
#include "support/world.h"
#include "ui/camera.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {
namespace {

constexpr double kFrame = 1.0 / 60;

struct Board {
  Board() {
    app::RegisterAllTypes();
    world.engine.RegisterScene(
        {"Cookies", "Scenes/Cookies",
         std::filesystem::path(TALES_SOURCE_DIR) / "content/books/Games-Cookies/Cookies.json"});
    world.engine.LoadSceneNow("Cookies");
    world.Step(2);
  }
  void Pointer(bool down, Vec2 at) {
    world.engine.input().Report(down,
                                Camera::main(world.engine)->WorldToScreenPoint({at.x, at.y, 0}));
  }
  // The number the object's picture shows, or -1 when it shows none of that kind.
  static int Number(const GameObject& object, const std::string& kind) {
    auto* renderer = object.GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->sprite || !renderer->sprite->name.starts_with(kind)) return -1;
    return std::stoi(renderer->sprite->name.substr(kind.size()));
  }
  // An active cookie and the plate of its number.
  std::pair<Vec2, Vec2> Match() {
    std::vector<GameObject*> cookies, plates;
    world.engine.VisitActive([&](GameObject& o) {
      if (Number(o, "cookie") >= 0) cookies.push_back(&o);
      if (Number(o, "target") >= 0) plates.push_back(&o);
      return true;
    });
    for (GameObject* cookie : cookies)
      for (GameObject* plate : plates)
        if (Number(*cookie, "cookie") == Number(*plate, "target"))
          return {cookie->WorldPosition().xy(), plate->WorldPosition().xy()};
    throw std::logic_error("no cookie fits a plate");
  }
  testing::World world;
};

void BM_DragAcrossAPlate(benchmark::State& state) {
  Board board;
  auto [cookie, plate] = board.Match();
  board.Pointer(true, cookie);
  board.world.engine.Step(kFrame);
  bool over = false;
  for (auto _ : state) {
    over = !over;
    board.Pointer(true, over ? plate : cookie);
    board.world.engine.Step(kFrame);
  }
}
BENCHMARK(BM_DragAcrossAPlate)->Unit(benchmark::kMicrosecond);

void BM_LetGoOnThePlate(benchmark::State& state) {
  Board board;
  int points = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The win page would take the presses; the board plays on under it.
    if (GameObject* win = board.world.engine.Find("WinPage")) win->SetActive(false);
    auto [cookie, plate] = board.Match();
    board.Pointer(true, cookie);
    board.world.engine.Step(kFrame);
    board.Pointer(true, plate);
    for (int i = 0; i < 3; ++i)
      board.world.engine.Step(kFrame);
    board.Pointer(false, plate);
    state.ResumeTiming();
    board.world.engine.Step(kFrame);
    state.PauseTiming();
    points = std::stoi(board.world.engine.Find("Score")->GetComponent<Text>()->text);
    state.ResumeTiming();
  }
  state.counters["points"] = points;
}
BENCHMARK(BM_LetGoOnThePlate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
