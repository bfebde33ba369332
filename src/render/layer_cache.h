#pragma once
// The sorting layers at the bottom of a frame that stay as they were, kept in a picture of their
// own on a device. A page at rest mostly stands still while a few things move above it (fireflies,
// a swelling glow): once its lower layers have come out the same two frames in a row they are
// drawn, with their lights, into the picture, and each later frame copies it pixel for pixel in
// place of drawing them again, until one of them changes.
//
// A layer's digest covers all it shows (its commands, their lights); the frame's base digest
// covers what every layer depends on (the target's size, the view, the background, the pictures
// made so far).

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tales::render {

class DrawTimer;

class LayerCache {
 public:
  LayerCache(SDL_Renderer* target, DrawTimer& timer) : target_(target), timer_(timer) {}
  ~LayerCache();
  LayerCache(const LayerCache&) = delete;
  LayerCache& operator=(const LayerCache&) = delete;

  // Called once a frame with the digests of its layers, bottom first: how many of them the
  // picture holds (0: draw them all), and how many more are worth keeping now (0: none), those
  // that came out as in the frame before.
  struct Plan {
    std::size_t held = 0;
    std::size_t toKeep = 0;
  };
  Plan Next(std::uint64_t base, std::span<const std::uint64_t> layers);

  // Clears the picture, of the size of `current` (what is drawn into now, nullptr for the
  // renderer's own target), and sends the drawing to it; nullptr when it cannot be made, the
  // drawing left where it was.
  SDL_Texture* BeginKeeping(SDL_Texture* current);
  // The picture now holds the first `count` layers of the frame given last.
  void Kept(std::size_t count);
  // Copies the picture's `area` onto `current`, as it is.
  void Show(SDL_Texture* current, const SDL_Rect& area);
  // The picture itself, for a frame of still layers alone.
  SDL_Texture* picture() const { return picture_; }

 private:
  SDL_Renderer* target_;
  DrawTimer& timer_;
  SDL_Texture* picture_ = nullptr;
  int width_ = 0, height_ = 0;
  bool unmade_ = false;              // the picture could not be made at this size
  std::vector<std::uint64_t> last_;  // the frame given last
  std::uint64_t lastBase_ = 0;
  bool haveLast_ = false;
  std::vector<std::uint64_t> held_;  // of the layers in the picture
  std::uint64_t heldBase_ = 0;
};

}  // namespace tales::render
