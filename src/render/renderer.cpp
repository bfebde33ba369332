#include "render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "render/draw_timer.h"
#include "render/fonts.h"
#include "render/textures.h"
#include "services/settings.h"
#include "ui/camera.h"
#include "ui/screen_log.h"
#include "ui/sprite_renderer.h"
#include "ui/widgets.h"

namespace tales {
namespace {

using render::Rgb;
using render::SizedTexture;

// The tint of a graphic whose button does not take taps.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
// Shape masks are made at the size they are drawn, so an upright shape is copied pixel for pixel
// (a stretched copy costs SDL's software renderer several times as much); larger ones stretch.
constexpr int kLargestMask = 2048;
// A slider's track is this share of its height; the knob is as tall as the slider.
constexpr float kTrackShare = 0.3f;
constexpr float kTrackOpacity = 0.35f;
constexpr float kKnobInner = 0.6f;

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

Rgb ToRgb(Color color) {
  return {Channel(color.r), Channel(color.g), Channel(color.b)};
}

int MaskSize(float pixels) {
  return std::clamp(static_cast<int>(std::lround(pixels)), 1, kLargestMask);
}

enum class ItemKind : std::uint8_t { Sprite, Text, Image, Slider };

struct Item {
  const Component* component;
  ItemKind kind;
  bool dimmed;
  int layer;
  int order;
  std::uint32_t sequence;  // tree order, then component order
};

// World units to target pixels for the frame's camera and layout.
struct View {
  Rect world;
  float left = 0, top = 0;
  float pixelsPerUnitX = 1, pixelsPerUnitY = 1;

  SDL_FRect ToTarget(Rect rect) const {
    return {left + (rect.min.x - world.min.x) * pixelsPerUnitX,
            top + (world.max.y - rect.max.y) * pixelsPerUnitY,
            (rect.max.x - rect.min.x) * pixelsPerUnitX, (rect.max.y - rect.min.y) * pixelsPerUnitY};
  }
};

}  // namespace

struct Renderer::State {
  explicit State(SDL_Renderer* sdl) : target(sdl), textures(sdl, fonts) {}

  SDL_Renderer* target;
  render::Fonts fonts;
  render::TextureCache textures;
  render::DrawTimer timer;
  Letterbox layout;
  View view;
  SDL_Rect designArea{};
  std::vector<Item> items;
  std::vector<std::string> layers;

  void Draw(Engine& engine);
  void Collect(Engine& engine);
  int LayerOf(const std::string& name) const {
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
  }

  void DrawSprite(const SpriteRenderer& sprite, bool dimmed);
  void DrawText(const Text& text, bool dimmed);
  void DrawImage(const Image& image, bool dimmed);
  void DrawSlider(const Slider& slider, bool dimmed);
  void DrawBox(const Sprite* sprite, Color tint, SDL_FRect dest, double angle,
               SDL_RendererFlip flip);
  void DrawLabel(const Sprite& sprite, Color tint, SDL_FRect dest, double angle);
  void DrawScreenLog(Engine& engine);

  // SDL's drawing calls, each timed.
  void Fill(const SDL_FRect& rect, Color color, double angle);
  void Copy(SDL_Texture* texture, Color tint, const SDL_FRect& dest, double angle,
            SDL_RendererFlip flip);
  void Clip(const SDL_Rect* rect) {
    timer([&] { SDL_RenderSetClipRect(target, rect); });
  }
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
  designArea = {static_cast<int>(std::lround(layout.left)),
                static_cast<int>(std::lround(layout.top)), static_cast<int>(std::lround(areaWidth)),
                static_cast<int>(std::lround(areaHeight))};
  view.world = camera->ViewRect();
  view.left = layout.left;
  view.top = layout.top;
  view.pixelsPerUnitX = areaWidth / view.world.Size().x;
  view.pixelsPerUnitY = areaHeight / view.world.Size().y;

  Clip(&designArea);
  Color background = camera->backgroundColor;
  background.a = 1;
  Fill({layout.left, layout.top, areaWidth, areaHeight}, background, 0);

  Collect(engine);
  for (const Item& item : items) {
    switch (item.kind) {
      case ItemKind::Sprite:
        DrawSprite(static_cast<const SpriteRenderer&>(*item.component), item.dimmed);
        break;
      case ItemKind::Text:
        DrawText(static_cast<const Text&>(*item.component), item.dimmed);
        break;
      case ItemKind::Image:
        DrawImage(static_cast<const Image&>(*item.component), item.dimmed);
        break;
      case ItemKind::Slider:
        DrawSlider(static_cast<const Slider&>(*item.component), item.dimmed);
        break;
    }
  }
  DrawScreenLog(engine);
  Clip(nullptr);
  textures.EndFrame();
}

// The recent lines of the on-screen log, small, on a dark band in the top-left corner.
void Renderer::State::DrawScreenLog(Engine& engine) {
  // A tool for developers: children see the game alone unless the settings ask for it.
  if (!engine.Service<Settings>().ShowScreenLog()) return;
  auto lines = engine.Service<ScreenLog>().Recent(engine.time().realtimeSinceStartup);
  float y = layout.top + 6 * layout.scale;
  const int pixels = std::max(8, static_cast<int>(std::lround(16 * layout.scale)));
  for (std::string_view line : lines) {
    SizedTexture texture = textures.Text(line, pixels, {255, 255, 255}, TextAlignment::Left, 0);
    if (texture.texture == nullptr) continue;
    auto width = static_cast<float>(texture.width), height = static_cast<float>(texture.height);
    float x = layout.left + 8 * layout.scale;
    Fill({x - 4 * layout.scale, y, width + 8 * layout.scale, height}, {0, 0, 0, 0.55f}, 0);
    Copy(texture.texture, {1, 1, 1, 1}, {x, y, width, height}, 0, SDL_FLIP_NONE);
    y += height;
  }
}

void Renderer::State::Collect(Engine& engine) {
  items.clear();
  layers = engine.Service<Settings>().SortingLayers();
  std::uint32_t sequence = 0;
  engine.VisitActive([&](GameObject& object) {
    const Button* button = nullptr;
    bool buttonLooked = false;
    for (const auto& owned : object.components()) {
      const Component* component = owned.get();
      ++sequence;
      if (!component->enabled()) continue;
      if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component)) {
        items.push_back({component, ItemKind::Sprite, false, LayerOf(sprite->sortingLayerName),
                         sprite->sortingOrder, sequence});
        continue;
      }
      const auto* graphic = dynamic_cast<const Graphic*>(component);
      if (graphic == nullptr) continue;
      ItemKind kind;
      if (dynamic_cast<const Text*>(graphic) != nullptr)
        kind = ItemKind::Text;
      else if (dynamic_cast<const Image*>(graphic) != nullptr)
        kind = ItemKind::Image;
      else if (dynamic_cast<const Slider*>(graphic) != nullptr)
        kind = ItemKind::Slider;
      else
        continue;
      if (!buttonLooked) {
        button = object.GetComponent<Button>();
        buttonLooked = true;
      }
      bool dimmed = button != nullptr && button->enabled() && !button->interactable;
      items.push_back({component, kind, dimmed, LayerOf(graphic->sortingLayerName),
                       graphic->sortingOrder, sequence});
    }
    return true;
  });
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
}

void Renderer::State::DrawSprite(const SpriteRenderer& renderer, bool dimmed) {
  const Sprite* sprite = renderer.sprite.get();
  if (sprite == nullptr) return;
  const GameObject& object = renderer.gameObject();
  Vec2 center = object.WorldPosition().xy();
  Vec3 scale = object.WorldScale();
  Vec2 half{std::abs(sprite->size.x * scale.x) / 2, std::abs(sprite->size.y * scale.y) / 2};
  SDL_FRect dest = view.ToTarget({center - half, center + half});
  int flip = SDL_FLIP_NONE;
  if (sprite->size.x * scale.x < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (sprite->size.y * scale.y < 0) flip |= SDL_FLIP_VERTICAL;
  Color tint = dimmed ? Multiply(renderer.color, kDisabledTint) : renderer.color;
  // Our angles turn counter-clockwise with y up; SDL's turn clockwise with y down.
  DrawBox(sprite, tint, dest, -object.WorldRotation(), static_cast<SDL_RendererFlip>(flip));
}

void Renderer::State::DrawText(const Text& text, bool dimmed) {
  if (text.text.empty()) return;
  Color color = dimmed ? Multiply(text.color, kDisabledTint) : text.color;
  if (color.a <= 0) return;
  float scaleY = std::abs(text.gameObject().WorldScale().y);
  int pixels =
      static_cast<int>(std::lround(static_cast<float>(text.fontSize) * layout.scale * scaleY));
  SDL_FRect box = view.ToTarget(text.Bounds());
  int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::lround(box.w))) : 0;
  SizedTexture texture = textures.Text(text.text, pixels, ToRgb(color), text.alignment, wrapWidth);
  if (texture.texture == nullptr) return;
  auto width = static_cast<float>(texture.width), height = static_cast<float>(texture.height);
  float x = box.x + (box.w - width) / 2;
  if (text.alignment == TextAlignment::Left) x = box.x;
  if (text.alignment == TextAlignment::Right) x = box.x + box.w - width;
  Copy(texture.texture, {1, 1, 1, color.a}, {x, box.y + (box.h - height) / 2, width, height}, 0,
       SDL_FLIP_NONE);
}

void Renderer::State::DrawImage(const Image& image, bool dimmed) {
  if (image.fillAmount <= 0) return;
  SDL_FRect dest = view.ToTarget(image.Bounds());
  Color tint = dimmed ? Multiply(image.color, kDisabledTint) : image.color;
  if (image.fillAmount >= 1) {
    DrawBox(image.sprite.get(), tint, dest, 0, SDL_FLIP_NONE);
    return;
  }
  // The filled share is the part of the whole picture inside a clip.
  SDL_FRect filled = dest;
  if (image.fillMethod == FillMethod::Horizontal) {
    filled.w = dest.w * image.fillAmount;
  } else {
    filled.h = dest.h * image.fillAmount;
    filled.y = dest.y + dest.h - filled.h;
  }
  SDL_Rect clip{static_cast<int>(std::lround(filled.x)), static_cast<int>(std::lround(filled.y)),
                static_cast<int>(std::lround(filled.w)), static_cast<int>(std::lround(filled.h))};
  SDL_Rect inside;
  if (!SDL_IntersectRect(&clip, &designArea, &inside)) return;
  Clip(&inside);
  DrawBox(image.sprite.get(), tint, dest, 0, SDL_FLIP_NONE);
  Clip(&designArea);
}

void Renderer::State::DrawSlider(const Slider& slider, bool dimmed) {
  SDL_FRect dest = view.ToTarget(slider.Bounds());
  Color color = dimmed ? Multiply(slider.color, kDisabledTint) : slider.color;
  float trackHeight = dest.h * kTrackShare;
  SDL_FRect track{dest.x, dest.y + (dest.h - trackHeight) / 2, dest.w, trackHeight};
  Sprite rounded;
  rounded.shape = SpriteShape::RoundedRectangle;
  DrawBox(&rounded, {color.r, color.g, color.b, color.a * kTrackOpacity}, track, 0, SDL_FLIP_NONE);
  SDL_FRect filled = track;
  filled.w = track.w * slider.value();
  if (filled.w > 0) DrawBox(&rounded, color, filled, 0, SDL_FLIP_NONE);
  // A white knob ringed in the slider's colour, centred on the end of the fill.
  Sprite knob;
  knob.shape = SpriteShape::Circle;
  SDL_FRect ring{dest.x + filled.w - dest.h / 2, dest.y, dest.h, dest.h};
  DrawBox(&knob, color, ring, 0, SDL_FLIP_NONE);
  float inset = ring.w * (1 - kKnobInner) / 2;
  DrawBox(&knob, {1, 1, 1, color.a},
          {ring.x + inset, ring.y + inset, ring.w - 2 * inset, ring.h - 2 * inset}, 0,
          SDL_FLIP_NONE);
}

void Renderer::State::DrawBox(const Sprite* sprite, Color tint, SDL_FRect dest, double angle,
                              SDL_RendererFlip flip) {
  if (tint.a <= 0 || dest.w <= 0 || dest.h <= 0) return;
  if (sprite == nullptr) {
    Fill(dest, tint, angle);
    return;
  }
  Color fill = Multiply(tint, sprite->color);
  switch (sprite->shape) {
    case SpriteShape::Image:
      if (SDL_Texture* picture = textures.Picture(sprite->file))
        Copy(picture, tint, dest, angle, flip);
      break;
    case SpriteShape::Rectangle:
      Fill(dest, fill, angle);
      break;
    case SpriteShape::RoundedRectangle:
    case SpriteShape::Circle: {
      int width = MaskSize(dest.w), height = MaskSize(dest.h);
      SDL_FRect snapped = dest;
      if (angle == 0 && width == static_cast<int>(std::lround(dest.w)) &&
          height == static_cast<int>(std::lround(dest.h)))
        snapped = {std::round(dest.x), std::round(dest.y), static_cast<float>(width),
                   static_cast<float>(height)};
      if (SDL_Texture* mask = textures.Mask(sprite->shape, width, height))
        Copy(mask, fill, snapped, angle, SDL_FLIP_NONE);
    } break;
  }
  if (!sprite->label.empty()) DrawLabel(*sprite, tint, dest, angle);
}

void Renderer::State::DrawLabel(const Sprite& sprite, Color tint, SDL_FRect dest, double angle) {
  Color color = Multiply(sprite.labelColor, tint);
  if (color.a <= 0) return;
  int pixels = static_cast<int>(std::lround(static_cast<float>(sprite.labelSize) * layout.scale));
  SizedTexture label =
      textures.Label(sprite.label, static_cast<int>(std::lround(dest.w)),
                     static_cast<int>(std::lround(dest.h)), std::max(pixels, 0), ToRgb(color));
  if (label.texture == nullptr) return;
  auto width = static_cast<float>(label.width), height = static_cast<float>(label.height);
  Copy(label.texture, {1, 1, 1, color.a},
       {dest.x + (dest.w - width) / 2, dest.y + (dest.h - height) / 2, width, height}, angle,
       SDL_FLIP_NONE);
}

void Renderer::State::Fill(const SDL_FRect& rect, Color color, double angle) {
  if (angle != 0) {
    if (SDL_Texture* pixel = textures.WhitePixel()) Copy(pixel, color, rect, angle, SDL_FLIP_NONE);
    return;
  }
  timer([&] {
    SDL_SetRenderDrawBlendMode(target, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target, Channel(color.r), Channel(color.g), Channel(color.b),
                           Channel(color.a));
    SDL_RenderFillRectF(target, &rect);
  });
}

void Renderer::State::Copy(SDL_Texture* texture, Color tint, const SDL_FRect& dest, double angle,
                           SDL_RendererFlip flip) {
  timer([&] {
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    if (angle == 0 && flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(target, texture, nullptr, &dest);
    else
      SDL_RenderCopyExF(target, texture, nullptr, &dest, angle, nullptr, flip);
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

}  // namespace tales
