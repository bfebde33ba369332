/*
 * Draws into a surface in memory and can write the result to a PNG file. The surface, the SDL
 * software renderer on it and the Renderer over that are made in this order and torn down in
 * reverse, because each uses the one before.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

#include "platform/log.h"
#include "platform/renderer.h"

namespace tales {

OffscreenRenderer::OffscreenRenderer(int width, int height) : width_(width), height_(height) {
  if (width < 1 || height < 1)
    throw std::runtime_error("a picture needs a size of at least 1x1, not " +
                             std::to_string(width) + "x" + std::to_string(height));
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_ != nullptr) target_ = SDL_CreateSoftwareRenderer(surface_);
  if (target_ == nullptr) {
    // Copied before the cleanup, as later SDL calls may replace the error text. The destructor
    // does not run when a constructor throws, so the surface is freed here.
    std::string problem = SDL_GetError();
    SDL_FreeSurface(surface_);
    throw std::runtime_error("cannot make a picture of " + std::to_string(width) + "x" +
                             std::to_string(height) + ": " + problem);
  }
  renderer_ = std::make_unique<Renderer>(target_);
}

OffscreenRenderer::~OffscreenRenderer() {
  renderer_.reset();
  SDL_DestroyRenderer(target_);
  SDL_FreeSurface(surface_);
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
  // The frame is opaque; three channels are all a picture of the screen needs.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
  bool saved = rgb != nullptr && IMG_SavePNG(rgb, file.c_str()) == 0;
  if (!saved) Log("Cannot write the picture " + file.string() + ": " + IMG_GetError());
  // SDL_FreeSurface accepts null, so a failed conversion needs no branch.
  SDL_FreeSurface(rgb);
  return saved;
}

}  // namespace tales
