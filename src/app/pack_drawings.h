#pragma once
// The SVG sprites of a folder being packed, turned into PNG pictures: one at the size the sprite
// is drawn on the design screen ("<name>.png") and one at twice that ("<name>@2x.png"), so that
// a packed book ships pictures only and the player needs no SVG renderer for it. A drawing of
// the clip-art folder lands under "drawings/" by its path there; an SVG drawn at two sizes gets
// a second name ending in its size.

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace tales::app {

class DrawingPacker {
 public:
  explicit DrawingPacker(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Rewrites the SVG sprites of a "sprites" object (names to entries) to name the pictures made
  // for them; true when one changed. Anything else is left for the scene check. Throws
  // std::runtime_error naming `where` (the file) and the sprite when a drawing cannot be drawn.
  bool Rewrite(nlohmann::json& sprites, const std::string& where);
  // The same for one sprite entry.
  bool RewriteSprite(const std::string& name, nlohmann::json& entry, const std::string& where);

  // The pictures made so far, by their '/'-separated path in the folder.
  const std::map<std::string, std::string>& pictures() const { return pictures_; }

 private:
  std::string PictureName(const std::string& base, int width, int height, const std::string& where);

  std::filesystem::path folder_;
  std::map<std::string, std::string> pictures_;
  std::map<std::string, std::pair<int, int>> sizes_;  // a made picture's base name to its size
};

}  // namespace tales::app
