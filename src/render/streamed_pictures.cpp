/*
 * Keeps a streaming texture for each picture being drawn and uploads pixels when the picture's
 * version changes. Texture finds or makes the entry, replaces it when size, layout or colours
 * differ, and marks it as drawn; EndFrame drops the entries without that mark and clears it on the
 * rest. EndFrame therefore belongs after all of a frame's calls to Texture.
 */
#include "render/streamed_pictures.h"

#include <SDL.h>

#include <string>

#include "base/log.h"

namespace tales::render {

// The renderer has to be alive still, as SDL destroys a renderer's textures along with it.
StreamedPictures::~StreamedPictures() {
  for (auto& [picture, entry] : entries_)
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
}

namespace {

Uint32 TextureFormat(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Yuv420:
      return SDL_PIXELFORMAT_IYUV;
    case PixelLayout::Nv12:
      return SDL_PIXELFORMAT_NV12;
    case PixelLayout::Bgra:
      break;
  }
  // SDL names this format by the 32-bit word, so on a little-endian machine its bytes lie in
  // memory as B, G, R, A.
  return SDL_PIXELFORMAT_ARGB8888;
}

// SDL keeps one conversion for all YUV textures; it is read when a texture is made and filled.
void UseColors(const PixelPicture& picture) {
  if (picture.layout == PixelLayout::Bgra) return;
  switch (picture.colors) {
    case YuvColors::Bt601:
      SDL_SetYUVConversionMode(SDL_YUV_CONVERSION_BT601);
      break;
    case YuvColors::Bt709:
      SDL_SetYUVConversionMode(SDL_YUV_CONVERSION_BT709);
      break;
    case YuvColors::Jpeg:
      SDL_SetYUVConversionMode(SDL_YUV_CONVERSION_JPEG);
      break;
  }
}

// The layout decides how many planes are read: one for Bgra, three for Yuv420, and two for Nv12,
// whose second holds U and V interleaved.
void Upload(SDL_Texture* texture, const PixelPicture& picture) {
  const auto* const planes = picture.planes;
  const int* const pitches = picture.pitches;
  switch (picture.layout) {
    case PixelLayout::Bgra:
      SDL_UpdateTexture(texture, nullptr, planes[0], pitches[0]);
      break;
    case PixelLayout::Yuv420:
      SDL_UpdateYUVTexture(texture, nullptr, planes[0], pitches[0], planes[1], pitches[1],
                           planes[2], pitches[2]);
      break;
    case PixelLayout::Nv12:
      SDL_UpdateNVTexture(texture, nullptr, planes[0], pitches[0], planes[1], pitches[1]);
      break;
  }
}

}  // namespace

SDL_Texture* StreamedPictures::Texture(const PixelPicture& picture) {
  // Checked before the map is touched, so a picture without pixels makes no entry. One it already
  // has is not marked and goes at EndFrame.
  if (picture.planes[0] == nullptr || picture.width <= 0 || picture.height <= 0) return nullptr;
  Entry& entry = entries_[&picture];
  entry.drawn = true;
  if (entry.texture != nullptr &&
      (entry.width != picture.width || entry.height != picture.height ||
       entry.layout != picture.layout || entry.colors != picture.colors)) {
    SDL_DestroyTexture(entry.texture);
    // Also sets the version back to 0, so that the new texture does not pass for one already
    // filled, and leaves drawn at its default of true.
    entry = {};
  }
  // Set on each call, since another picture may have switched the shared mode in between.
  UseColors(picture);
  if (entry.texture == nullptr) {
    entry.texture = SDL_CreateTexture(target_, TextureFormat(picture.layout),
                                      SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height);
    if (entry.texture == nullptr) {
      if (!failed_) Log(std::string("Cannot make a texture for a video: ") + SDL_GetError());
      failed_ = true;
      // Leaves no entry with a null texture behind, and the next call tries again. The reference
      // `entry` is dead from here on.
      entries_.erase(&picture);
      return nullptr;
    }
    // The picture replaces what lies under it, and its alpha is ignored.
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.width = picture.width;
    entry.height = picture.height;
    entry.layout = picture.layout;
    entry.colors = picture.colors;
  }
  if (entry.version != picture.version) {
    Upload(entry.texture, picture);
    entry.version = picture.version;
  }
  return entry.texture;
}

void StreamedPictures::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A picture left out for one frame loses its texture and is uploaded anew when it returns.
    // Erasing gives the next iterator, so the loop does not step on as well.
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
