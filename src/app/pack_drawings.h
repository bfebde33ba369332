#pragma once
// The SVG sprites of a folder being packed, turned into PNG pictures: one at the size the sprite
// is drawn on the design screen ("<name>.png") and one at twice that ("<name>@2x.png"), so that
// a packed book ships pictures only and the player needs no SVG renderer for it. A drawing of
// the clip-art folder lands under "drawings/" by its path there; an SVG drawn at two sizes gets
// a second name ending in its size.

#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/pack_jobs.h"
#include "base/errors.h"

namespace tales::app {

class DrawingPacker {
 public:
  // The drawings are drawn by `jobs`, each in a process of its own, into files under `scratch`,
  // so that a large book is not held in memory.
  DrawingPacker(std::filesystem::path folder, JobPool& jobs, std::filesystem::path scratch)
      : folder_(std::move(folder)), jobs_(jobs), scratch_(std::move(scratch)) {}

  // Rewrites the SVG sprites of a "sprites" object (names to entries) to name the pictures made
  // for them, which are drawn meanwhile; true when one changed. Anything else is left for the
  // scene check. `where` is the file.
  bool Rewrite(nlohmann::json& sprites, const std::string& where);
  // The same for one sprite entry.
  bool RewriteSprite(const std::string& name, nlohmann::json& entry, const std::string& where);

  // The files of the pictures, by their '/'-separated path in the folder, once all are drawn.
  // Throws std::runtime_error naming the file and the sprite of the first drawing that cannot be
  // drawn.
  std::map<std::string, std::filesystem::path> TakePictures();

 private:
  std::string PictureName(const std::string& base, int width, int height, const std::string& where);

  struct Drawing {
    std::string place;               // the file and the sprite
    std::vector<std::string> names;  // of the pictures at 1x and 2x
    std::shared_future<Result<std::vector<std::filesystem::path>>> pictures;
  };

  std::filesystem::path folder_;
  JobPool& jobs_;
  std::filesystem::path scratch_;
  std::vector<Drawing> drawings_;
  std::set<std::string> named_;                       // every picture asked for
  std::map<std::string, std::pair<int, int>> sizes_;  // a made picture's base name to its size
};

}  // namespace tales::app
