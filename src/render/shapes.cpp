/*
 * Paints white ARGB surfaces pixel by pixel, with the shape held in the alpha byte alone. DrawMask
 * turns a pixel centre's distance from the outline into coverage, while the soft dot and DrawGlow
 * fade outwards through RadialFalloff. The caller owns the surface it gets and has to free it.
 */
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
  // Scales the ellipse to a unit circle and turns the excess back into pixels by the shorter half
  // axis. That is exact for a circle and an estimate otherwise: with hx 20 and hy 10, the point
  // (22, 0) gives about 1, though it lies 2 pixels out.
  float nx = x / hx, ny = y / hy;
  float length = std::sqrt(nx * nx + ny * ny);
  return (length - 1) * std::min(hx, hy);
}

float RoundedBoxDistance(float x, float y, float hx, float hy) {
  float radius = kCornerShare * 2 * std::min(hx, hy);
  // Measured from the inner box whose corners are the centres of the rounding arcs. Where both are
  // positive the distance is round; inside, the larger one leads to the nearest edge. At the
  // centre of a 100x50 box the radius is 10, qx is -40 and qy -15, which gives -25.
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
    // Rows are found by the pitch, as SDL may pad them beyond width * 4 bytes.
    auto* line = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(row) *
                                                               surface->pitch);
    // Measured at the pixel's centre, so the mask is symmetrical: four rows lie at -1.5, -0.5, 0.5
    // and 1.5.
    float y = static_cast<float>(row) + 0.5f - hy;
    for (int column = 0; column < width; ++column) {
      float x = static_cast<float>(column) + 0.5f - hx;
      // The share of the pixel inside the outline, so edges stay smooth.
      auto inside = [](float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); };
      // Shapes without a case below fill the whole box.
      float coverage = 1;
      switch (shape) {
        case SpriteShape::Circle:
          coverage = inside(EllipseDistance(x, y, hx, hy));
          break;
        case SpriteShape::RoundedRectangle:
          coverage = inside(RoundedBoxDistance(x, y, hx, hy));
          break;
        case SpriteShape::SoftDot:
          coverage = RadialFalloff(std::hypot(x / hx, y / hy), 2);
          break;
        default:
          break;
      }
      // Half coverage gives 127.5, rounded to 128.
      auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255));
      line[column] = (alpha << 24) | 0x00ffffffu;
    }
  }
  return surface;
}

float RadialFalloff(float distance, float falloff) {
  // Returning here keeps the base of pow from going negative, which would give NaN for a
  // fractional falloff.
  if (distance >= 1) return 0;
  return std::pow(1 - std::max(distance, 0.0f), falloff);
}

SDL_Surface* DrawGlow(int size, float falloff) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  float half = static_cast<float>(size) / 2;
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  for (int row = 0; row < size; ++row) {
    auto* line = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(row) *
                                                               surface->pitch);
    // Scaled so that the glow's rim, at 1, touches the middle of each side; the corners lie beyond
    // it and stay clear.
    float y = (static_cast<float>(row) + 0.5f - half) / half;
    for (int column = 0; column < size; ++column) {
      float x = (static_cast<float>(column) + 0.5f - half) / half;
      float share = RadialFalloff(std::hypot(x, y), falloff);
      line[column] = (static_cast<std::uint32_t>(std::lround(share * 255)) << 24) | 0x00ffffffu;
    }
  }
  return surface;
}

}  // namespace tales::render
