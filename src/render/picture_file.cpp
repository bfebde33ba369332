#include "render/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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

bool IsJpeg(const std::string& bytes) {
  return bytes.size() >= 3 && bytes.compare(0, 3, "\xff\xd8\xff") == 0;
}

// The width and height in a JPEG's frame header, found by walking its segments; none when the
// walk ends before one.
std::optional<std::pair<int, int>> JpegSize(const std::string& bytes) {
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  std::size_t at = 2;
  while (at + 9 <= bytes.size() && byte(at) == 0xff) {
    const unsigned char marker = byte(at + 1);
    // The frame headers: every SOFn but the huffman table, extension and arithmetic table ones.
    if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
      return std::pair{byte(at + 7) << 8 | byte(at + 8), byte(at + 5) << 8 | byte(at + 6)};
    at += 2 + (std::size_t{byte(at + 2)} << 8 | byte(at + 3));
  }
  return std::nullopt;
}

// SDL_image's reader, once the frame header says the size is one that can be shown.
SDL_Surface* DecodeJpeg(const std::string& bytes, std::string& problem) {
  const auto size = JpegSize(bytes);
  if (!size) {
    problem = "its size cannot be found";
    return nullptr;
  }
  if (size->first > kLargestDrawing || size->second > kLargestDrawing) {
    problem = std::to_string(size->first) + "x" + std::to_string(size->second) +
              " pixels, more than " + std::to_string(kLargestDrawing) + " a side";
    return nullptr;
  }
  SDL_RWops* reader = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = reader != nullptr ? IMG_LoadJPG_RW(reader) : nullptr;
  if (reader != nullptr) SDL_RWclose(reader);
  if (surface == nullptr) problem = IMG_GetError();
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
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, problem);
  problem = "it is not a PNG or JPEG picture";
  return nullptr;
}

}  // namespace tales::render
