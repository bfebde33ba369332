/*
 * Decides each frame which bottom layers can come from a kept picture, and makes, fills and copies
 * that picture. Next compares the frame's digests with those of the last frame and of the picture.
 * When it finds layers worth keeping, BeginKeeping clears the picture and turns the drawing to it,
 * Kept records what it now holds, and Show copies it out. Kept reads the digests that Next stored,
 * so it must follow Next within the same frame.
 */
#include "render/layer_cache.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "render/draw_timer.h"

namespace tales::render {
namespace {

std::size_t LeadingSame(std::span<const std::uint64_t> a, std::span<const std::uint64_t> b) {
  std::size_t count = std::min(a.size(), b.size());
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + count, b.begin()).first -
                                  a.begin());
}

}  // namespace

LayerCache::~LayerCache() {
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
}

LayerCache::Plan LayerCache::Next(std::uint64_t base, std::span<const std::uint64_t> layers) {
  // With digests 5, 7, 8 after a frame of 5, 7, 9, two layers are steady; a changed base makes it
  // none.
  std::size_t steady = haveLast_ && base == lastBase_ ? LeadingSame(layers, last_) : 0;
  std::size_t held = 0;
  // The layers are merged in the picture, so one changed digest among them rules out all of it.
  if (!held_.empty() && base == heldBase_ && LeadingSame(layers, held_) == held_.size())
    held = held_.size();
  last_.assign(layers.begin(), layers.end());
  lastBase_ = base;
  haveLast_ = true;
  // Holding 2 with 3 steady gives {0, 3}: the picture is made anew from the bottom layer up.
  if (steady > held) return {0, steady};
  return {held, 0};
}

SDL_Texture* LayerCache::BeginKeeping(SDL_Texture* current) {
  int width = 0, height = 0;
  if (current != nullptr)
    SDL_QueryTexture(current, nullptr, nullptr, &width, &height);
  else
    SDL_GetRendererOutputSize(target_, &width, &height);
  const bool sameSize = width == width_ && height == height_;
  if (picture_ == nullptr && unmade_ && sameSize) return nullptr;  // said once
  if (picture_ == nullptr || !sameSize) {
    if (picture_ != nullptr) SDL_DestroyTexture(picture_);
    // The digests go with the old picture, or Next would count layers that the new one lacks.
    held_.clear();
    picture_ = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                                 height);
    width_ = width;
    height_ = height;
    unmade_ = picture_ == nullptr;
    if (unmade_) {
      Log(std::string("Cannot keep the still layers: ") + SDL_GetError());
      return nullptr;
    }
    // Copied pixel for pixel, blending nothing.
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
  }
  timer_([&] {
    SDL_SetRenderTarget(target_, picture_);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);
  });
  return picture_;
}

void LayerCache::Kept(std::size_t count) {
  held_.assign(last_.begin(), last_.begin() + static_cast<std::ptrdiff_t>(count));
  heldBase_ = lastBase_;
}

void LayerCache::Show(SDL_Texture* current, const SDL_Rect& area) {
  timer_([&] {
    SDL_SetRenderTarget(target_, current);
    // The bloom may have sampled it smoothly.
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    SDL_RenderCopy(target_, picture_, &area, &area);
  });
}

}  // namespace tales::render
