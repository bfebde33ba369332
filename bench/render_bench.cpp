// One frame of 2,000 sprites and 200 text labels drawn off-screen at 1280x720: the time per
// frame, and how much of it is ours rather than inside SDL's own drawing calls.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/engine_types.h"
#include "engine/engine.h"
#include "render/renderer.h"
#include "services/settings.h"
#include "ui/camera.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {
namespace {

constexpr int kSprites = 2000;
constexpr int kTexts = 200;

// A fixed pattern of places, sizes, shapes and layers, the same on every run.
void BuildScene(Engine& engine, bool turned) {
  auto& camera = engine.CreateObject("Camera").AddComponent<Camera>();
  camera.gameObject().tag = "MainCamera";
  const SpriteShape shapes[] = {SpriteShape::Rectangle, SpriteShape::RoundedRectangle,
                                SpriteShape::Circle};
  const char* layers[] = {"Default", "Background", "Foreground", "Popup"};
  std::vector<SpriteRef> sprites;
  for (int i = 0; i < 12; ++i) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "s" + std::to_string(i);
    sprite->shape = shapes[i % 3];
    sprite->color = {0.2f + 0.06f * static_cast<float>(i), 0.5f,
                     0.9f - 0.05f * static_cast<float>(i), 1};
    sprite->size = {0.3f + 0.07f * static_cast<float>(i), 0.3f + 0.05f * static_cast<float>(i % 5)};
    sprites.push_back(sprite);
  }
  for (int i = 0; i < kSprites; ++i) {
    GameObject& object = engine.CreateObject("Sprite");
    object.transform.localPosition = {static_cast<float>((i * 37) % 170) / 10 - 8.5f,
                                      static_cast<float>((i * 53) % 96) / 10 - 4.8f, 0};
    if (turned) object.transform.localRotation = static_cast<float>((i * 29) % 360);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = sprites[static_cast<std::size_t>(i) % sprites.size()];
    renderer.sortingLayerName = layers[i % 4];
    renderer.sortingOrder = i % 7;
    if (i % 5 == 0) renderer.color.a = 0.6f;
  }
  for (int i = 0; i < kTexts; ++i) {
    GameObject& object = engine.CreateObject("Label");
    object.transform.localPosition = {static_cast<float>((i * 41) % 160) / 10 - 8,
                                      static_cast<float>((i * 23) % 90) / 10 - 4.5f, 0};
    auto& text = object.AddComponent<Text>();
    text.text = (i % 2 ? "Сказка " : "Tale ") + std::to_string(i);
    text.fontSize = 18 + (i % 4) * 6;
    text.size = {2, 0.6f};
  }
}

void DrawFrames(benchmark::State& state, bool turned, bool newTexts) {
  RegisterEngineTypes();
  Services services;
  services.Add(std::make_shared<Settings>());
  Engine engine(std::move(services));
  BuildScene(engine, turned);
  engine.Step(1.0 / 60);
  OffscreenRenderer picture(1280, 720);
  picture.renderer().SetTiming(true);
  picture.Draw(engine);  // fills the caches
  std::vector<Text*> texts;
  engine.VisitActive([&](GameObject& object) {
    if (auto* text = object.GetComponent<Text>()) texts.push_back(text);
    return true;
  });
  double total = 0, inside = 0;
  std::int64_t calls = 0, frame = 0;
  for (auto _ : state) {
    if (newTexts)
      for (Text* text : texts)
        text->text = "Frame " + std::to_string(frame);
    auto start = std::chrono::steady_clock::now();
    picture.Draw(engine);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    inside += picture.renderer().stats().drawSeconds;
    calls += picture.renderer().stats().drawCalls;
    ++frame;
  }
  state.counters["sdl_ms"] = 1e3 * inside / static_cast<double>(frame);
  state.counters["ours_ms"] = 1e3 * (total - inside) / static_cast<double>(frame);
  state.counters["ours_share"] = (total - inside) / total;
  state.counters["sdl_calls"] = static_cast<double>(calls) / static_cast<double>(frame);
}

void BM_DrawFrame(benchmark::State& state) {
  DrawFrames(state, false, false);
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

// Every sprite turned: SDL's slower path for rotated copies.
void BM_DrawFrameTurned(benchmark::State& state) {
  DrawFrames(state, true, false);
}
BENCHMARK(BM_DrawFrameTurned)->Unit(benchmark::kMillisecond);

// Every label's text changes each frame, so each is rasterised again: the worst case.
void BM_DrawFrameNewTexts(benchmark::State& state) {
  DrawFrames(state, false, true);
}
BENCHMARK(BM_DrawFrameNewTexts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
