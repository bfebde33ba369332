#pragma once
// The 2D lights of a frame. A sorting layer's global light tints everything it draws; its point
// lights add light around them: the layer is drawn once more as authored, over black, multiplied
// by a map of the point lights and added onto the frame, so what the layer shows gets brighter
// near a light and the space between its drawings stays as it was.

#include <SDL.h>

#include <functional>
#include <map>
#include <span>
#include <string_view>

#include "base/math.h"
#include "engine/draw_list.h"
#include "render/painter.h"

namespace tales::render {

class DrawTimer;

class Lighting {
 public:
  Lighting(SDL_Renderer* target, DrawTimer& timer) : target_(target), timer_(timer) {}
  ~Lighting();
  Lighting(const Lighting&) = delete;
  Lighting& operator=(const Lighting&) = delete;

  // The lights of the frame to draw; they stay the list's, read until the frame is drawn.
  void SetLights(std::span<const LightCommand> lights) { lights_ = lights; }

  // What the layer's drawings are multiplied by: its global lights added up, or white (the scene
  // as authored) when none lights it.
  Color Ambient(std::string_view layer) const;
  bool HasPointLights(std::string_view layer) const;
  // Adds the point lights' share of the layer that `drawLayer` draws to `frame` (nullptr: the
  // renderer's own target). Does nothing when the target cannot draw into textures.
  void AddPointLights(std::string_view layer, const View& view, const SDL_Rect& designArea,
                      SDL_Texture* frame, const std::function<void()>& drawLayer);

 private:
  bool MakeTargets(int width, int height);
  SDL_Texture* Glow(float falloff);

  SDL_Renderer* target_;
  DrawTimer& timer_;
  std::span<const LightCommand> lights_;
  SDL_Texture* layer_ = nullptr;
  SDL_Texture* map_ = nullptr;
  int width_ = 0, height_ = 0;
  std::map<int, SDL_Texture*> glows_;  // by falloff in hundredths
};

}  // namespace tales::render
