#pragma once
// Assets that scene data refers to by name: sprites (image files or drawn shapes) and sound clips.

#include <filesystem>
#include <memory>
#include <string>

#include "base/math.h"

namespace tales {

// A soft dot is a round spot fading from its centre to its rim, for particles and glows.
enum class SpriteShape { Image, Rectangle, RoundedRectangle, Circle, SoftDot };

struct Sprite {
  std::string name;
  SpriteShape shape = SpriteShape::Rectangle;
  std::filesystem::path file;  // for SpriteShape::Image
  Color color;                 // fill of a drawn shape
  Vec2 size{1, 1};             // in world units
  std::string label;           // drawn over a shape, so demo art needs no binary files
  Color labelColor{0, 0, 0, 1};
  int labelSize = 0;  // in design pixels, so a row of covers can share one; 0 fits the shape
};

struct SoundClip {
  std::string name;
  std::filesystem::path file;
};

using SpriteRef = std::shared_ptr<const Sprite>;
using SoundRef = std::shared_ptr<const SoundClip>;

}  // namespace tales
