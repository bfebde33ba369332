/*
 * Adds a glow around the bright parts of a frame. Begin redirects drawing into a texture of the
 * output's size, the caller draws the scene, and Finish puts the frame on the screen with the glow
 * over it. With a software renderer the frame is shrunk, read back and filtered by Glow on the
 * processor; otherwise Finish hands over to FinishOnDevice. `pixels_` and `glowing_` carry the
 * blurred picture and the box around its lit part from Glow to the last copy.
 */
#include "render/bloom.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/log.h"
#include "render/draw_timer.h"

namespace tales::render {
namespace {

// A quarter of the width and of the height leaves a sixteenth of the pixels to blur.
constexpr int kShrink = 4;
// Three box blurs in a row come close to a Gaussian one.
constexpr int kBlurPasses = 3;

// The clamp keeps sums above 1 from wrapping round in a byte; 0.5 gives 127.5 and rounds to 128.
std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// A running box blur of `radius` along rows (step 1) or columns (step width), edges held.
void BoxBlur(std::vector<float>& values, std::vector<float>& scratch, int width, int height,
             int radius, bool alongRows) {
  int lines = alongRows ? height : width;
  int length = alongRows ? width : height;
  // One loop serves both directions. For columns of a picture 480 wide, neighbours on a line lie
  // 480 values apart and the lines start 1 apart.
  int stride = alongRows ? 1 : width;
  int lineStep = alongRows ? width : 1;
  float share = 1.0f / static_cast<float>(2 * radius + 1);
  scratch.resize(values.size());
  for (int line = 0; line < lines; ++line) {
    const float* in = values.data() + static_cast<std::ptrdiff_t>(line) * lineStep;
    float* out = scratch.data() + static_cast<std::ptrdiff_t>(line) * lineStep;
    auto at = [&](int i) {
      return in[static_cast<std::ptrdiff_t>(std::clamp(i, 0, length - 1)) * stride];
    };
    float sum = 0;
    for (int i = -radius; i <= radius; ++i)
      sum += at(i);
    for (int i = 0; i < length; ++i) {
      out[static_cast<std::ptrdiff_t>(i) * stride] = sum * share;
      // Keeping the sum makes the cost independent of the radius. With radius 2, going from pixel
      // 5 to 6 adds value 8 and drops value 3. The old values are still needed here, hence the
      // separate output.
      sum += at(i + radius + 1) - at(i - radius);
    }
  }
  values.swap(scratch);
}

}  // namespace

BloomPass::BloomPass(SDL_Renderer* target, DrawTimer& timer) : target_(target), timer_(timer) {
  SDL_RendererInfo info;
  // A renderer that gives no information is treated as a software one.
  inMemory_ = SDL_GetRendererInfo(target, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Has to run while the SDL renderer still exists, since destroying that frees its textures too.
BloomPass::~BloomPass() {
  for (SDL_Texture* texture : {frame_, small_, glow_, spread_.texture})
    if (texture != nullptr) SDL_DestroyTexture(texture);
  for (const Level& level : levels_)
    if (level.texture != nullptr) SDL_DestroyTexture(level.texture);
}

// On null the render target has not been changed, so the caller can draw straight to it without
// bloom.
SDL_Texture* BloomPass::Begin() {
  if (!SDL_RenderTargetSupported(target_)) return nullptr;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(target_, &width, &height);
  if (frame_ == nullptr || width != frameWidth_ || height != frameHeight_) {
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                               height);
    frameWidth_ = width;
    frameHeight_ = height;
    if (frame_ == nullptr) {
      Log(std::string("Cannot draw the bloom: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
  }
  timer_([&] { SDL_SetRenderTarget(target_, frame_); });
  return frame_;
}

// Makes the shrunk render target and the texture the finished glow is uploaded to. The sizes are
// stored even when creation fails, so the test for null textures is what makes the next frame try
// again.
bool BloomPass::MakeSmall(int width, int height) {
  if (small_ != nullptr && glow_ != nullptr && width == smallWidth_ && height == smallHeight_)
    return true;
  for (SDL_Texture* texture : {small_, glow_})
    if (texture != nullptr) SDL_DestroyTexture(texture);
  small_ =
      SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  glow_ = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                            height);
  smallWidth_ = width;
  smallHeight_ = height;
  if (small_ == nullptr || glow_ == nullptr) {
    Log(std::string("Cannot draw the bloom: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(glow_, SDL_BLENDMODE_ADD);
  SDL_SetTextureScaleMode(glow_, SDL_ScaleModeLinear);
  return true;
}

void BloomPass::Finish(const BloomCommand& settings, const SDL_Rect& designArea,
                       SDL_Texture* drawn) {
  // The frame may have ended up in another texture than the one Begin returned; both ways of
  // finishing read it from here.
  drawn_ = drawn != nullptr ? drawn : frame_;
  if (inMemory_)
    FinishInMemory(settings, designArea);
  else
    FinishOnDevice(settings, designArea);
}

void BloomPass::FinishInMemory(const BloomCommand& settings, const SDL_Rect& designArea) {
  // An area of 1920x1080 gives 480x270. The lower limit of 1 keeps a tiny area from asking for an
  // empty texture.
  int width = std::max(1, designArea.w / kShrink), height = std::max(1, designArea.h / kShrink);
  bool glows = MakeSmall(width, height);
  if (glows) {
    auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels_.resize(count);
    timer_([&] {
      SDL_SetRenderTarget(target_, small_);
      // Without blending the copy replaces what the last frame left in `small_`.
      SDL_SetTextureBlendMode(drawn_, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(target_, drawn_, &designArea, nullptr);
      glows = SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(),
                                   width * 4) == 0;
    });
    if (glows) Glow(settings);
    // An empty box means that nothing was bright enough. Then, as after any failure above, the
    // frame is still shown, just without a glow.
    glows = glows && glowing_.w > 0;
  }
  timer_([&] {
    // Null brings back the default target, so the copies below land on the screen.
    SDL_SetRenderTarget(target_, nullptr);
    SDL_SetTextureBlendMode(drawn_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(target_, drawn_, nullptr, nullptr);
    if (!glows) return;
    SDL_UpdateTexture(glow_, nullptr, pixels_.data(), width * 4);
    SDL_SetTextureColorMod(glow_, Channel(settings.tint.r), Channel(settings.tint.g),
                           Channel(settings.tint.b));
    // Adding is the dearest step, so it covers the glowing part alone.
    float scaleX = static_cast<float>(designArea.w) / static_cast<float>(width);
    float scaleY = static_cast<float>(designArea.h) / static_cast<float>(height);
    // Scales the box from shrunk pixels to the design area. At a scale of 4 and an area starting
    // at 0, a box at x 100 that is 50 wide covers 400 to 600.
    SDL_FRect dest{static_cast<float>(designArea.x) + static_cast<float>(glowing_.x) * scaleX,
                   static_cast<float>(designArea.y) + static_cast<float>(glowing_.y) * scaleY,
                   static_cast<float>(glowing_.w) * scaleX,
                   static_cast<float>(glowing_.h) * scaleY};
    SDL_RenderCopyF(target_, glow_, &glowing_, &dest);
  });
}

// Turns the shrunk frame in `pixels_` into its blurred bright parts, scaled by the intensity.
void BloomPass::Glow(const BloomCommand& settings) {
  std::size_t count = pixels_.size();
  red_.resize(count);
  green_.resize(count);
  blue_.resize(count);
  // A pixel at the threshold gives nothing and a full one all of itself.
  float knee = std::max(1 - settings.threshold, 1e-3f);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t p = pixels_[i];
    float r = static_cast<float>((p >> 16) & 0xff) / 255;
    float g = static_cast<float>((p >> 8) & 0xff) / 255;
    float b = static_cast<float>(p & 0xff) / 255;
    float brightness = std::max({r, g, b});
    // Dividing by the brightness scales all three channels alike and so keeps the hue. With a
    // threshold of 0.6 a brightness of 0.8 gives 0.2 / 0.4 / 0.8 = 0.625, which turns that channel
    // into 0.5.
    float share = brightness > settings.threshold
                      ? std::min((brightness - settings.threshold) / knee, 1.0f) / brightness
                      : 0;
    red_[i] = r * share;
    green_[i] = g * share;
    blue_[i] = b * share;
  }
  // Tied to the height, so the glow keeps its proportions at other sizes: 270 rows give a radius
  // of 11.
  int radius = std::max(1, smallHeight_ / 24);
  for (std::vector<float>* channel : {&red_, &green_, &blue_}) {
    for (int pass = 0; pass < kBlurPasses; ++pass) {
      BoxBlur(*channel, scratch_, smallWidth_, smallHeight_, radius, true);
      BoxBlur(*channel, scratch_, smallWidth_, smallHeight_, radius, false);
    }
  }
  // The box starts inside out: the first lit pixel sets all four sides, and `right` stays at -1
  // when there is none.
  int left = smallWidth_, top = smallHeight_, right = -1, bottom = -1;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t p = (static_cast<std::uint32_t>(Channel(red_[i] * settings.intensity)) << 16) |
                      (static_cast<std::uint32_t>(Channel(green_[i] * settings.intensity)) << 8) |
                      Channel(blue_[i] * settings.intensity);
    // Additive blending weighs the color by its alpha, so alpha has to be full. `p` itself stays
    // without it, which lets the next line test for black.
    pixels_[i] = 0xff000000u | p;
    if (p == 0) continue;
    int x = static_cast<int>(i % static_cast<std::size_t>(smallWidth_));
    int y = static_cast<int>(i / static_cast<std::size_t>(smallWidth_));
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  // Both ends belong to the box, hence the 1: columns 10 to 19 make a width of 10.
  glowing_ = right < 0 ? SDL_Rect{} : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace tales::render
