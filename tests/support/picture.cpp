/*
 * Moves pictures between files and plain pixel lists through SDL surfaces, fixed at 24-bit RGB so
 * that three bytes in a row are one pixel. Pixels are copied out, so a Picture holds nothing that
 * SDL owns. Failures in SDL or SDL_image become std::runtime_error.
 */
#include "support/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace tales::testing {

// A difference equal to the tolerance still passes: with 2, channel values 100 and 102 are near,
// 100 and 103 are not.
bool Near(Pixel a, Pixel b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

Picture LoadPicture(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr)
    throw std::runtime_error("not a picture: " + file.string() + ": " + IMG_GetError());
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) throw std::runtime_error(SDL_GetError());
  Picture picture;
  picture.width = rgb->w;
  picture.height = rgb->h;
  const auto* bytes = static_cast<const std::uint8_t*>(rgb->pixels);
  for (int y = 0; y < rgb->h; ++y)
    for (int x = 0; x < rgb->w; ++x) {
      // Rows are stepped by pitch rather than width * 3, since SDL may pad them.
      const std::uint8_t* p = bytes + y * rgb->pitch + x * 3;
      picture.pixels.push_back({p[0], p[1], p[2]});
    }
  SDL_FreeSurface(rgb);
  return picture;
}

void WritePicture(const std::filesystem::path& file, int width, int height, Pixel color) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) throw std::runtime_error(SDL_GetError());
  SDL_FillRect(surface, nullptr,
               SDL_MapRGB(surface->format, static_cast<std::uint8_t>(color.r),
                          static_cast<std::uint8_t>(color.g), static_cast<std::uint8_t>(color.b)));
  int written = IMG_SavePNG(surface, file.c_str());
  // Freed before the result is checked, so a failed save does not leak the surface.
  SDL_FreeSurface(surface);
  if (written != 0) throw std::runtime_error(IMG_GetError());
}

}  // namespace tales::testing
