/*
 * Replaces the SVG pictures named in scenes by PNG files drawn ahead of time at normal and double
 * size. Rewriting a scene's sprites points each SVG entry at its future PNG and submits a drawing
 * job the first time that picture is needed. Taking the pictures waits for the jobs and returns
 * the drawn files under the names the entries now use, so it belongs after the rewriting.
 */
#include "app/pack_drawings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "base/errors.h"
#include "engine/scene_loader.h"
#include "render/drawing_process.h"
#include "render/svg_picture.h"

namespace tales::app {
namespace {

namespace fs = std::filesystem;

// The pixels of a side of `units` world units on the design screen, at `density`.
int Pixels(float units, int density) {
  // Rounding comes before the density, so a denser picture is an exact multiple of the plain one.
  // A very small side still gets one pixel.
  return std::max(1, static_cast<int>(std::lround(std::abs(units) * kDesignPixelsPerUnit))) *
         density;
}

// The pictures as files "<into>-0.png", "<into>-1.png" and so on.
Result<std::vector<fs::path>> WriteDrawn(const Result<std::vector<std::string>>& drawn,
                                         const fs::path& into) {
  if (!drawn) return drawn.failure();
  std::vector<fs::path> files;
  for (const std::string& bytes : *drawn) {
    files.push_back(into.string() + "-" + std::to_string(files.size()) + ".png");
    std::ofstream out(files.back(), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) return Failure{files.back().string() + ": cannot be written"};
  }
  return files;
}

}  // namespace

bool DrawingPacker::Rewrite(nlohmann::json& sprites, const std::string& where) {
  if (!sprites.is_object()) return false;
  bool changed = false;
  // The call stands left of `||` on purpose: the other way round, the first change would keep all
  // later sprites from being rewritten.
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
  // A sprite with a drawing gets its picture under "drawings/"; others keep the path they gave as
  // their file.
  fs::path named = sprite->drawing.empty() ? fs::path(entry["file"].get<std::string>())
                                           : fs::path("drawings") / sprite->drawing;
  int width = Pixels(sprite->size.x, 1), height = Pixels(sprite->size.y, 1);
  std::string base = PictureName(named.lexically_normal().replace_extension().generic_string(),
                                 width, height, place);
  render::SvgArea area = sprite->drawing.empty() ? render::SvgArea::Page : render::SvgArea::Ink;
  // Sprites that come to the same picture name share one job: the second only has its entry
  // changed.
  if (named_.insert(base + ".png").second) {
    named_.insert(base + "@2x.png");
    std::vector<render::PixelSize> sizes = {{width, height}, {width * 2, height * 2}};
    // The set has just grown, so its size is a number no earlier job had, and jobs running side by
    // side do not write to the same files.
    const fs::path into = scratch_ / std::to_string(named_.size());
    drawings_.push_back({place,
                         {base + ".png", base + "@2x.png"},
                         jobs_.Submit([file = sprite->file, sizes, area, into] {
                           return WriteDrawn(render::DrawSvgApart(file, sizes, area), into);
                         })});
  }
  entry.erase("drawing");
  entry["file"] = base + ".png";
  return true;
}

std::map<std::string, fs::path> DrawingPacker::TakePictures() {
  std::map<std::string, fs::path> pictures;
  for (const Drawing& drawing : drawings_) {
    // Waits for this job to end. Its files are in the order of the sizes asked for, plain then
    // double, which is also the order of the names.
    const Result<std::vector<fs::path>>& drawn = drawing.pictures.get();
    if (!drawn) throw std::runtime_error(drawing.place + ": " + drawn.error());
    for (std::size_t i = 0; i < drawing.names.size(); ++i)
      pictures[drawing.names[i]] = (*drawn)[i];
  }
  drawings_.clear();
  return pictures;
}

// The drawing's own name, unless a file of the folder or a picture of another size has it.
std::string DrawingPacker::PictureName(const std::string& base, int width, int height,
                                       const std::string& where) {
  // If "art/fox" is made at 100x50 and then wanted at 200x100, the second becomes
  // "art/fox-200x100"; asking for 100x50 again returns "art/fox".
  std::string sized = base + "-" + std::to_string(width) + "x" + std::to_string(height);
  for (const std::string& candidate : {base, sized}) {
    auto made = sizes_.find(candidate);
    if (made != sizes_.end()) {
      if (made->second == std::pair{width, height}) return candidate;
      continue;
    }
    // Either file being there rules the name out, since both the plain and the "@2x" picture will
    // be stored under it.
    if (fs::exists(folder_ / (candidate + ".png")) || fs::exists(folder_ / (candidate + "@2x.png")))
      continue;
    sizes_[candidate] = {width, height};
    return candidate;
  }
  throw std::runtime_error(where + ": the files " + base + ".png and " + sized +
                           ".png are taken; the picture made from it needs one of these names");
}

}  // namespace tales::app
