#pragma once
// Coverage masks of the drawn sprite shapes: white pixels whose opacity is the share of each
// pixel inside the shape, so a tint gives the colour and the edges stay smooth.

#include "engine/assets.h"

struct SDL_Surface;

namespace tales::render {

// The corner radius of a rounded rectangle, as a share of its shorter side.
inline constexpr float kCornerShare = 0.2f;

// A new ARGB surface of width x height (both at least 1); nullptr when SDL has no memory.
SDL_Surface* DrawMask(SpriteShape shape, int width, int height);

}  // namespace tales::render
