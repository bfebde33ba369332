#include "render/picture_file.h"

#include <SDL.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "render/svg_picture.h"

namespace tales::render {
namespace {

bool IsPng(const std::string& bytes) {
  return bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

// libpng's own reader: it stops at the end of the bytes, where SDL_image's could go on reading a
// broken file for ever, and it tells the size before it makes room for the pixels.
SDL_Surface* DecodePng(const std::string& bytes, std::string& problem) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    problem = image.message;
    return nullptr;
  }
  std::unique_ptr<png_image, decltype(&png_image_free)> reading(&image, &png_image_free);
  if (image.width > kLargestDrawing || image.height > kLargestDrawing) {
    problem = std::to_string(image.width) + "x" + std::to_string(image.height) +
              " pixels, more than " + std::to_string(kLargestDrawing) + " a side";
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(image.width), static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    problem = SDL_GetError();
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
    problem = image.message;
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

}  // namespace

SDL_Surface* LoadPictureFile(const std::filesystem::path& file, std::string& problem) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && !in) {
    problem = "it cannot be read";
    return nullptr;
  }
  if (IsPng(bytes)) return DecodePng(bytes, problem);
  problem = "it is not a PNG picture";
  return nullptr;
}

}  // namespace tales::render
