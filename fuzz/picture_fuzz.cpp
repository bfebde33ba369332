// PNG and JPEG pictures as sprites load them: read, unless too large, and made into a texture.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "render/picture_file.h"

namespace {

SDL_Renderer* Renderer() {
  static SDL_Renderer* renderer = [] {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    if (screen == nullptr) std::abort();
    return SDL_CreateSoftwareRenderer(screen);
  }();
  return renderer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = tales::fuzz::AsFile(data, size, "picture.png");
  std::string problem;
  SDL_Surface* surface = tales::render::LoadPictureFile(file, problem);
  if (surface == nullptr) return 0;
  if (SDL_Texture* texture = SDL_CreateTextureFromSurface(Renderer(), surface))
    SDL_DestroyTexture(texture);
  SDL_FreeSurface(surface);
  return 0;
}
