#include "app/pack_drawings.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/errors.h"
#include "engine/scene_loader.h"
#include "render/svg_picture.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;

// The pixels of a side of `units` world units on the design screen, at `density`.
int Pixels(float units, int density) {
  return std::max(1, static_cast<int>(std::lround(std::abs(units) * kDesignPixelsPerUnit))) *
         density;
}

}  // namespace

bool DrawingPacker::Rewrite(nlohmann::json& sprites, const std::string& where) {
  if (!sprites.is_object()) return false;
  bool changed = false;
  for (auto& [name, entry] : sprites.items())
    changed = RewriteSprite(name, entry, where) || changed;
  return changed;
}

bool DrawingPacker::RewriteSprite(const std::string& name, nlohmann::json& entry,
                                  const std::string& where) {
  SpriteRef sprite;
  try {
    sprite = ReadSprite(name, entry, folder_);
  } catch (const DataError&) {
    return false;  // the scene check says what is wrong with it
  }
  if (sprite->shape != SpriteShape::Image || !render::IsSvgFile(sprite->file)) return false;

  std::string place = where + ": sprite '" + name + "'";
  fs::path named = sprite->drawing.empty() ? fs::path(entry["file"].get<std::string>())
                                           : fs::path("drawings") / sprite->drawing;
  int width = Pixels(sprite->size.x, 1), height = Pixels(sprite->size.y, 1);
  std::string base = PictureName(named.lexically_normal().replace_extension().generic_string(),
                                 width, height, place);
  render::SvgArea area = sprite->drawing.empty() ? render::SvgArea::Page : render::SvgArea::Ink;
  for (int density : {1, 2}) {
    std::string picture = base + (density == 1 ? ".png" : "@2x.png");
    if (pictures_.count(picture) != 0) continue;
    Result<std::string> bytes =
        render::RasteriseSvgToPng(sprite->file, width * density, height * density, area);
    if (!bytes) throw std::runtime_error(place + ": " + bytes.error());
    pictures_[picture] = std::move(*bytes);
  }
  entry.erase("drawing");
  entry["file"] = base + ".png";
  return true;
}

// The drawing's own name, unless a file of the folder or a picture of another size has it.
std::string DrawingPacker::PictureName(const std::string& base, int width, int height,
                                       const std::string& where) {
  std::string sized = base + "-" + std::to_string(width) + "x" + std::to_string(height);
  for (const std::string& candidate : {base, sized}) {
    auto made = sizes_.find(candidate);
    if (made != sizes_.end()) {
      if (made->second == std::pair{width, height}) return candidate;
      continue;
    }
    if (fs::exists(folder_ / (candidate + ".png")) || fs::exists(folder_ / (candidate + "@2x.png")))
      continue;
    sizes_[candidate] = {width, height};
    return candidate;
  }
  throw std::runtime_error(where + ": the files " + base + ".png and " + sized +
                           ".png are taken; the picture made from it needs one of these names");
}

}  // namespace tales::app
