// The food rain's busiest frame: forty items falling at once, every physics step moving each of
// them, the catcher following a held finger under the lowest one with its ray cast under the
// finger, catches and losses with their labels, and new items dropped in place of those gone.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/all_types.h"
#include "engine/random.h"
#include "games/food/food_manager.h"
#include "games/food/food_scene.h"
#include "games/food/object_move.h"
#include "support/world.h"
#include "ui/camera.h"

namespace tales {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kInTheAir = 40;

struct Rain {
  std::vector<ObjectRef> items;
  const GameObject* apple = nullptr;
  const GameObject* boot = nullptr;
};

// Tops the rain up to kInTheAir items, new ones spread over the drop range and the fall.
void TopUp(Engine& engine, Rain& rain) {
  std::erase_if(rain.items, [](ObjectRef ref) { return ref.get() == nullptr; });
  Random& random = engine.Service<Random>();
  while (static_cast<int>(rain.items.size()) < kInTheAir) {
    GameObject& item = engine.Instantiate(random.Value() < 0.8f ? *rain.apple : *rain.boot);
    item.transform.localPosition = {random.Range(FoodManager::kDropMinX, FoodManager::kDropMaxX),
                                    random.Range(-2.5f, FoodManager::kDropHeight), 0};
    item.SetActive(true);
    rain.items.push_back(item.ref());
  }
}

// The finger on the grass under the lowest item still above the catcher's line.
void FingerUnderTheLowest(Engine& engine, const Rain& rain, const Camera& camera) {
  const GameObject* lowest = nullptr;
  for (ObjectRef ref : rain.items)
    if (const GameObject* item = ref.get();
        item && item->transform.localPosition.y > -3 &&
        (lowest == nullptr || item->transform.localPosition.y < lowest->transform.localPosition.y))
      lowest = item;
  const float x = lowest ? lowest->transform.localPosition.x : 28;
  engine.input().Report(true, camera.WorldToScreenPoint({x, -4.4f, 0}));
}

void BM_FoodRainFrame(benchmark::State& state) {
  app::RegisterAllTypes();
  testing::World world;
  world.engine.Service<Random>().InitState(3);
  world.LoadScene("Food", testing::FoodScene());
  world.Step(2, kFrame);
  Engine& engine = world.engine;
  Rain rain;
  for (GameObject* root : engine.RootObjects(engine.ActiveScene().id))
    if (root->name == "Templates") {
      rain.apple = root->Child("Apple");
      rain.boot = root->Child("Boot");
    }
  const Camera& camera = *Camera::main(engine);
  TopUp(engine, rain);
  world.Step(60, kFrame);
  double catches = 0;
  for (auto _ : state) {
    TopUp(engine, rain);
    FingerUnderTheLowest(engine, rain, camera);
    FoodManager::score(engine) = 0;  // so the fiftieth catch never comes: the rain goes on
    engine.Step(kFrame);
    catches += FoodManager::score(engine);
  }
  state.counters["catches"] = benchmark::Counter(catches, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FoodRainFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
