#include "render/streamed_pictures.h"

#include <SDL.h>

#include <string>

#include "base/log.h"

namespace tales::render {

StreamedPictures::~StreamedPictures() {
  for (auto& [picture, entry] : entries_)
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* StreamedPictures::Texture(const PixelPicture& picture) {
  if (picture.bgra == nullptr || picture.width <= 0 || picture.height <= 0) return nullptr;
  Entry& entry = entries_[&picture];
  entry.drawn = true;
  if (entry.texture != nullptr &&
      (entry.width != picture.width || entry.height != picture.height)) {
    SDL_DestroyTexture(entry.texture);
    entry = {};
  }
  if (entry.texture == nullptr) {
    entry.texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height);
    if (entry.texture == nullptr) {
      if (!failed_) Log(std::string("Cannot make a texture for a video: ") + SDL_GetError());
      failed_ = true;
      entries_.erase(&picture);
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.width = picture.width;
    entry.height = picture.height;
  }
  if (entry.version != picture.version) {
    SDL_UpdateTexture(entry.texture, nullptr, picture.bgra, picture.pitch);
    entry.version = picture.version;
  }
  return entry.texture;
}

void StreamedPictures::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.drawn) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
      continue;
    }
    it->second.drawn = false;
    ++it;
  }
}

}  // namespace tales::render
