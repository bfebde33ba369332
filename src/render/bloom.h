#pragma once
// Bloom: the frame is drawn into a picture of its own, which is shrunk to a quarter, kept where it
// is brighter than the threshold, blurred, and added back over the frame in the tint, so bright
// parts glow into their neighbourhood and dark ones stay as they are.
//
// A renderer that draws in memory (the software one: pictures, the tour, tests) reads the quarter
// back and blurs it exactly. Any other keeps every step on its own device, with no read-back: the
// threshold is taken off each channel by a subtracting blend, raised by added copies, and the
// blur is linear halvings and a Gaussian of a few linear samples on a sixteenth of the frame,
// where the intensity is added up too, so the frame itself takes one copy of the glow.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/draw_list.h"

namespace tales::render {

class DrawTimer;

class BloomPass {
 public:
  BloomPass(SDL_Renderer* target, DrawTimer& timer);
  ~BloomPass();
  BloomPass(const BloomPass&) = delete;
  BloomPass& operator=(const BloomPass&) = delete;

  // Sends the frame's drawing into the pass's own picture of the target's size; nullptr, with
  // the drawing left on the target, when the target cannot draw into textures.
  SDL_Texture* Begin();
  // Puts the frame onto the target with the glow of its bright parts over the design area. The
  // frame may lie in `drawn`, a target texture of the same size, in place of the pass's own
  // picture (nullptr).
  void Finish(const BloomCommand& settings, const SDL_Rect& designArea,
              SDL_Texture* drawn = nullptr);

 private:
  struct Level {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  // In memory.
  bool MakeSmall(int width, int height);
  void Glow(const BloomCommand& settings);
  void FinishInMemory(const BloomCommand& settings, const SDL_Rect& designArea);
  // On the device.
  bool MakeLevels(const SDL_Rect& designArea);
  void FinishOnDevice(const BloomCommand& settings, const SDL_Rect& designArea);
  SDL_BlendMode FindTakeAway();
  void Raise(const BloomCommand& settings, const SDL_Rect& designArea);
  void Blur(const BloomCommand& settings);
  void ScaleFrame(SDL_ScaleMode mode);

  SDL_Renderer* target_;
  DrawTimer& timer_;
  bool inMemory_;
  SDL_Texture* frame_ = nullptr;
  SDL_Texture* drawn_ = nullptr;  // what holds the frame being finished
  int frameWidth_ = 0, frameHeight_ = 0;

  SDL_Texture* small_ = nullptr;  // the frame shrunk, drawn into
  SDL_Texture* glow_ = nullptr;   // the blurred bright parts, written from memory
  int smallWidth_ = 0, smallHeight_ = 0;
  SDL_Rect glowing_{};  // the part of the small picture that glows at all
  std::vector<std::uint32_t> pixels_;
  std::vector<float> red_, green_, blue_, scratch_;

  // levels_[0] is a quarter of the design area, each next half the one before; the blur comes
  // back to the quarter. `spread_` is as large as the smallest level, which is drawn into it and
  // back at each step.
  std::vector<Level> levels_;
  Level spread_;
  int levelsWidth_ = 0, levelsHeight_ = 0;
  SDL_BlendMode takeAway_ = SDL_BLENDMODE_INVALID;  // the destination less the source
};

}  // namespace tales::render
