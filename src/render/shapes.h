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

// How much of a round glow reaches a point at `distance` (0 at the centre, 1 at the rim and
// beyond): 1 - distance raised to `falloff`, so 1 fades evenly and larger ones keep to the centre.
float RadialFalloff(float distance, float falloff);
// A white ARGB surface of size x size whose opacity is RadialFalloff from its centre.
SDL_Surface* DrawGlow(int size, float falloff);

}  // namespace tales::render
