#include "render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/drawable.h"
#include "engine/engine.h"
#include "engine/sorting_layers.h"
#include "render/bloom.h"
#include "render/draw_timer.h"
#include "render/fonts.h"
#include "render/frame_digest.h"
#include "render/lighting.h"
#include "render/painter.h"
#include "render/streamed_pictures.h"
#include "render/textures.h"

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
      : target(sdl),
        textures(sdl, fonts),
        streamed(sdl),
        painter(sdl, textures, streamed, timer),
        lighting(sdl, timer),
        bloomPass(sdl, timer) {}

  SDL_Renderer* target;
  render::Fonts fonts;
  render::TextureCache textures;
  render::StreamedPictures streamed;
  render::DrawTimer timer;
  render::Painter painter;
  render::Lighting lighting;
  render::BloomPass bloomPass;
  Letterbox layout;
  DrawList list;  // of the frame prepared last
  std::vector<SortKey> keys;
  std::vector<std::string> layers;

  std::uint64_t Prepare(Engine& engine);
  void Draw();
  void Collect(Engine& engine);
  std::uint64_t Digest();
  void DrawLayers(const render::View& view, const SDL_Rect& designArea, SDL_Texture* frame);
  void DrawScreenLog();
};

std::uint64_t Renderer::State::Prepare(Engine& engine) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(target, &width, &height);
  layout = Letterbox::Fit(engine.screen.width, engine.screen.height, width, height);
  Collect(engine);
  // Without a view there is no world to show, nor anything over it.
  if (!list.view()) {
    list.Clear();
    keys.clear();
  }
  lighting.SetLights(list.lights());
  return Digest();
}

void Renderer::State::Draw() {
  timer.BeginFrame();
  const std::optional<ViewCommand>& shown = list.view();
  // Bloom draws the frame into a picture of its own first.
  const BloomCommand bloom = list.bloom().value_or(BloomCommand{});
  SDL_Texture* frame = shown && bloom.intensity > 0 ? bloomPass.Begin() : nullptr;
  timer([&] {
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    SDL_RenderClear(target);
  });
  if (!shown) return;

  float areaWidth = layout.scale * static_cast<float>(layout.designWidth);
  float areaHeight = layout.scale * static_cast<float>(layout.designHeight);
  SDL_Rect designArea{
      static_cast<int>(std::lround(layout.left)), static_cast<int>(std::lround(layout.top)),
      static_cast<int>(std::lround(areaWidth)), static_cast<int>(std::lround(areaHeight))};
  render::View view;
  view.world = shown->world;
  view.left = layout.left;
  view.top = layout.top;
  view.pixelsPerUnitX = areaWidth / view.world.Size().x;
  view.pixelsPerUnitY = areaHeight / view.world.Size().y;
  painter.BeginFrame(layout, view, designArea);

  painter.Clip(&designArea);
  Color background = shown->background;
  background.a = 1;
  painter.Fill({layout.left, layout.top, areaWidth, areaHeight}, background, 0);

  DrawLayers(view, designArea, frame);
  painter.Flush();
  if (frame != nullptr) {
    bloomPass.Finish(bloom, designArea);
    painter.Clip(&designArea);
  }
  DrawScreenLog();
  painter.Clip(nullptr);
  textures.EndFrame();
  streamed.EndFrame();
}

// Each sorting layer in its light: its global lights tint it as it is drawn, and its point lights
// add theirs after.
void Renderer::State::DrawLayers(const render::View& view, const SDL_Rect& designArea,
                                 SDL_Texture* frame) {
  for (std::size_t first = 0; first < keys.size();) {
    std::size_t end = first;
    while (end < keys.size() && keys[end].layer == keys[first].layer)
      ++end;
    const std::string& layer = layers.empty() ? std::string() : layers[keys[first].layer];
    auto drawRun = [&] {
      for (std::size_t i = first; i < end; ++i)
        painter.Draw(list, list[keys[i].index]);
      painter.Flush();
    };
    painter.SetLight(lighting.Ambient(layer));
    drawRun();
    painter.SetLight({});
    if (lighting.HasPointLights(layer))
      lighting.AddPointLights(layer, view, designArea, frame, drawRun);
    first = end;
  }
}

// The recent lines of the on-screen log, small, on a dark band in the top-left corner.
void Renderer::State::DrawScreenLog() {
  float y = layout.top + 6 * layout.scale;
  // Lines of their own size, as wide as the screen.
  const render::TextRequest request{.size = 16,
                                    .scale = layout.scale,
                                    .boxWidth = layout.scale * (layout.designWidth - 16),
                                    .boxHeight = layout.scale * layout.designHeight,
                                    .wrap = false};
  for (std::string_view line : list.screenLines()) {
    render::SizedTexture texture =
        textures.Text(line, request, {255, 255, 255}, TextAlignment::Left);
    if (texture.texture == nullptr) continue;
    auto width = static_cast<float>(texture.width), height = static_cast<float>(texture.height);
    float x = layout.left + 8 * layout.scale;
    painter.Fill({x - 4 * layout.scale, y, width + 8 * layout.scale, height}, {0, 0, 0, 0.55f}, 0);
    painter.Copy(texture, {1, 1, 1, 1}, {x, y, width, height}, 0, SDL_FLIP_NONE);
    y += height;
  }
}

std::uint64_t Renderer::State::Digest() {
  render::FrameDigest digest;
  digest.Add(layout.designWidth);
  digest.Add(layout.designHeight);
  digest.Add(layout.scale);
  digest.Add(layout.left);
  digest.Add(layout.top);
  digest.Add(painter.textsShown());
  digest.Add(textures.drawingsDone());
  auto add = [&](auto... values) { (digest.Add(values), ...); };
  auto addColor = [&](Color c) { add(c.r, c.g, c.b, c.a); };
  auto addRect = [&](Rect r) { add(r.min.x, r.min.y, r.max.x, r.max.y); };
  auto addCrop = [&](Crop c) { add(c.share, c.fromBottom); };
  if (const std::optional<ViewCommand>& shown = list.view()) {
    addRect(shown->world);
    addColor(shown->background);
  }
  for (const std::string& layer : layers)
    digest.Add(std::string_view(layer));
  for (const SortKey& key : keys) {
    const DrawCommand& command = list[key.index];
    add(key.layer, command.index());
    if (const auto* sprite = std::get_if<SpriteCommand>(&command)) {
      const Sprite& art = *sprite->sprite;
      add(sprite->sprite, art.shape, art.labelSize, sprite->rotation, sprite->flipX, sprite->flipY);
      addColor(art.color);
      addColor(art.labelColor);
      digest.Add(std::string_view(art.label));
      addColor(sprite->tint);
      addRect(sprite->rect);
      addCrop(sprite->crop);
    } else if (const auto* shape = std::get_if<ShapeCommand>(&command)) {
      add(shape->shape);
      addColor(shape->color);
      addRect(shape->rect);
      addCrop(shape->crop);
    } else if (const auto* text = std::get_if<TextCommand>(&command)) {
      digest.Add(text->text);
      addColor(text->color);
      addRect(text->box);
      add(text->fontSize, text->scale, text->alignment, text->wrap);
    } else if (const auto* geometry = std::get_if<GeometryCommand>(&command)) {
      add(geometry->picture);
      digest.Add(list.VerticesOf(*geometry));
      digest.Add(list.IndicesOf(*geometry));
    }
  }
  for (const LightCommand& light : list.lights()) {
    add(light.global, light.position.x, light.position.y, light.radius, light.falloff);
    addColor(light.strength);
    for (const std::string& layer : light.layers)
      digest.Add(std::string_view(layer));
  }
  const BloomCommand bloom = list.bloom().value_or(BloomCommand{});
  add(bloom.intensity, bloom.threshold);
  addColor(bloom.tint);
  for (std::string_view line : list.screenLines())
    digest.Add(line);
  return digest.value();
}

// Asks every enabled drawable and frame effect of the active objects for its commands, and the
// engine for what lies over the screen, and sorts the drawables' ones.
void Renderer::State::Collect(Engine& engine) {
  list.Clear();
  keys.clear();
  layers = engine.sortingLayers;
  engine.VisitActive([&](GameObject& object) {
    for (const auto& owned : object.components()) {
      if (!owned->enabled()) continue;
      if (const auto* effect = dynamic_cast<const FrameEffect*>(owned.get())) {
        effect->AddTo(list);
        continue;
      }
      const auto* drawable = dynamic_cast<const Drawable*>(owned.get());
      if (drawable == nullptr) continue;
      std::size_t first = list.size();
      drawable->Draw(list);
      if (list.size() == first) continue;
      int layer = SortingLayerIndex(layers, drawable->sortingLayerName);
      for (std::size_t index = first; index < list.size(); ++index)
        keys.push_back({layer, drawable->sortingOrder, static_cast<std::uint32_t>(index)});
    }
    return true;
  });
  engine.AddScreenOverlay(list);
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
}

Renderer::Renderer(SDL_Renderer* target) : state_(std::make_unique<State>(target)) {}
Renderer::~Renderer() = default;

void Renderer::Draw(Engine& engine) {
  state_->Prepare(engine);
  state_->Draw();
}

bool Renderer::WaitForDrawings() {
  return state_->textures.WaitForDrawings();
}

std::uint64_t Renderer::Prepare(Engine& engine) {
  return state_->Prepare(engine);
}

void Renderer::DrawPrepared() {
  state_->Draw();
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

void Renderer::SetBatching(bool on) {
  state_->painter.SetBatching(on);
}

void Renderer::ShowTexts(bool on) {
  state_->painter.ShowTexts(on);
}

const std::vector<DrawnText>& Renderer::drawnTexts() const {
  return state_->painter.drawnTexts();
}

}  // namespace tales
