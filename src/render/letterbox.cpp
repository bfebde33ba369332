/*
 * Fits the design centred into a target at one scale, and converts points both ways, flipping y
 * between screen points (up from the bottom) and target pixels (down from the top).
 */
#include <algorithm>

#include "render/renderer.h"

namespace tales {

Letterbox Letterbox::Fit(int designWidth, int designHeight, int targetWidth, int targetHeight) {
  Letterbox box;
  box.designWidth = std::max(designWidth, 1);
  box.designHeight = std::max(designHeight, 1);
  float width = static_cast<float>(std::max(targetWidth, 1));
  float height = static_cast<float>(std::max(targetHeight, 1));
  // The tighter side decides: 1920x1080 in 1024x768 gives 0.533, left 0 and top 96.
  box.scale = std::min(width / static_cast<float>(box.designWidth),
                       height / static_cast<float>(box.designHeight));
  box.left = (width - box.scale * static_cast<float>(box.designWidth)) / 2;
  box.top = (height - box.scale * static_cast<float>(box.designHeight)) / 2;
  return box;
}

Vec2 Letterbox::ToScreenPoint(Vec2 targetPixel) const {
  return {(targetPixel.x - left) / scale,
          static_cast<float>(designHeight) - (targetPixel.y - top) / scale};
}

Vec2 Letterbox::ToTargetPixel(Vec2 screenPoint) const {
  return {left + screenPoint.x * scale,
          top + (static_cast<float>(designHeight) - screenPoint.y) * scale};
}

}  // namespace tales
