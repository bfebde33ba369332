// One frame of 2,000 sprites and 200 text labels drawn at 1280x720, in runs of one texture and,
// to compare, with one SDL call for each copy and fill: the time per frame, how much of it is ours
// rather than inside SDL's own drawing calls, and what the drawing keeps in memory for each sprite.
// Each is drawn off-screen twice: by SDL's software renderer, and by OpenGL in a hidden window of
// SDL's off-screen video driver (Mesa's CPU rasteriser where there is no graphics card).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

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
constexpr int kWidth = 1280, kHeight = 720;

// A fixed pattern of places, sizes, shapes and layers, the same on every run.
void BuildScene(Engine& engine, int spriteCount, bool turned) {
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
  for (int i = 0; i < spriteCount; ++i) {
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

// Where a frame is drawn: a picture in memory, or a hidden OpenGL window.
class Target {
 public:
  explicit Target(bool gl) {
    if (!gl) {
      picture_ = std::make_unique<OffscreenRenderer>(kWidth, kHeight);
      return;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    video_ = true;
    window_ = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (window_ != nullptr) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (sdl_ != nullptr) renderer_ = std::make_unique<Renderer>(sdl_);
  }
  ~Target() {
    renderer_.reset();
    if (sdl_ != nullptr) SDL_DestroyRenderer(sdl_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  Renderer* renderer() { return picture_ ? &picture_->renderer() : renderer_.get(); }

  // Draws a frame and waits until it is all in pixels, as a window's frame would be shown;
  // returns the seconds of that wait, which are SDL's and the driver's.
  double Draw(Engine& engine) {
    if (picture_) {
      picture_->Draw(engine);
      return 0;
    }
    renderer_->Draw(engine);
    auto start = std::chrono::steady_clock::now();
    std::uint32_t pixel = 0;
    SDL_Rect corner{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl_, &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    SDL_RenderPresent(sdl_);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  std::unique_ptr<OffscreenRenderer> picture_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

struct Scene {
  Scene(int spriteCount, bool turned) : engine(MakeServices()) {
    BuildScene(engine, spriteCount, turned);
    engine.Step(1.0 / 60);
  }
  static Services MakeServices() {
    RegisterEngineTypes();
    Services services;
    services.Add(std::make_shared<Settings>());
    return services;
  }
  Engine engine;
};

void DrawFrames(benchmark::State& state, bool turned, bool newTexts) {
  const bool gl = state.range(0) != 0, batched = state.range(1) != 0;
  Scene scene(kSprites, turned);
  Target target(gl);
  Renderer* renderer = target.renderer();
  if (renderer == nullptr) {
    state.SkipWithError(("no OpenGL renderer: " + std::string(SDL_GetError())).c_str());
    return;
  }
  renderer->SetBatching(batched);
  renderer->SetTiming(true);
  target.Draw(scene.engine);  // fills the caches
  std::vector<Text*> texts;
  scene.engine.VisitActive([&](GameObject& object) {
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
    double shown = target.Draw(scene.engine);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    inside += renderer->stats().drawSeconds + shown;
    calls += renderer->stats().drawCalls;
    ++frame;
  }
  state.counters["sdl_ms"] = 1e3 * inside / static_cast<double>(frame);
  state.counters["ours_ms"] = 1e3 * (total - inside) / static_cast<double>(frame);
  state.counters["ours_share"] = (total - inside) / total;
  state.counters["sdl_calls"] = static_cast<double>(calls) / static_cast<double>(frame);
}

void Targets(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"gl", "batched"})
      ->ArgsProduct({{0, 1}, {0, 1}})
      ->Unit(benchmark::kMillisecond);
}

void BM_DrawFrame(benchmark::State& state) {
  DrawFrames(state, false, false);
}
BENCHMARK(BM_DrawFrame)->Apply(Targets);

// Every sprite turned: SDL's slower path for rotated copies.
void BM_DrawFrameTurned(benchmark::State& state) {
  DrawFrames(state, true, false);
}
BENCHMARK(BM_DrawFrameTurned)->Apply(Targets);

// Every label's text changes each frame, so each is rasterised again: the worst case.
void BM_DrawFrameNewTexts(benchmark::State& state) {
  DrawFrames(state, false, true);
}
BENCHMARK(BM_DrawFrameNewTexts)->Apply(Targets);

std::size_t HeapInUse() {
  struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

// What drawing keeps on the heap, ours and SDL's and the driver's, after a few frames; the
// scene's own objects are not counted.
double KeptByDrawing(int sprites, bool gl, bool batched) {
  Scene scene(sprites, false);
  std::size_t before = HeapInUse();
  Target target(gl);
  Renderer* renderer = target.renderer();
  if (renderer == nullptr) return -1;
  renderer->SetBatching(batched);
  for (int frame = 0; frame < 3; ++frame)
    target.Draw(scene.engine);
  return static_cast<double>(HeapInUse()) - static_cast<double>(before);
}

// For each sprite drawn: what a frame of them keeps beyond a frame of the labels alone (the
// target, its fonts, atlas and texts).
void BM_MemoryPerSprite(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  const bool gl = state.range(1) != 0, batched = state.range(2) != 0;
  for (auto _ : state) {
    double base = KeptByDrawing(0, gl, batched);
    double kept = KeptByDrawing(sprites, gl, batched);
    if (base < 0 || kept < 0) {
      state.SkipWithError("no OpenGL renderer");
      return;
    }
    state.counters["kb_per_sprite"] = (kept - base) / 1024 / sprites;
    state.counters["kb_base"] = base / 1024;
  }
}
BENCHMARK(BM_MemoryPerSprite)
    ->ArgNames({"sprites", "gl", "batched"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tales

BENCHMARK_MAIN();
