/*
 * Works out a layer's global tint and draws its point lights in extra passes. AddPointLights finds
 * the box the lights reach, has the layer drawn into layer_, gathers the glows in map_, multiplies
 * the first by the second and adds the result to the frame. The two targets are kept between
 * frames until the size changes, and the glows are kept by falloff. SetLights comes first each
 * frame, as the other methods read the lights it was given.
 */
#include "render/lighting.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "render/draw_timer.h"
#include "render/shapes.h"

namespace tales::render {
namespace {

constexpr int kGlowSize = 256;
// A light stronger than full is added this many times at most.
constexpr int kLargestRepeats = 8;

// Clamped before the conversion, so a strength of 1.5 becomes 255 and a negative one 0 instead of
// wrapping round.
std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

}  // namespace

Lighting::~Lighting() {
  for (SDL_Texture* texture : {layer_, map_})
    if (texture != nullptr) SDL_DestroyTexture(texture);
  for (auto& [falloff, texture] : glows_)
    if (texture != nullptr) SDL_DestroyTexture(texture);
}

// The sum is not clamped and may pass 1. A global light of strength 0 still counts as lighting the
// layer, which then turns black, while a layer without one keeps its colours.
Color Lighting::Ambient(std::string_view layer) const {
  Color sum{0, 0, 0, 1};
  bool lit = false;
  for (const LightCommand& light : lights_) {
    if (!light.global || !light.Lights(layer)) continue;
    Color strength = light.strength;
    sum = {sum.r + strength.r, sum.g + strength.g, sum.b + strength.b, 1};
    lit = true;
  }
  return lit ? sum : Color{};
}

bool Lighting::HasPointLights(std::string_view layer) const {
  return std::any_of(lights_.begin(), lights_.end(), [&](const LightCommand& light) {
    return !light.global && light.radius > 0 &&
           std::max({light.strength.r, light.strength.g, light.strength.b}) > 0 &&
           light.Lights(layer);
  });
}

bool Lighting::MakeTargets(int width, int height) {
  if (layer_ != nullptr && width == width_ && height == height_) return true;
  for (SDL_Texture** texture : {&layer_, &map_}) {
    if (*texture != nullptr) SDL_DestroyTexture(*texture);
    *texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                                 height);
  }
  width_ = width;
  height_ = height;
  if (layer_ != nullptr && map_ != nullptr) return true;
  Log(std::string("Cannot draw point lights: ") + SDL_GetError());
  return false;
}

SDL_Texture* Lighting::Glow(float falloff) {
  // Falloffs of 0.501 and 0.504 both become key 50 and share a texture. It is drawn from the key,
  // not from the falloff, so it does not matter which light asked first.
  int key = static_cast<int>(std::lround(falloff * 100));
  auto it = glows_.find(key);
  if (it != glows_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  if (SDL_Surface* surface = DrawGlow(kGlowSize, static_cast<float>(key) / 100)) {
    texture = SDL_CreateTextureFromSurface(target_, surface);
    SDL_FreeSurface(surface);
  }
  if (texture != nullptr) {
    // Added, so that where lights overlap in the map their strengths sum up.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  // A failed glow is stored as nullptr too, so it is not tried again each frame; its lights are
  // left out.
  return glows_[key] = texture;
}

void Lighting::AddPointLights(std::string_view layer, const View& view, const SDL_Rect& designArea,
                              SDL_Texture* frame, const std::function<void()>& drawLayer) {
  if (!SDL_RenderTargetSupported(target_)) return;
  int width = 0, height = 0;
  if (frame != nullptr)
    SDL_QueryTexture(frame, nullptr, nullptr, &width, &height);
  else
    SDL_GetRendererOutputSize(target_, &width, &height);
  if (!MakeTargets(width, height)) return;

  // Only the square around each light changes, so the passes keep to the box around them all.
  SDL_Rect reached{};
  bool any = false;
  for (const LightCommand& light : lights_) {
    if (light.global || light.radius <= 0 || !light.Lights(layer)) continue;
    Vec2 reach{light.radius, light.radius};
    SDL_FRect box = view.ToTarget(Rect{light.position - reach, light.position + reach});
    // Two pixels more make up for rounding the corner down: a box from 10.7, 5.2 wide, ends at
    // 15.9, and its square runs from 10 to 18.
    SDL_Rect square{static_cast<int>(std::floor(box.x)), static_cast<int>(std::floor(box.y)),
                    static_cast<int>(std::ceil(box.w)) + 2, static_cast<int>(std::ceil(box.h)) + 2};
    if (any)
      SDL_UnionRect(&reached, &square, &reached);
    else
      reached = square;
    any = true;
  }
  SDL_Rect area;
  if (!any || !SDL_IntersectRect(&reached, &designArea, &area)) return;

  // The layer as authored, over black.
  auto blackOut = [&](SDL_Texture* texture) {
    SDL_SetRenderTarget(target_, texture);
    SDL_RenderSetClipRect(target_, &area);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderFillRect(target_, &area);
  };
  timer_([&] { blackOut(layer_); });
  // It has to be drawn into layer_ by the time this returns, since the target moves on to map_
  // next.
  drawLayer();

  // The light map: black where no point light reaches.
  timer_([&] { blackOut(map_); });
  for (const LightCommand& light : lights_) {
    if (light.global || light.radius <= 0 || !light.Lights(layer)) continue;
    SDL_Texture* glow = Glow(light.falloff);
    if (glow == nullptr) continue;
    Vec2 reach{light.radius, light.radius};
    SDL_FRect dest = view.ToTarget(Rect{light.position - reach, light.position + reach});
    Color left = light.strength;
    // A colour modulation stops at full strength, so a stronger light is copied repeatedly: 2.5 is
    // added as 1, 1 and 0.5. A channel that runs out first counts as 0 in the later passes.
    for (int repeat = 0; repeat < kLargestRepeats && std::max({left.r, left.g, left.b}) > 0;
         ++repeat) {
      timer_([&] {
        SDL_SetTextureColorMod(glow, Channel(left.r), Channel(left.g), Channel(left.b));
        SDL_RenderCopyF(target_, glow, nullptr, &dest);
      });
      left = {left.r - 1, left.g - 1, left.b - 1, 1};
    }
  }

  timer_([&] {
    // The layer lit by the map, then added onto the frame.
    SDL_SetRenderTarget(target_, layer_);
    SDL_RenderSetClipRect(target_, nullptr);
    // Multiplying turns the layer black where the map is black, and adding black leaves the frame
    // as it was.
    SDL_SetTextureBlendMode(map_, SDL_BLENDMODE_MOD);
    SDL_RenderCopy(target_, map_, &area, &area);
    SDL_SetRenderTarget(target_, frame);
    // The frame is the target again afterwards, clipped to the whole design area and not just to
    // the lit box.
    SDL_RenderSetClipRect(target_, &designArea);
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_ADD);
    SDL_RenderCopy(target_, layer_, &area, &area);
  });
}

}  // namespace tales::render
