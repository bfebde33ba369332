// The bloom of a renderer that draws on a device: every step draws from one texture into another,
// so nothing is read back while a frame is drawn.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "base/log.h"
#include "render/bloom.h"
#include "render/draw_timer.h"

namespace tales::render {
namespace {

// The glow is added at most this many times over the frame.
constexpr int kLargestRepeats = 16;
// What is left above the threshold is raised back to full at most this much.
constexpr float kLargestGain = 16;
// Halvings below the quarter to the level that is blurred.
constexpr int kBlurHalvings = 2;
// A Gaussian of nine taps (binomial, two pixels of spread at a sixteenth of the frame, about what
// the exact blur spreads) as five linear samples: offsets in pixels and weights.
constexpr float kTapOffsets[] = {-3.2308f, -1.3846f, 0, 1.3846f, 3.2308f};
constexpr float kTapWeights[] = {0.0703f, 0.3162f, 0.2270f, 0.3162f, 0.0703f};

std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// Copies the part of `from` (nullptr: all) over `to` (nullptr: the whole target) `times` times, the
// last share of a copy in a dimmer colour, added when `times` asks for more than one.
void CopyTimes(SDL_Renderer* target, SDL_Texture* from, const SDL_Rect* part, const SDL_Rect* to,
               float times, Color tint) {
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_ADD);
  for (int repeat = 0; repeat < kLargestRepeats && times > 0; ++repeat, times -= 1) {
    float share = std::min(times, 1.0f);
    SDL_SetTextureColorMod(from, Channel(tint.r * share), Channel(tint.g * share),
                           Channel(tint.b * share));
    SDL_RenderCopy(target, from, part, to);
  }
  SDL_SetTextureColorMod(from, 255, 255, 255);
}

// The design area as it lies in a level `halvings` below the frame.
SDL_Rect Shrunk(const SDL_Rect& designArea, int halvings) {
  return {0, 0, std::max(1, designArea.w >> halvings), std::max(1, designArea.h >> halvings)};
}

// Draws `from` over the whole of `to`, replacing it; linear sampling averages what it shrinks.
void Resample(SDL_Renderer* target, SDL_Texture* from, const SDL_Rect* part, SDL_Texture* to) {
  SDL_SetRenderTarget(target, to);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(target, from, part, nullptr);
}

}  // namespace

// The scale mode counts when the copy is drawn, so the copies queued before keep theirs.
void BloomPass::ScaleFrame(SDL_ScaleMode mode) {
  SDL_ScaleMode now = SDL_ScaleModeLinear;
  if (SDL_GetTextureScaleMode(drawn_, &now) == 0 && now == mode) return;
  SDL_RenderFlush(target_);
  SDL_SetTextureScaleMode(drawn_, mode);
}

// Renderers do not agree on which of SDL's two subtractions takes the source from what is drawn
// on, so one pixel tells, once.
SDL_BlendMode BloomPass::FindTakeAway() {
  SDL_Texture* pixel =
      SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
  if (pixel == nullptr) return SDL_BLENDMODE_INVALID;
  SDL_BlendMode found = SDL_BLENDMODE_INVALID;
  for (SDL_BlendOperation operation :
       {SDL_BLENDOPERATION_REV_SUBTRACT, SDL_BLENDOPERATION_SUBTRACT}) {
    SDL_BlendMode mode =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, operation,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, operation);
    SDL_SetRenderTarget(target_, pixel);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 200, 200, 200, 255);
    SDL_RenderClear(target_);
    if (SDL_SetRenderDrawBlendMode(target_, mode) != 0) continue;
    SDL_SetRenderDrawColor(target_, 50, 50, 50, 255);
    SDL_RenderFillRect(target_, nullptr);
    std::uint32_t value = 0;
    if (SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_ARGB8888, &value, 4) == 0 &&
        value == 0xff969696u) {
      found = mode;
      break;
    }
  }
  SDL_DestroyTexture(pixel);
  return found;
}

bool BloomPass::MakeLevels(const SDL_Rect& designArea) {
  auto made = [&] {
    return spread_.texture != nullptr &&
           std::all_of(levels_.begin(), levels_.end(),
                       [](const Level& level) { return level.texture != nullptr; });
  };
  if (!levels_.empty() && designArea.w == levelsWidth_ && designArea.h == levelsHeight_)
    return made();
  for (const Level& level : levels_)
    if (level.texture != nullptr) SDL_DestroyTexture(level.texture);
  if (spread_.texture != nullptr) SDL_DestroyTexture(spread_.texture);
  levels_.clear();
  levelsWidth_ = designArea.w;
  levelsHeight_ = designArea.h;
  // Each level is exactly half the one above, so every pixel is the mean of four; the design
  // area fills the top-left of each and the rest stays black.
  const int unit = 1 << (2 + kBlurHalvings);
  const int paddedWidth = (designArea.w + unit - 1) / unit * unit;
  const int paddedHeight = (designArea.h + unit - 1) / unit * unit;
  auto level = [&](int halvings) {
    Level one{nullptr, paddedWidth >> halvings, paddedHeight >> halvings};
    one.texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    one.width, one.height);
    if (one.texture != nullptr) SDL_SetTextureScaleMode(one.texture, SDL_ScaleModeLinear);
    return one;
  };
  for (int halvings = 2; halvings <= 2 + kBlurHalvings; ++halvings)
    levels_.push_back(level(halvings));
  spread_ = level(2 + kBlurHalvings);
  if (made()) return true;
  Log(std::string("Cannot draw the bloom: ") + SDL_GetError());
  return false;
}

// The quarter of the frame, less the threshold on each channel, into `levels_[0]`.
void BloomPass::Raise(const BloomCommand& settings, const SDL_Rect& designArea) {
  SDL_SetRenderTarget(target_, levels_[0].texture);
  SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
  SDL_RenderClear(target_);
  SDL_SetTextureBlendMode(drawn_, SDL_BLENDMODE_NONE);
  ScaleFrame(SDL_ScaleModeLinear);
  // Straight to a quarter, as in memory: each pixel samples the middle four of its sixteen.
  const SDL_Rect quarter = Shrunk(designArea, 2);
  SDL_RenderCopy(target_, drawn_, &designArea, &quarter);
  SDL_SetRenderDrawBlendMode(target_, takeAway_);
  std::uint8_t threshold = Channel(settings.threshold);
  SDL_SetRenderDrawColor(target_, threshold, threshold, threshold, 255);
  SDL_RenderFillRect(target_, nullptr);
}

// Halves what is left above the threshold twice, raises it on the smallest level so that full
// light gives full glow, blurs it along its rows and then its columns, and stretches it back over
// `levels_[0]` in the intensity and the tint. Every step but the first and the last draws on a
// sixteenth of the frame, where a copy costs next to nothing, so a strong glow costs no more than
// a faint one; each is one change of target, which a CPU driver pays for.
void BloomPass::Blur(const BloomCommand& settings) {
  const Level& smallest = levels_[2];
  auto clear = [&](SDL_Texture* texture) {
    SDL_SetRenderTarget(target_, texture);
    SDL_SetRenderDrawBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(target_, 0, 0, 0, 255);
    SDL_RenderClear(target_);
  };
  Resample(target_, levels_[0].texture, nullptr, levels_[1].texture);
  Resample(target_, levels_[1].texture, nullptr, smallest.texture);
  // What is left never passes 1 - threshold, so raising it after the halvings clips nothing.
  clear(spread_.texture);
  float gain = std::min(1 / std::max(1 - settings.threshold, 1e-3f), kLargestGain);
  CopyTimes(target_, smallest.texture, nullptr, nullptr, gain, Color{});

  auto spread = [&](SDL_Texture* source, SDL_Texture* into, bool alongRows) {
    clear(into);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_ADD);
    for (std::size_t tap = 0; tap < std::size(kTapOffsets); ++tap) {
      std::uint8_t weight = Channel(kTapWeights[tap]);
      SDL_SetTextureColorMod(source, weight, weight, weight);
      SDL_FRect to{alongRows ? kTapOffsets[tap] : 0, alongRows ? 0 : kTapOffsets[tap],
                   static_cast<float>(smallest.width), static_cast<float>(smallest.height)};
      SDL_RenderCopyF(target_, source, nullptr, &to);
    }
    SDL_SetTextureColorMod(source, 255, 255, 255);
  };
  spread(spread_.texture, smallest.texture, true);
  spread(smallest.texture, spread_.texture, false);
  // The glow saturates only after it has spread.
  clear(smallest.texture);
  CopyTimes(target_, spread_.texture, nullptr, nullptr, settings.intensity, settings.tint);
  Resample(target_, smallest.texture, nullptr, levels_[0].texture);
}

void BloomPass::FinishOnDevice(const BloomCommand& settings, const SDL_Rect& designArea) {
  if (takeAway_ == SDL_BLENDMODE_INVALID) {
    takeAway_ = FindTakeAway();
    if (takeAway_ == SDL_BLENDMODE_INVALID) {
      Log("The renderer cannot subtract; the bloom is drawn in memory");
      inMemory_ = true;
      FinishInMemory(settings, designArea);
      return;
    }
  }
  bool glows = MakeLevels(designArea);
  if (glows)
    timer_([&] {
      Raise(settings, designArea);
      Blur(settings);
    });
  timer_([&] {
    SDL_SetRenderTarget(target_, nullptr);
    SDL_SetTextureBlendMode(drawn_, SDL_BLENDMODE_NONE);
    // Pixel for pixel: sampling between four would only cost.
    ScaleFrame(SDL_ScaleModeNearest);
    SDL_RenderCopy(target_, drawn_, nullptr, nullptr);
    if (!glows) return;
    const SDL_Rect quarter = Shrunk(designArea, 2);
    CopyTimes(target_, levels_[0].texture, &quarter, &designArea, 1, Color{});
  });
}

}  // namespace tales::render
