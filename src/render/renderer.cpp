/*
 * Turns the active objects of an engine into one frame on an SDL target. Prepare fits the layout,
 * collects and sorts the draw commands into one run for each sorting layer and returns a digest;
 * Draw paints from that same state, so a Prepare must come first. Painting goes from a black clear
 * through the backdrop, the layers with their lights and the bloom to the log lines. The digests
 * of the base and of the runs also tell the layer cache which bottom layers can come from a kept
 * picture.
 */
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
#include "render/layer_cache.h"
#include "render/lighting.h"
#include "render/painter.h"
#include "render/streamed_pictures.h"
#include "render/textures.h"

namespace tales {
namespace {

// A command's place in the frame: its drawable's layer and order, then the order it was added in,
// which follows the tree.
struct SortKey {
  // Index into State::layers; lower ones are drawn first and so lie underneath.
  int layer;
  int order;
  // Place of the command in the DrawList. No two keys share one, so it settles every tie.
  std::uint32_t index;
};

// The commands of one sorting layer, keys[first] to keys[end - 1].
struct LayerRun {
  std::size_t first;
  std::size_t end;
};

void AddColor(render::FrameDigest& digest, Color c) {
  digest.Add(c.r);
  digest.Add(c.g);
  digest.Add(c.b);
  digest.Add(c.a);
}

void AddRect(render::FrameDigest& digest, Rect r) {
  digest.Add(r.min.x);
  digest.Add(r.min.y);
  digest.Add(r.max.x);
  digest.Add(r.max.y);
}

// All that a command shows.
void AddCommand(render::FrameDigest& digest, const DrawList& list, const DrawCommand& command) {
  // Whatever changes the look of a command has to be added here: a value left out would let a
  // changed frame pass for the old one, and leave its layer stale in the kept picture.
  auto add = [&](auto... values) { (digest.Add(values), ...); };
  auto addCrop = [&](Crop c) { add(c.share, c.fromBottom); };
  // The kind goes in first, so that commands of two kinds whose values happen to agree still
  // differ.
  add(command.index());
  if (const auto* sprite = std::get_if<SpriteCommand>(&command)) {
    const Sprite& art = *sprite->sprite;
    // The pointer alone would not show a change made inside the same Sprite, so its shape, label
    // and colours go in beside it.
    add(sprite->sprite, art.shape, art.labelSize, sprite->rotation, sprite->flipX, sprite->flipY);
    AddColor(digest, art.color);
    AddColor(digest, art.labelColor);
    digest.Add(std::string_view(art.label));
    AddColor(digest, sprite->tint);
    AddRect(digest, sprite->rect);
    addCrop(sprite->crop);
  } else if (const auto* shape = std::get_if<ShapeCommand>(&command)) {
    add(shape->shape);
    AddColor(digest, shape->color);
    AddRect(digest, shape->rect);
    addCrop(shape->crop);
  } else if (const auto* text = std::get_if<TextCommand>(&command)) {
    digest.Add(text->text);
    AddColor(digest, text->color);
    AddRect(digest, text->box);
    add(text->fontSize, text->scale, text->alignment, text->wrap);
  } else if (const auto* geometry = std::get_if<GeometryCommand>(&command)) {
    add(geometry->picture);
    // The vertices and indices themselves go in, not where they lie in the list, so other commands
    // added before them do not change this layer's digest.
    digest.Add(list.VerticesOf(*geometry));
    digest.Add(list.IndicesOf(*geometry));
  } else if (const auto* pixels = std::get_if<PixelsCommand>(&command)) {
    // A new video frame is new pixels in the same picture.
    add(pixels->picture, pixels->picture->version);
    AddColor(digest, pixels->tint);
    AddRect(digest, pixels->rect);
  }
}

void AddLight(render::FrameDigest& digest, const LightCommand& light) {
  digest.Add(light.global);
  digest.Add(light.position.x);
  digest.Add(light.position.y);
  digest.Add(light.radius);
  digest.Add(light.falloff);
  AddColor(digest, light.strength);
  for (const std::string& layer : light.layers)
    digest.Add(std::string_view(layer));
}

}  // namespace

// Members are made in the order they are declared and ended in reverse: fonts and timer stand
// before the members that are given them, and so outlive them.
struct Renderer::State {
  explicit State(SDL_Renderer* sdl)
      : target(sdl),
        textures(sdl, fonts),
        streamed(sdl),
        painter(sdl, textures, streamed, timer),
        lighting(sdl, timer),
        bloomPass(sdl, timer),
        stillLayers(sdl, timer) {
    SDL_RendererInfo info;
    // Layers are kept only on a renderer that is not SDL's software one and can draw into
    // textures; when SDL cannot tell, every layer is drawn afresh.
    onDevice = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0 &&
               SDL_RenderTargetSupported(sdl);
  }

  SDL_Renderer* target;
  render::Fonts fonts;
  render::TextureCache textures;
  render::StreamedPictures streamed;
  render::DrawTimer timer;
  render::Painter painter;
  render::Lighting lighting;
  render::BloomPass bloomPass;
  // Pictures in memory are drawn once; a window draws the same page again and again.
  render::LayerCache stillLayers;
  bool onDevice = false;
  Letterbox layout;
  DrawList list;  // of the frame prepared last
  // One for each command of a drawable, in drawing order once Collect has sorted them.
  std::vector<SortKey> keys;
  std::vector<std::string> layers;
  std::vector<LayerRun> runs;
  // One for each run, in the same order as runs; the layer cache is given them together with
  // baseDigest.
  std::vector<std::uint64_t> runDigests;
  std::uint64_t baseDigest = 0;

  std::uint64_t Prepare(Engine& engine);
  void Draw();
  void Collect(Engine& engine);
  std::uint64_t Digest();
  void DrawLayers(const render::View& view, const SDL_Rect& designArea, SDL_Texture* frame,
                  std::size_t from, std::size_t end);
  std::size_t DrawStillLayers(const render::View& view, const SDL_Rect& designArea,
                              SDL_Texture* frame, const SDL_FRect& backdrop, Color background);
  // The name is looked up through the run's first key, as all keys of a run share a layer. The
  // view points into layers, so it holds until the next Collect.
  std::string_view LayerName(std::size_t run) const {
    return layers.empty() ? std::string_view()
                          : std::string_view(layers[keys[runs[run].first].layer]);
  }
  void DrawScreenLog();
};

std::uint64_t Renderer::State::Prepare(Engine& engine) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(target, &width, &height);
  layout = Letterbox::Fit(engine.screen.width, engine.screen.height, width, height);
  Collect(engine);
  // Without a view there is no world to show, nor anything over it.
  if (!list.view()) {
    // Keys and runs are indices into the list, so they go with it.
    list.Clear();
    keys.clear();
    runs.clear();
  }
  lighting.SetLights(list.lights());
  return Digest();
}

void Renderer::State::Draw() {
  timer.BeginFrame();
  const std::optional<ViewCommand>& shown = list.view();
  // Bloom draws the frame into a picture of its own first.
  const BloomCommand bloom = list.bloom().value_or(BloomCommand{});
  // Null when there is no view, no bloom or no picture to draw into; the frame then goes straight
  // into the target and the bloom is not finished below.
  SDL_Texture* frame = shown && bloom.intensity > 0 ? bloomPass.Begin() : nullptr;
  timer([&] {
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    SDL_RenderClear(target);
  });
  if (!shown) return;

  float areaWidth = layout.scale * static_cast<float>(layout.designWidth);
  float areaHeight = layout.scale * static_cast<float>(layout.designHeight);
  // The clip needs whole pixels while the backdrop keeps its fractions: a top of 68.75 and a
  // height of 562.5 give a clip that starts at 69 and is 563 high.
  SDL_Rect designArea{
      static_cast<int>(std::lround(layout.left)), static_cast<int>(std::lround(layout.top)),
      static_cast<int>(std::lround(areaWidth)), static_cast<int>(std::lround(areaHeight))};
  render::View view;
  view.world = shown->world;
  view.left = layout.left;
  view.top = layout.top;
  // An area 1280 pixels wide that shows 16 world units gives 80 pixels a unit; the two axes are
  // worked out apart.
  view.pixelsPerUnitX = areaWidth / view.world.Size().x;
  view.pixelsPerUnitY = areaHeight / view.world.Size().y;
  painter.BeginFrame(layout, view, designArea);

  painter.Clip(&designArea);
  // The backdrop is opaque whatever alpha the view gives.
  Color background = shown->background;
  background.a = 1;
  const SDL_FRect backdrop{layout.left, layout.top, areaWidth, areaHeight};
  std::size_t still = onDevice ? DrawStillLayers(view, designArea, frame, backdrop, background) : 0;
  // The kept picture has the backdrop in it, and filling it again here would cover the still
  // layers.
  if (still == 0) painter.Fill(backdrop, background, 0);
  DrawLayers(view, designArea, frame, still, runs.size());
  painter.Flush();
  if (frame != nullptr) {
    // This must agree with the test in DrawStillLayers that leaves such a frame without its
    // layers: the bloom then has to take them from the kept picture.
    bool allStill = still > 0 && still == runs.size();
    bloomPass.Finish(bloom, designArea, allStill ? stillLayers.picture() : nullptr);
    painter.Clip(&designArea);
  }
  DrawScreenLog();
  painter.Clip(nullptr);
  // The caches end their frame after the log, which asks for texts too.
  textures.EndFrame();
  streamed.EndFrame();
}

// Each sorting layer from `from` to before `end` in its light: its global lights tint it as it is
// drawn, and its point lights add theirs after.
void Renderer::State::DrawLayers(const render::View& view, const SDL_Rect& designArea,
                                 SDL_Texture* frame, std::size_t from, std::size_t end) {
  for (std::size_t run = from; run < end; ++run) {
    const LayerRun& drawn = runs[run];
    const std::string_view layer = LayerName(run);
    // Draws the run's commands and flushes them, so none is still waiting when the lights draw. It
    // is used once for the layer itself and handed on for its point lights.
    auto drawRun = [&] {
      for (std::size_t i = drawn.first; i < drawn.end; ++i)
        painter.Draw(list, list[keys[i].index]);
      painter.Flush();
    };
    painter.SetLight(lighting.Ambient(layer));
    drawRun();
    // Back to the default light, so that the layer's ambient does not tint what is drawn next.
    painter.SetLight({});
    if (lighting.HasPointLights(layer))
      lighting.AddPointLights(layer, view, designArea, frame, drawRun);
  }
}

// The layers at the bottom of the frame that stand still, from the picture that keeps them, which
// they are drawn into first when they have just come to rest; returns how many there were.
std::size_t Renderer::State::DrawStillLayers(const render::View& view, const SDL_Rect& designArea,
                                             SDL_Texture* frame, const SDL_FRect& backdrop,
                                             Color background) {
  // The base digest stands for what all layers share, so a change of view or size counts against
  // every one of them.
  render::LayerCache::Plan plan = stillLayers.Next(baseDigest, runDigests);
  if (plan.toKeep > 0) {
    // Without a picture to draw into, held stays as the plan gave it, and Draw paints the layers
    // after those itself.
    if (SDL_Texture* picture = stillLayers.BeginKeeping(frame)) {
      painter.Clip(&designArea);
      // The picture gets the same clip and backdrop as the frame would, since it stands in for
      // both.
      painter.Fill(backdrop, background, 0);
      DrawLayers(view, designArea, picture, 0, plan.toKeep);
      painter.Flush();
      stillLayers.Kept(plan.toKeep);
      plan.held = plan.toKeep;
    }
  } else {
    // Their pictures and texts stay in the cache, and their texts are listed as drawn.
    for (std::size_t run = 0; run < plan.held; ++run) {
      // Touched in the light they were drawn with, so the texts listed have the same colours as
      // those in the picture.
      painter.SetLight(lighting.Ambient(LayerName(run)));
      for (std::size_t i = runs[run].first; i < runs[run].end; ++i)
        painter.Touch(list, list[keys[i].index]);
    }
    painter.SetLight({});
  }
  if (plan.held == 0) return 0;
  // The bloom takes a frame of still layers alone from their picture as it is.
  if (frame == nullptr || plan.held < runs.size()) {
    // Shown before the moving layers are drawn, which lie over it.
    stillLayers.Show(frame, designArea);
    painter.Clip(&designArea);
  }
  return plan.held;
}

// The recent lines of the on-screen log, small, on a dark band in the top-left corner.
void Renderer::State::DrawScreenLog() {
  // Distances are design pixels times the scale. At a scale of 1.5 the first line starts 9 pixels
  // down and its letters 12 from the left, on a band that reaches 6 pixels past them on either
  // side.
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
    // A line without a texture takes no room: the next one moves up.
    if (texture.texture == nullptr) continue;
    auto width = static_cast<float>(texture.width), height = static_cast<float>(texture.height);
    float x = layout.left + 8 * layout.scale;
    painter.Fill({x - 4 * layout.scale, y, width + 8 * layout.scale, height}, {0, 0, 0, 0.55f}, 0);
    painter.Copy(texture, {1, 1, 1, 1}, {x, y, width, height}, 0, SDL_FLIP_NONE);
    y += height;
  }
}

// The frame's digest, and those of its base and of each of its layers.
std::uint64_t Renderer::State::Digest() {
  render::FrameDigest base;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(target, &width, &height);
  for (auto value : {layout.designWidth, layout.designHeight, width, height})
    base.Add(value);
  for (auto value : {layout.scale, layout.left, layout.top})
    base.Add(value);
  base.Add(painter.textsShown());
  // Pictures can change while the commands that show them stay the same, so these two go into the
  // base and tell on every layer.
  base.Add(textures.drawingsDone());
  base.Add(textures.picturesReadAgain());
  if (const std::optional<ViewCommand>& shown = list.view()) {
    AddRect(base, shown->world);
    AddColor(base, shown->background);
  }
  for (const std::string& layer : layers)
    base.Add(std::string_view(layer));
  baseDigest = base.value();

  // Starts from the base, so whatever changes the base changes the frame's digest too.
  render::FrameDigest digest = base;
  runDigests.clear();
  for (const LayerRun& run : runs) {
    render::FrameDigest layer;
    layer.Add(keys[run.first].layer);
    for (std::size_t i = run.first; i < run.end; ++i)
      AddCommand(layer, list, list[keys[i].index]);
    // The run's number comes from its address, so the loop has to go by reference; a copy would
    // lie outside the vector.
    const std::string_view name = LayerName(static_cast<std::size_t>(&run - runs.data()));
    // A layer takes in the lights that fall on it and no others, so a light moving over one layer
    // leaves the rest at rest.
    for (const LightCommand& light : list.lights())
      if (light.Lights(name)) AddLight(layer, light);
    runDigests.push_back(layer.value());
    digest.Add(layer.value());
  }
  for (const LightCommand& light : list.lights())
    AddLight(digest, light);
  // Bloom and log lines go into the frame's digest alone. They come after the layers, so a new log
  // line does not make the kept picture stale.
  const BloomCommand bloom = list.bloom().value_or(BloomCommand{});
  digest.Add(bloom.intensity);
  digest.Add(bloom.threshold);
  AddColor(digest, bloom.tint);
  for (std::string_view line : list.screenLines())
    digest.Add(line);
  return digest.value();
}

// Asks every enabled drawable and frame effect of the active objects for its commands, and the
// engine for what lies over the screen, and sorts the drawables' ones.
void Renderer::State::Collect(Engine& engine) {
  list.Clear();
  keys.clear();
  // A copy, so the layer numbers in the keys and the names they stand for agree until the next
  // Collect.
  layers = engine.sortingLayers;
  engine.VisitActive([&](GameObject& object) {
    for (const auto& owned : object.components()) {
      if (!owned->enabled()) continue;
      // An effect works on the whole frame and gets no keys; a component that is one is not asked
      // as a drawable.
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
      // Each command gets its own key, as one drawable may add several; they share layer and
      // order, and the index keeps them in the order added.
      for (std::size_t index = first; index < list.size(); ++index)
        keys.push_back({layer, drawable->sortingOrder, static_cast<std::uint32_t>(index)});
    }
    return true;
  });
  // What the overlay adds gets no keys and so lies in no layer; DrawScreenLog draws the list's
  // screen lines.
  engine.AddScreenOverlay(list);
  // std::sort may swap equal keys, so the index decides last. Keys of (layer, order, index)
  // (1,0,0), (0,5,1), (0,2,2), (0,2,3) come out with the indices 2, 3, 1, 0.
  std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  runs.clear();
  // Cuts the sorted keys where the layer changes; the four keys above give the runs 0 to 3 and 3
  // to 4. A run holds at least one key, which LayerName and Digest count on, and a layer without
  // commands has no run.
  for (std::size_t first = 0; first < keys.size();) {
    std::size_t end = first;
    while (end < keys.size() && keys[end].layer == keys[first].layer)
      ++end;
    runs.push_back({first, end});
    first = end;
  }
}

Renderer::Renderer(SDL_Renderer* target) : state_(std::make_unique<State>(target)) {}
// Defined here, where State is complete, as the unique_ptr needs it to be to delete one.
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

// Uses the layout as Prepare left it, so the target must still have the size it had then.
void Renderer::DrawPrepared() {
  state_->Draw();
}

// Set by Prepare, so it is already that of the coming frame before DrawPrepared runs.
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

// The switch is part of the base digest, so turning it gives a new frame digest and new still
// layers.
void Renderer::ShowTexts(bool on) {
  state_->painter.ShowTexts(on);
}

// The painter's own list, which changes as frames are drawn; copy it to keep it.
const std::vector<DrawnText>& Renderer::drawnTexts() const {
  return state_->painter.drawnTexts();
}

}  // namespace tales
