/*
 * Draws frames without a window, through SDL's software renderer into a surface in memory, and
 * reads them back as pixels or saves them as PNG. SavePng and ReadPixels give what the last Draw
 * left in that surface.
 */
#include <SDL.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "base/log.h"
#include "render/png_file.h"
#include "render/renderer.h"
#include "render/screen_capture.h"
#include "services/whole_file.h"

namespace tales {

OffscreenRenderer::OffscreenRenderer(int width, int height) : width_(width), height_(height) {
  if (width < 1 || height < 1)
    throw std::runtime_error("a picture needs a size of at least 1x1, not " +
                             std::to_string(width) + "x" + std::to_string(height));
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_ != nullptr) target_ = SDL_CreateSoftwareRenderer(surface_);
  if (target_ == nullptr) {
    // The message is copied before the cleanup, which could change SDL's last error. The surface
    // is freed here because no destructor runs for an object whose constructor throws.
    std::string problem = SDL_GetError();
    SDL_FreeSurface(surface_);
    throw std::runtime_error("cannot make a picture of " + std::to_string(width) + "x" +
                             std::to_string(height) + ": " + problem);
  }
  renderer_ = std::make_unique<Renderer>(target_);
}

OffscreenRenderer::~OffscreenRenderer() {
  // Each of these draws through the next, so they are taken down from the outermost in.
  renderer_.reset();
  SDL_DestroyRenderer(target_);
  SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Draw(Engine& engine) {
  renderer_->Draw(engine);
  // The first pass asks for the drawings it needs; once they have been waited for, a second pass
  // can show them.
  if (renderer_->WaitForDrawings()) renderer_->Draw(engine);
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
  if (std::filesystem::exists(file) && !IsOurPicture(file)) {
    Log("Cannot write the picture " + file.string() +
        ": a file of another kind is there, and it is kept");
    return false;
  }
  // The frame is opaque; three channels are all a picture of the screen needs.
  const Result<RgbPicture> pixels = ReadPixels();
  // A failed read is passed on as the failure of the encoding, so the one check below reports
  // either.
  const Result<std::string> bytes =
      pixels ? EncodeRgbPng(*pixels) : Result<std::string>(pixels.failure());
  if (!bytes) {
    Log("Cannot write the picture " + file.string() + ": " + bytes.error());
    return false;
  }
  const Result<void> written = ReplaceFile(file, *bytes);
  if (!written)
    Log("Cannot write the picture " + file.string() + ": " + written.failure().code.message());
  return written.ok();
}

Result<RgbPicture> OffscreenRenderer::ReadPixels() const {
  return ReadRgbPixels(target_);
}

}  // namespace tales
