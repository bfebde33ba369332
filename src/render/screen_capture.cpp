/*
 * Draws the engine, reads the pixels back from SDL as packed RGB and encodes them as PNG. The
 * off-screen capture draws into a renderer of its own, the window reader into the window's target;
 * both draw first and read after, so a capture shows the engine as it is at the call.
 */
#include "render/screen_capture.h"

#include <SDL.h>

#include <string>

#include "engine/engine.h"
#include "render/png_file.h"
#include "render/renderer.h"

namespace tales {

Result<RgbPicture> ReadRgbPixels(SDL_Renderer* target) {
  RgbPicture picture;
  if (SDL_GetRendererOutputSize(target, &picture.width, &picture.height) != 0)
    return Failure{std::string("cannot read the screen's size: ") + SDL_GetError()};
  // Three bytes a pixel with no padding between rows, which the pitch of width * 3 below relies
  // on: 640x480 takes 921,600 bytes. The cast comes first so that the product is not worked out in
  // int.
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  if (SDL_RenderReadPixels(target, nullptr, SDL_PIXELFORMAT_RGB24, picture.pixels.data(),
                           picture.width * 3) != 0)
    return Failure{std::string("cannot read the screen: ") + SDL_GetError()};
  return picture;
}

Result<std::string> EncodeRgbPng(const RgbPicture& picture) {
  std::string bytes =
      EncodePng(picture.pixels.data(), picture.width, picture.height, picture.width * 3);
  if (bytes.empty())
    return Failure{"cannot encode a picture of " + std::to_string(picture.width) + "x" +
                   std::to_string(picture.height) + " as PNG"};
  return bytes;
}

std::shared_ptr<ScreenCapture> MakeOffscreenScreenCapture() {
  // One picture kept for the run, made again when the screen's size changes.
  auto target = std::make_shared<std::unique_ptr<OffscreenRenderer>>();
  // The reader shares ownership of the picture, so its copies draw into the same one and it lives
  // as long as they do.
  ScreenCapture::Reader reader = [target](Engine& engine) -> Result<RgbPicture> {
    const int width = engine.screen.width;
    const int height = engine.screen.height;
    std::unique_ptr<OffscreenRenderer>& picture = *target;
    try {
      // When the constructor throws, the assignment is not reached: the old picture stays, and the
      // next capture tries again.
      if (!picture || picture->width() != width || picture->height() != height)
        picture = std::make_unique<OffscreenRenderer>(width, height);
    } catch (const std::exception& failure) {
      return Failure{failure.what()};
    }
    picture->Draw(engine);
    return picture->ReadPixels();
  };
  return std::make_shared<ScreenCapture>(std::move(reader), EncodeRgbPng);
}

ScreenCapture::Reader WindowScreenReader(Renderer& renderer, SDL_Renderer* target) {
  return [&renderer, target](Engine& engine) {
    renderer.Draw(engine);
    return ReadRgbPixels(target);
  };
}

}  // namespace tales
