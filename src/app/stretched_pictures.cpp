/*
 * Compares the size at which a scene draws each PNG sprite with the size in the picture's own
 * header. Only the first 24 bytes of a file are read, so no picture is decoded. Sprites that are
 * not images, have another extension or have no readable PNG header are passed over silently.
 */
#include "app/stretched_pictures.h"

#include <cmath>
#include <fstream>
#include <string>

#include "engine/scene_loader.h"

namespace tales::app {
namespace {

struct PixelSize {
  long width = 0;
  long height = 0;
};

// Four bytes, highest first: 0, 0, 2, 128 give 2 * 256 + 128 = 640. The cast to unsigned char
// keeps bytes above 127 from counting as negative. The caller makes sure that at + 4 bytes exist.
long BigEndian(const std::string& bytes, std::size_t at) {
  long value = 0;
  for (std::size_t i = at; i < at + 4; ++i)
    value = value * 256 + static_cast<unsigned char>(bytes[i]);
  return value;
}

// The size a PNG file's header gives; none for a file that is no PNG.
bool ReadPngSize(const std::filesystem::path& file, PixelSize& size) {
  // 24 bytes reach just past the height: signature 0-7, chunk length 8-11, "IHDR" 12-15, width
  // 16-19, height 20-23. A shorter file fails the read.
  std::string start(24, '\0');
  std::ifstream in(file, std::ios::binary);
  if (!in.read(start.data(), static_cast<std::streamsize>(start.size()))) return false;
  if (start.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || start.compare(12, 4, "IHDR") != 0)
    return false;
  size = {BigEndian(start, 16), BigEndian(start, 20)};
  return true;
}

// The sign is dropped, so a negative size is measured like a positive one.
long DesignPixels(float units) {
  return std::lround(std::abs(units) * kDesignPixelsPerUnit);
}

}  // namespace

void CheckStretchedPictures(const ParsedScene& scene, ValidationReport& report) {
  for (const auto& [name, sprite] : scene.document.sprites) {
    PixelSize picture;
    if (sprite->shape != SpriteShape::Image || sprite->file.extension() != ".png" ||
        !ReadPngSize(sprite->file, picture))
      continue;
    long width = DesignPixels(sprite->size.x), height = DesignPixels(sprite->size.y);
    // One side larger than the picture is enough for a warning; an exact match is not.
    if (width <= picture.width && height <= picture.height) continue;
    report.Warning(scene.Place() + ": sprite '" + name + "': " + sprite->file.filename().string() +
                   " has " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                   " pixels but is drawn at " + std::to_string(width) + "x" +
                   std::to_string(height) + " on the design screen, so it looks blurred");
  }
}

}  // namespace tales::app
