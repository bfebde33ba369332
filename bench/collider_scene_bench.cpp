// Frames of a scene whose colliders stand still on objects, each touching its neighbours or
// heavily overlapping them: the cost a scene at rest pays every physics step, and the memory
// it holds and whether that memory grows while nothing moves.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <malloc.h>

#include <cmath>
#include <cstddef>

#include "engine/game_time.h"
#include "physics2d/colliders.h"
#include "support/world.h"

namespace tales {
namespace {

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;  // the large blocks that malloc maps apart too
}

// A square grid one unit apart; boxes of `side` units touch their neighbours at a little over
// one and overlap a dozen others each at three.
void StillScene(benchmark::State& state, float side) {
  const auto count = static_cast<int>(state.range(0));
  const std::size_t before = HeapInUse();
  testing::World world;
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (int i = 0; i < count; ++i) {
    GameObject& object = world.engine.CreateObject("Still");
    object.transform.localPosition = {static_cast<float>(i % columns),
                                      static_cast<float>(i / columns), 0};
    object.AddComponent<BoxCollider2D>().size = {side, side};
  }
  // Frames one physics step long, so that every frame steps the colliders once.
  const double frame = GameTime::fixedDeltaTime;
  world.Step(2, frame);  // the first step finds every pair
  const std::size_t settled = HeapInUse();
  for (auto _ : state)
    world.Step(1, frame);
  const std::size_t after = HeapInUse();
  state.counters["heap_MB"] = static_cast<double>(settled - before) / 1e6;
  state.counters["bytes_per_collider"] =
      static_cast<double>(settled - before) / static_cast<double>(count);
  state.counters["growth_bytes"] = static_cast<double>(after) - static_cast<double>(settled);
}

void BM_StillCollidersTouching(benchmark::State& state) {
  StillScene(state, 1.1f);
}
BENCHMARK(BM_StillCollidersTouching)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_StillCollidersCrowded(benchmark::State& state) {
  StillScene(state, 3.0f);
}
BENCHMARK(BM_StillCollidersCrowded)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The peer: a Box2D world of the same boxes on static bodies, stepped once a frame, as a scene of
// still colliders would be in an engine built on Box2D's world.
void Box2DStillWorld(benchmark::State& state, float side) {
  const auto count = static_cast<int>(state.range(0));
  const std::size_t before = HeapInUse();
  {
    b2World world({0, 0});
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    b2PolygonShape box;
    box.SetAsBox(side / 2, side / 2);
    for (int i = 0; i < count; ++i) {
      b2BodyDef def;
      def.position = {static_cast<float>(i % columns), static_cast<float>(i / columns)};
      world.CreateBody(&def)->CreateFixture(&box, 0);
    }
    const auto frame = static_cast<float>(GameTime::fixedDeltaTime);
    world.Step(frame, 8, 3);
    const std::size_t settled = HeapInUse();
    for (auto _ : state)
      world.Step(frame, 8, 3);
    state.counters["heap_MB"] = static_cast<double>(settled - before) / 1e6;
    state.counters["bytes_per_collider"] =
        static_cast<double>(settled - before) / static_cast<double>(count);
  }
}

void BM_Box2DStillBoxesTouching(benchmark::State& state) {
  Box2DStillWorld(state, 1.1f);
}
BENCHMARK(BM_Box2DStillBoxesTouching)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
