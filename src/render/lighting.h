#pragma once
// The 2D lights of a frame. A sorting layer's global light tints everything it draws; its point
// lights add light around them: the layer is drawn once more as authored, over black, multiplied
// by a map of the point lights and added onto the frame, so what the layer shows gets brighter
// near a light and the space between its drawings stays as it was.

#include <SDL.h>

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "base/math.h"
#include "render/painter.h"

namespace tales {
class Light2D;
}

namespace tales::render {

class DrawTimer;

struct LightInFrame {
  const Light2D* light = nullptr;
  Vec2 position;  // world units
  float radius = 0;
};

class Lighting {
 public:
  Lighting(SDL_Renderer* target, DrawTimer& timer) : target_(target), timer_(timer) {}
  ~Lighting();
  Lighting(const Lighting&) = delete;
  Lighting& operator=(const Lighting&) = delete;

  // The lights of this frame, found while its drawables are collected.
  std::vector<LightInFrame>& lights() { return lights_; }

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
  std::vector<LightInFrame> lights_;
  SDL_Texture* layer_ = nullptr;
  SDL_Texture* map_ = nullptr;
  int width_ = 0, height_ = 0;
  std::map<int, SDL_Texture*> glows_;  // by falloff in hundredths
};

}  // namespace tales::render
