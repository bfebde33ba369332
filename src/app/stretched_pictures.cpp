#include "app/stretched_pictures.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/build_scenes.h"
#include "base/errors.h"
#include "base/json_depth.h"
#include "engine/scene_loader.h"

namespace tales::app {
namespace {

struct PixelSize {
  long width = 0;
  long height = 0;
};

long BigEndian(const std::string& bytes, std::size_t at) {
  long value = 0;
  for (std::size_t i = at; i < at + 4; ++i)
    value = value * 256 + static_cast<unsigned char>(bytes[i]);
  return value;
}

// The size a PNG file's header gives; none for a file that is no PNG.
bool ReadPngSize(const std::filesystem::path& file, PixelSize& size) {
  std::string start(24, '\0');
  std::ifstream in(file, std::ios::binary);
  if (!in.read(start.data(), static_cast<std::streamsize>(start.size()))) return false;
  if (start.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || start.compare(12, 4, "IHDR") != 0)
    return false;
  size = {BigEndian(start, 16), BigEndian(start, 20)};
  return true;
}

long DesignPixels(float units) {
  return std::lround(std::abs(units) * kDesignPixelsPerUnit);
}

void CheckScene(const SceneEntry& scene, std::ostream& out) {
  std::ifstream in(scene.file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text.str(), JsonDepthLimit(scene.file.string()));
  } catch (const std::exception&) {
    return;
  }
  auto sprites = root.is_object() ? root.find("sprites") : root.end();
  if (sprites == root.end() || !sprites->is_object()) return;
  for (const auto& [name, data] : sprites->items()) {
    SpriteRef sprite;
    try {
      sprite = ReadSprite(name, data, scene.file.parent_path());
    } catch (const DataError&) {
      continue;
    }
    PixelSize picture;
    if (sprite->shape != SpriteShape::Image || sprite->file.extension() != ".png" ||
        !ReadPngSize(sprite->file, picture))
      continue;
    long width = DesignPixels(sprite->size.x), height = DesignPixels(sprite->size.y);
    if (width <= picture.width && height <= picture.height) continue;
    out << scene.file.string() << ": sprite '" << name
        << "': warning: " << sprite->file.filename().string() << " has " << picture.width << "x"
        << picture.height << " pixels but is drawn at " << width << "x" << height
        << " on the design screen, so it looks blurred\n";
  }
}

}  // namespace

void WarnOfStretchedPictures(const std::filesystem::path& folder, std::ostream& out) {
  std::vector<SceneEntry> scenes;
  try {
    scenes = FindBuildScenes(folder);
  } catch (const std::exception&) {
    return;
  }
  for (const SceneEntry& scene : scenes)
    CheckScene(scene, out);
}

}  // namespace tales::app
