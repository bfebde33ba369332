// One physics step of the 2D overlap adapter with many colliders.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "physics2d/physics2d.h"

namespace tales {
namespace {

struct Scene {
  ColliderWorld world;
  std::vector<ColliderId> ids;
  std::vector<Pose> homes;
};

// Boxes and circles, a tenth of them triggers, spread so that each meets a few others.
void Fill(Scene& scene, int count) {
  std::mt19937 random(11);
  float side = std::sqrt(static_cast<float>(count)) * 3.0f;
  std::uniform_real_distribution<float> coordinate(0, side);
  std::uniform_real_distribution<float> size(0.5f, 2.0f);
  std::uniform_real_distribution<float> turn(0, 360);
  for (int i = 0; i < count; ++i) {
    Pose pose{.position = {coordinate(random), coordinate(random)}, .rotation = turn(random)};
    ColliderShape shape = i % 2 ? ColliderShape{CircleShape{.radius = size(random) / 2}}
                                : ColliderShape{BoxShape{.size = {size(random), size(random)}}};
    scene.ids.push_back(scene.world.Create({.shape = shape,
                                            .pose = pose,
                                            .trigger = i % 10 == 0,
                                            .userValue = static_cast<std::uint64_t>(i)}));
    scene.homes.push_back(pose);
  }
  scene.world.Step();
}

// Colliders circle around their homes, as the engine sets every pose before each step; one in
// `moverShare` moves, the rest are set where they were.
void StepWithMovers(benchmark::State& state, std::size_t moverShare) {
  Scene scene;
  Fill(scene, static_cast<int>(state.range(0)));
  std::size_t events = 0;
  int frame = 0;
  for (auto _ : state) {
    float angle = 0.05f * static_cast<float>(++frame);
    for (std::size_t i = 0; i < scene.ids.size(); ++i) {
      Pose pose = scene.homes[i];
      if (i % moverShare == 0) {
        float phase = angle + static_cast<float>(i);
        pose.position.x += std::cos(phase);
        pose.position.y += std::sin(phase);
        pose.rotation += 10.0f * angle;
      }
      scene.world.SetPose(scene.ids[i], pose);
    }
    auto stepEvents = scene.world.Step();
    events += stepEvents.size();
    benchmark::DoNotOptimize(stepEvents.data());
  }
  state.counters["events/step"] =
      benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StepAllMoving(benchmark::State& state) {
  StepWithMovers(state, 1);
}
BENCHMARK(BM_StepAllMoving)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Something dragged across a still scene.
void BM_StepFewMoving(benchmark::State& state) {
  StepWithMovers(state, 100);
}
BENCHMARK(BM_StepFewMoving)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A scene at rest: the same poses set again cost no pair tests.
void BM_StepAtRest(benchmark::State& state) {
  Scene scene;
  Fill(scene, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (std::size_t i = 0; i < scene.ids.size(); ++i)
      scene.world.SetPose(scene.ids[i], scene.homes[i]);
    benchmark::DoNotOptimize(scene.world.Step());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepAtRest)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
