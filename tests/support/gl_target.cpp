/*
 * Opens a hidden window with an accelerated renderer, draws engine frames into it and reads the
 * pixels back through a PNG file as a Picture.
 */
#include "support/gl_target.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/png_file.h"
#include "services/whole_file.h"

namespace tales::testing {

GlTarget::GlTarget(int width, int height) : width_(width), height_(height) {
  // The driver is chosen when the video subsystem starts, so the hint has to come first.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  video_ = true;
  window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
  if (window_ != nullptr) target_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
}

// Undoes only the steps that succeeded, in reverse order, as the renderer depends on the window
// and both on the video subsystem.
GlTarget::~GlTarget() {
  if (target_ != nullptr) SDL_DestroyRenderer(target_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Picture GlTarget::Draw(Engine& engine, bool batched, const std::filesystem::path& file) {
  Renderer renderer(target_);
  renderer.SetBatching(batched);
  renderer.Draw(engine);
  return Read(file);
}

Picture GlTarget::Read(const std::filesystem::path& file) {
  // Three bytes per pixel with no padding between rows, which is why the pitch is width_ * 3 both
  // here and for the PNG.
  std::string rgb(static_cast<std::size_t>(width_ * height_ * 3), '\0');
  EXPECT_EQ(SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), width_ * 3),
            0);
  auto bytes = reinterpret_cast<const std::uint8_t*>(rgb.data());
  EXPECT_TRUE(ReplaceFile(file, EncodePng(bytes, width_, height_, width_ * 3)).ok());
  return LoadPicture(file);
}

}  // namespace tales::testing
