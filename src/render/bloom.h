#pragma once
// Bloom: the frame is drawn into a picture of its own, which is shrunk to a quarter, kept where it
// is brighter than the threshold, blurred, and added back over the frame in the tint, so bright
// parts glow into their neighbourhood and dark ones stay as they are.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/draw_list.h"

namespace tales::render {

class DrawTimer;

class BloomPass {
 public:
  BloomPass(SDL_Renderer* target, DrawTimer& timer) : target_(target), timer_(timer) {}
  ~BloomPass();
  BloomPass(const BloomPass&) = delete;
  BloomPass& operator=(const BloomPass&) = delete;

  // Sends the frame's drawing into the pass's own picture of the target's size; nullptr, with
  // the drawing left on the target, when the target cannot draw into textures.
  SDL_Texture* Begin();
  // Puts the frame onto the target with the glow of its bright parts over the design area.
  void Finish(const BloomCommand& settings, const SDL_Rect& designArea);

 private:
  bool MakeSmall(int width, int height);
  void Glow(const BloomCommand& settings);

  SDL_Renderer* target_;
  DrawTimer& timer_;
  SDL_Texture* frame_ = nullptr;
  int frameWidth_ = 0, frameHeight_ = 0;
  SDL_Texture* small_ = nullptr;  // the frame shrunk, drawn into
  SDL_Texture* glow_ = nullptr;   // the blurred bright parts, written from memory
  int smallWidth_ = 0, smallHeight_ = 0;
  SDL_Rect glowing_{};  // the part of the small picture that glows at all
  std::vector<std::uint32_t> pixels_;
  std::vector<float> red_, green_, blue_, scratch_;
};

}  // namespace tales::render
