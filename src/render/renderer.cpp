#include "render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/drawable.h"
#include "engine/engine.h"
#include "render/draw_timer.h"
#include "render/fonts.h"
#include "render/painter.h"
#include "render/textures.h"
#include "services/settings.h"
#include "ui/camera.h"
#include "ui/screen_log.h"

namespace tales {
namespace {

// A command's place in the frame: its drawable's layer and order, then the order it was added in,
// which follows the tree.
struct SortKey {
  int layer;
  int order;
  std::uint32_t index;
};

}  // namespace

struct Renderer::State {
  explicit State(SDL_Renderer* sdl)
      : target(sdl), textures(sdl, fonts), painter(sdl, textures, timer) {}

  SDL_Renderer* target;
  render::Fonts fonts;
  render::TextureCache textures;
  render::DrawTimer timer;
  render::Painter painter;
  Letterbox layout;
  DrawList list;
  std::vector<SortKey> keys;
  std::vector<std::string> layers;

  void Draw(Engine& engine);
  void Collect(Engine& engine);
  int LayerOf(const std::string& name) const {
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
  }
  void DrawScreenLog(Engine& engine);
};

void Renderer::State::Draw(Engine& engine) {
  timer.BeginFrame();
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(target, &width, &height);
  layout = Letterbox::Fit(engine.screen.width, engine.screen.height, width, height);
  timer([&] {
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    SDL_RenderClear(target);
  });
  Camera* camera = Camera::main(engine);
  if (camera == nullptr) return;

  float areaWidth = layout.scale * static_cast<float>(layout.designWidth);
  float areaHeight = layout.scale * static_cast<float>(layout.designHeight);
  SDL_Rect designArea{
      static_cast<int>(std::lround(layout.left)), static_cast<int>(std::lround(layout.top)),
      static_cast<int>(std::lround(areaWidth)), static_cast<int>(std::lround(areaHeight))};
  render::View view;
  view.world = camera->ViewRect();
  view.left = layout.left;
  view.top = layout.top;
  view.pixelsPerUnitX = areaWidth / view.world.Size().x;
  view.pixelsPerUnitY = areaHeight / view.world.Size().y;
  painter.BeginFrame(layout, view, designArea);

  painter.Clip(&designArea);
  Color background = camera->backgroundColor;
  background.a = 1;
  painter.Fill({layout.left, layout.top, areaWidth, areaHeight}, background, 0);

  Collect(engine);
  for (const SortKey& key : keys)
    painter.Draw(list, list[key.index]);
  DrawScreenLog(engine);
  painter.Clip(nullptr);
  textures.EndFrame();
}

// The recent lines of the on-screen log, small, on a dark band in the top-left corner.
void Renderer::State::DrawScreenLog(Engine& engine) {
  // A tool for developers: children see the game alone unless the settings ask for it.
  if (!engine.Service<Settings>().ShowScreenLog()) return;
  auto lines = engine.Service<ScreenLog>().Recent(engine.time().realtimeSinceStartup);
  float y = layout.top + 6 * layout.scale;
  // Lines of their own size, as wide as the screen.
  const render::TextRequest request{.size = 16,
                                    .scale = layout.scale,
                                    .boxWidth = layout.scale * (layout.designWidth - 16),
                                    .boxHeight = layout.scale * layout.designHeight,
                                    .wrap = false};
  for (std::string_view line : lines) {
    render::SizedTexture texture =
        textures.Text(line, request, {255, 255, 255}, TextAlignment::Left);
    if (texture.texture == nullptr) continue;
    auto width = static_cast<float>(texture.width), height = static_cast<float>(texture.height);
    float x = layout.left + 8 * layout.scale;
    painter.Fill({x - 4 * layout.scale, y, width + 8 * layout.scale, height}, {0, 0, 0, 0.55f}, 0);
    painter.Copy(texture.texture, {1, 1, 1, 1}, {x, y, width, height}, 0, SDL_FLIP_NONE);
    y += height;
  }
}

// Asks every enabled drawable of the active objects for its commands and sorts them.
void Renderer::State::Collect(Engine& engine) {
  list.Clear();
  keys.clear();
  layers = engine.Service<Settings>().SortingLayers();
  engine.VisitActive([&](GameObject& object) {
    for (const auto& owned : object.components()) {
      const auto* drawable = dynamic_cast<const Drawable*>(owned.get());
      if (drawable == nullptr || !drawable->enabled()) continue;
      std::size_t first = list.size();
      drawable->Draw(list);
      if (list.size() == first) continue;
      int layer = LayerOf(drawable->sortingLayerName);
      for (std::size_t index = first; index < list.size(); ++index)
        keys.push_back({layer, drawable->sortingOrder, static_cast<std::uint32_t>(index)});
    }
    return true;
  });
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
}

Renderer::Renderer(SDL_Renderer* target) : state_(std::make_unique<State>(target)) {}
Renderer::~Renderer() = default;

void Renderer::Draw(Engine& engine) {
  state_->Draw(engine);
}

const Letterbox& Renderer::layout() const {
  return state_->layout;
}

void Renderer::SetTiming(bool on) {
  state_->timer.on = on;
}

const RenderStats& Renderer::stats() const {
  return state_->timer.stats;
}

void Renderer::ShowTexts(bool on) {
  state_->painter.ShowTexts(on);
}

const std::vector<DrawnText>& Renderer::drawnTexts() const {
  return state_->painter.drawnTexts();
}

}  // namespace tales
