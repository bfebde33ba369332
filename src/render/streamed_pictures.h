#pragma once
// Streaming textures for pictures that change while they are shown (a video's frames): one per
// picture, filled again only when its version changed, and let go once it is no longer drawn.
// YUV pictures go up as they are, for the renderer (or SDL, where it cannot) to turn into colours.

#include <cstdint>
#include <unordered_map>

#include "engine/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tales::render {

class StreamedPictures {
 public:
  explicit StreamedPictures(SDL_Renderer* target) : target_(target) {}
  ~StreamedPictures();
  StreamedPictures(const StreamedPictures&) = delete;
  StreamedPictures& operator=(const StreamedPictures&) = delete;

  // The texture showing `picture`; nullptr when SDL cannot make one (logged once).
  SDL_Texture* Texture(const PixelPicture& picture);
  // Called once a frame; lets go of the textures of pictures not drawn in it.
  void EndFrame();

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    PixelLayout layout = PixelLayout::Bgra;
    YuvColors colors = YuvColors::Bt601;
    std::uint64_t version = 0;
    bool drawn = true;
  };

  SDL_Renderer* target_;
  // By the picture's address: a later picture at the same address has another version.
  std::unordered_map<const PixelPicture*, Entry> entries_;
  bool failed_ = false;
};

}  // namespace tales::render
