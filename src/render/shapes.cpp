#include "render/shapes.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tales::render {
namespace {

// Distance in pixels from a point to the outline, negative inside; the point is relative to the
// centre of a box of half size (hx, hy).
float EllipseDistance(float x, float y, float hx, float hy) {
  float nx = x / hx, ny = y / hy;
  float length = std::sqrt(nx * nx + ny * ny);
  return (length - 1) * std::min(hx, hy);
}

float RoundedBoxDistance(float x, float y, float hx, float hy) {
  float radius = kCornerShare * 2 * std::min(hx, hy);
  float qx = std::abs(x) - (hx - radius), qy = std::abs(y) - (hy - radius);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

SDL_Surface* DrawMask(SpriteShape shape, int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  float hx = static_cast<float>(width) / 2, hy = static_cast<float>(height) / 2;
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  for (int row = 0; row < height; ++row) {
    auto* line = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(row) *
                                                               surface->pitch);
    float y = static_cast<float>(row) + 0.5f - hy;
    for (int column = 0; column < width; ++column) {
      float x = static_cast<float>(column) + 0.5f - hx;
      float distance = 0;
      switch (shape) {
        case SpriteShape::Circle:
          distance = EllipseDistance(x, y, hx, hy);
          break;
        case SpriteShape::RoundedRectangle:
          distance = RoundedBoxDistance(x, y, hx, hy);
          break;
        default:
          distance = -1;
      }
      float coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
      auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255));
      line[column] = (alpha << 24) | 0x00ffffffu;
    }
  }
  return surface;
}

}  // namespace tales::render
