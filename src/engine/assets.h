#pragma once
// Assets that scene data refers to by name: sprites (image files or drawn shapes), sound clips and
// video clips.

#include <filesystem>
#include <memory>
#include <string>

#include "base/math.h"

namespace tales {

// Debian's openclipart-svg puts its public-domain drawings here; a sprite's "drawing" names one by
// its path below this folder.
inline constexpr const char* kDrawingsFolder = "/usr/share/openclipart/svg";

// The design screen (1280x720) shows 10 world units of height.
inline constexpr float kDesignPixelsPerUnit = 72;

// A soft dot is a round spot fading from its centre to its rim, for particles and glows.
enum class SpriteShape { Image, Rectangle, RoundedRectangle, Circle, SoftDot };

struct Sprite {
  std::string name;
  SpriteShape shape = SpriteShape::Rectangle;
  std::filesystem::path file;  // for SpriteShape::Image: a PNG or an SVG
  std::string drawing;         // when `file` is a drawing of kDrawingsFolder, its path there
  Color color;                 // fill of a drawn shape
  Vec2 size{1, 1};             // in world units
  std::string label;           // drawn over a shape, so demo art needs no binary files
  Color labelColor{0, 0, 0, 1};
  int labelSize = 0;  // in design pixels, so a row of covers can share one; 0 fits the shape
  // A cover: a rounded card under the picture, and a plate along its foot that carries the
  // label, so a title never sits on the picture. Transparent leaves either out.
  Color card{0, 0, 0, 0};
  Color band{0, 0, 0, 0};
};

struct SoundClip {
  std::string name;
  std::filesystem::path file;
};

struct VideoClip {
  std::string name;
  std::filesystem::path file;
};

using SpriteRef = std::shared_ptr<const Sprite>;
using SoundRef = std::shared_ptr<const SoundClip>;
using VideoRef = std::shared_ptr<const VideoClip>;

}  // namespace tales
