/*
 * Gathers triangles into one vertex and index buffer and hands them to SDL in a single geometry
 * call. Copy and Triangles go through Begin, which first draws the pending run if its texture,
 * blend mode or sampling differs, then add their vertices and close the part with Ended. What is
 * gathered waits until the run is broken, reaches the longest length allowed or is flushed by the
 * caller, so a frame needs a last Flush before it is shown.
 */
#include "render/sprite_batch.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "render/draw_timer.h"

namespace tales::render {
namespace {

// Upright corners on a grid of 1/256 pixel, so that the software renderer, which turns two
// triangles back into a rectangle, finds the very width and height it was given.
float OnGrid(float value) {
  // Cuts towards zero: 10.3 becomes 2636 / 256 = 10.296875. Sums of such values are exact in a
  // float at ordinary screen sizes, so x + w less x gives w again.
  return std::trunc(value * 256) / 256;
}

// A copy within this many pixels of its source's size is drawn at that size.
constexpr float kSameSize = 0.01f;

}  // namespace

SpriteBatch::SpriteBatch(SDL_Renderer* target, DrawTimer& timer) : target_(target), timer_(timer) {
  SDL_RendererInfo info;
  // If SDL cannot tell, software_ stays false and the target is treated as a device.
  if (SDL_GetRendererInfo(target, &info) == 0)
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SpriteBatch::Begin(SDL_Texture* texture, SDL_BlendMode blend, bool nearest) {
  // The pending run is drawn while the fields still describe it; they are overwritten only after
  // that.
  if (!vertices_.empty() && (texture != texture_ || blend != blend_ || nearest != nearest_))
    Flush();
  if (!vertices_.empty()) return;
  texture_ = texture;
  blend_ = blend;
  nearest_ = nearest;
  // The size is asked for once a run. Without a texture it stays 1x1, which keeps the divisions in
  // Copy defined.
  textureWidth_ = textureHeight_ = 1;
  if (texture != nullptr)
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth_, &textureHeight_);
}

void SpriteBatch::Ended() {
  ++parts_;
  // Checked once the part is in the buffers, so a limit of 3 draws right after the third part.
  if (longestRun_ != 0 && parts_ >= longestRun_) Flush();
}

void SpriteBatch::Quad(const SDL_FPoint (&corners)[4], SDL_Color color, float u0, float v0,
                       float u1, float v1) {
  // Indices count from the start of the whole buffer, so a second quad uses 4, 5, 6 and 4, 6, 7.
  // Corners run clockwise from the top left, and the two triangles share the diagonal from corner
  // 0 to corner 2.
  const int first = static_cast<int>(vertices_.size());
  vertices_.push_back({corners[0], color, {u0, v0}});
  vertices_.push_back({corners[1], color, {u1, v0}});
  vertices_.push_back({corners[2], color, {u1, v1}});
  vertices_.push_back({corners[3], color, {u0, v1}});
  for (int corner : {0, 1, 2, 0, 2, 3})
    indices_.push_back(first + corner);
  Ended();
}

void SpriteBatch::Copy(SDL_Texture* texture, SDL_Color color, const SDL_FRect& dest,
                       const SDL_Rect& source, double angle, SDL_RendererFlip flip) {
  const bool exact = !software_ && angle == 0 &&
                     std::abs(dest.w - static_cast<float>(source.w)) < kSameSize &&
                     std::abs(dest.h - static_cast<float>(source.h)) < kSameSize;
  // One pixel, as a fill is, looks the same however it is sampled.
  const bool uniform = !software_ && source.w == 1 && source.h == 1;
  Begin(texture, SDL_BLENDMODE_BLEND, exact || uniform);
  auto width = static_cast<float>(textureWidth_), height = static_cast<float>(textureHeight_);
  // Worked out after Begin, which sets the texture's size. A source at x 32, 16 wide, in a texture
  // 128 wide spans 0.25 to 0.375.
  float u0 = static_cast<float>(source.x) / width;
  float u1 = static_cast<float>(source.x + source.w) / width;
  float v0 = static_cast<float>(source.y) / height;
  float v1 = static_cast<float>(source.y + source.h) / height;
  // Mirroring swaps the texture coordinates and leaves the corners alone, so it combines with a
  // turn.
  if ((flip & SDL_FLIP_HORIZONTAL) != 0) std::swap(u0, u1);
  if ((flip & SDL_FLIP_VERTICAL) != 0) std::swap(v0, v1);
  if (exact) {
    // The size comes from the source and only the position is rounded, so one texel falls on one
    // pixel: a width of 64.004 is drawn as 64.
    auto x = std::round(dest.x), y = std::round(dest.y);
    auto w = static_cast<float>(source.w), h = static_cast<float>(source.h);
    Quad({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, color, u0, v0, u1, v1);
    return;
  }
  if (angle == 0) {
    float x = OnGrid(dest.x), y = OnGrid(dest.y), w = OnGrid(dest.w), h = OnGrid(dest.h);
    Quad({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, color, u0, v0, u1, v1);
    return;
  }
  // Clockwise on the screen, whose y grows downwards.
  const double radians = angle * std::numbers::pi / 180;
  // At 90 degrees c is 0 and s is 1, so an offset of (10, 0) becomes (0, 10): what pointed right
  // now points down.
  const auto c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
  const float cx = dest.x + dest.w / 2, cy = dest.y + dest.h / 2;
  auto turned = [&](float dx, float dy) {
    return SDL_FPoint{cx + dx * c - dy * s, cy + dx * s + dy * c};
  };
  const float hw = dest.w / 2, hh = dest.h / 2;
  Quad({turned(-hw, -hh), turned(hw, -hh), turned(hw, hh), turned(-hw, hh)}, color, u0, v0, u1, v1);
}

void SpriteBatch::Triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                            std::span<const int> indices) {
  Begin(texture, SDL_BLENDMODE_BLEND, false);
  // The caller's indices start at 0 for its own vertices, so they are shifted past those already
  // gathered.
  const int first = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (int index : indices)
    indices_.push_back(first + index);
  Ended();
}

// A texture's scale mode holds when the runs queued before are drawn, so they are drawn first.
void SpriteBatch::Sample(SDL_ScaleMode mode) {
  SDL_ScaleMode now = SDL_ScaleModeLinear;
  if (SDL_GetTextureScaleMode(texture_, &now) == 0 && now == mode) return;
  SDL_RenderFlush(target_);
  SDL_SetTextureScaleMode(texture_, mode);
}

void SpriteBatch::Flush() {
  // Reset before the early return, so the count starts afresh even when there is nothing to draw.
  parts_ = 0;
  if (vertices_.empty()) return;
  timer_([&] {
    if (texture_ != nullptr) {
      SDL_SetTextureColorMod(texture_, 255, 255, 255);
      SDL_SetTextureAlphaMod(texture_, 255);
      if (!software_) Sample(nearest_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    } else {
      // Without a texture, SDL blends geometry by the renderer's draw blend mode.
      SDL_SetRenderDrawBlendMode(target_, blend_);
    }
    SDL_RenderGeometry(target_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  });
  // Empty vertices are what tells Begin that a new run may start.
  vertices_.clear();
  indices_.clear();
}

}  // namespace tales::render
