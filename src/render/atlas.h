#pragma once
// Pages that hold many small pictures the renderer makes itself (shape masks, texts, a white
// pixel), so sprites drawn with different ones still share a texture and so a run of the sprite
// batch. Pictures are laid on shelves, left to right, each inside a border that repeats its edge,
// so smoothing at its edges finds what a texture of its own would give and never a neighbour. A
// page is let go once every picture on it has been.

#include <SDL.h>

#include <vector>

namespace tales::render {

// Where a picture lies: on a page, or alone in a texture of its own size.
struct TexturePart {
  SDL_Texture* texture = nullptr;  // nullptr: nothing to draw
  SDL_Rect area{};
};

class Atlas {
 public:
  static constexpr int kPageSize = 1024;
  // Pictures wider or taller than this get textures of their own: a line of text fits.
  static constexpr int kWidest = 512;
  static constexpr int kTallest = 256;

  explicit Atlas(SDL_Renderer* target) : target_(target) {}
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Copies `pixels` (ARGB8888) onto a page; nothing when it is too large or SDL fails.
  TexturePart Add(const SDL_Surface& pixels);
  // The picture at `part` is no longer drawn.
  void Release(const TexturePart& part);
  std::size_t pages() const { return pages_.size(); }

 private:
  struct Page {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0;  // where the next picture goes on the current shelf
    int shelfHeight = 0;
    int pictures = 0;  // still drawn
  };
  bool Place(Page& page, int width, int height, SDL_Rect& at);

  SDL_Renderer* target_;
  std::vector<Page> pages_;  // the last one is filled
  std::vector<Uint32> bordered_;
};

}  // namespace tales::render
