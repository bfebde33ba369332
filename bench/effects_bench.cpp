// Particle simulation per live particle per frame at 1,000, 10,000 and 100,000 particles, beside a
// plain loop over arrays of the same fields; and one off-screen frame at 1280x720 with particle
// systems, a point light and bloom, each alone and together, against the same scene without them.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/engine_types.h"
#include "effects/light_2d.h"
#include "effects/particle_system.h"
#include "effects/volume.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "render/renderer.h"
#include "services/settings.h"
#include "ui/camera.h"
#include "ui/sprite_renderer.h"

namespace tales {
namespace {

constexpr float kFrame = 1.0f / 60;

std::unique_ptr<Engine> NewEngine() {
  RegisterEngineTypes();
  Services services;
  services.Add(std::make_shared<Settings>());
  return std::make_unique<Engine>(std::move(services));
}

// A system holding `count` particles that live through the whole run.
ParticleSystem& Filled(Engine& engine, int count) {
  auto& system = engine.CreateObject("Sparks").AddComponent<ParticleSystem>();
  system.seed = 5;
  system.rateOverTime = 0;
  system.maxParticles = count;
  system.startLifetime = {1e6f, 1e6f};
  system.startSpeed = {0.5f, 2};
  system.gravity = {0, -0.1f};
  system.bursts = {{0, count}};
  system.Play();
  system.Simulate(kFrame);
  return system;
}

void BM_ParticlesStep(benchmark::State& state) {
  auto engine = NewEngine();
  auto count = static_cast<int>(state.range(0));
  ParticleSystem& system = Filled(*engine, count);
  for (auto _ : state) {
    system.Simulate(kFrame);
    benchmark::DoNotOptimize(system.particles().Position(0));
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ParticlesStep)->Arg(1000)->Arg(10000)->Arg(100000);

// A step and the batch of quads it draws.
void BM_ParticlesStepAndDraw(benchmark::State& state) {
  auto engine = NewEngine();
  auto count = static_cast<int>(state.range(0));
  ParticleSystem& system = Filled(*engine, count);
  DrawList list;
  for (auto _ : state) {
    system.Simulate(kFrame);
    list.Clear();
    system.Draw(list);
    benchmark::DoNotOptimize(list.size());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ParticlesStepAndDraw)->Arg(1000)->Arg(10000)->Arg(100000);

// The least a step can cost: the same fields and moves, with no system around them.
void BM_PlainArraysStep(benchmark::State& state) {
  auto count = static_cast<std::size_t>(state.range(0));
  std::vector<float> x(count), y(count), vx(count, 1), vy(count, 1), age(count), life(count, 1e6f);
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) {
      age[i] += kFrame;
      if (age[i] >= life[i]) age[i] = 0;
    }
    for (std::size_t i = 0; i < count; ++i)
      vy[i] -= 0.1f * kFrame;
    for (std::size_t i = 0; i < count; ++i) {
      x[i] += vx[i] * kFrame;
      y[i] += vy[i] * kFrame;
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_PlainArraysStep)->Arg(1000)->Arg(10000)->Arg(100000);

enum EffectsOn { kParticles = 1, kLights = 2, kBloom = 4 };

// A grid of 200 sprites, and of the effects asked for: three particle systems of 500, a dim
// global light with a point light, and bloom.
void BuildScene(Engine& engine, int effects) {
  auto& camera = engine.CreateObject("Camera").AddComponent<Camera>();
  camera.gameObject().tag = "MainCamera";
  auto tile = std::make_shared<Sprite>();
  tile->name = "tile";
  tile->shape = SpriteShape::RoundedRectangle;
  tile->color = {0.3f, 0.5f, 0.8f, 1};
  tile->size = {0.7f, 0.7f};
  for (int i = 0; i < 200; ++i) {
    GameObject& object = engine.CreateObject("Tile");
    object.transform.localPosition = {static_cast<float>(i % 20) * 0.85f - 8.1f,
                                      static_cast<float>(i / 20) * 0.9f - 4.1f, 0};
    object.AddComponent<SpriteRenderer>().sprite = tile;
  }
  for (int i = 0; i < ((effects & kParticles) != 0 ? 3 : 0); ++i) {
    GameObject& object = engine.CreateObject("Sparks");
    object.transform.localPosition = {static_cast<float>(i) * 5 - 5, -2, 0};
    auto& system = object.AddComponent<ParticleSystem>();
    system.seed = 9 + i;
    system.maxParticles = 500;
    system.rateOverTime = 250;
    system.startLifetime = {1.5f, 2.5f};
    system.startSpeed = {1, 3};
    system.startSize = {0.1f, 0.3f};
    system.startColor = {{1, 0.9f, 0.3f, 1}, {1, 0.4f, 0.1f, 1}};
    system.gravity = {0, -1};
  }
  if ((effects & kLights) != 0) {
    auto& night = engine.CreateObject("Night").AddComponent<Light2D>();
    night.intensity = 0.5f;
    GameObject& lamp = engine.CreateObject("Lamp");
    auto& point = lamp.AddComponent<Light2D>();
    point.lightType = LightKind::Point;
    point.radius = 3;
    point.intensity = 1.2f;
  }
  if ((effects & kBloom) == 0) return;
  auto& volume = engine.CreateObject("Post").AddComponent<Volume>();
  volume.SetBloomIntensity(1.5f);
  volume.bloom.thresholdOverride = true;
  volume.bloom.threshold = 0.6f;
}

void BM_EffectsFrame(benchmark::State& state) {
  auto engine = NewEngine();
  BuildScene(*engine, static_cast<int>(state.range(0)));
  for (int i = 0; i < 120; ++i)
    engine->Step(1.0 / 60);  // the systems fill up
  OffscreenRenderer picture(1280, 720);
  picture.Draw(*engine);
  for (auto _ : state) {
    engine->Step(1.0 / 60);
    picture.Draw(*engine);
  }
}
// 0: none; 1 particles, 2 lights, 4 bloom, 7 all of them.
BENCHMARK(BM_EffectsFrame)
    ->ArgName("effects")
    ->Arg(0)
    ->Arg(kParticles)
    ->Arg(kLights)
    ->Arg(kBloom)
    ->Arg(kParticles | kLights | kBloom)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
