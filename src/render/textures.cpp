#include "render/textures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/log.h"
#include "render/fonts.h"
#include "render/shapes.h"

namespace tales::render {
namespace {

// Textures not drawn for this many frames are let go; the sweep runs every kSweepFrames.
constexpr std::uint64_t kKeepFrames = 120;
constexpr std::uint64_t kSweepFrames = 60;
// A label's letters take at most this share of its shape's height and width.
constexpr float kLabelHeightShare = 0.4f;
constexpr float kLabelWidthShare = 0.9f;
constexpr int kSmallestText = 6;

template <class V>
void AppendBytes(std::string& key, const V& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

SDL_Texture* MakeTexture(SDL_Renderer* target, SDL_Surface* surface) {
  if (surface == nullptr) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(target, surface);
  SDL_FreeSurface(surface);
  if (texture != nullptr) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Smooth edges when a texture is scaled or turned.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* target, Fonts& fonts) : target_(target), fonts_(fonts) {}

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_)
    if (entry.texture.texture != nullptr) SDL_DestroyTexture(entry.texture.texture);
}

TextureCache::Entry* TextureCache::Find(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastUsed = frame_;
  return &it->second;
}

TextureCache::Entry& TextureCache::Add(std::string key, SizedTexture texture) {
  Entry& entry = entries_[std::move(key)];
  entry.texture = texture;
  entry.lastUsed = frame_;
  return entry;
}

SDL_Texture* TextureCache::Picture(const std::filesystem::path& file, bool dense) {
  key_.assign(dense ? "P2" : "P1");
  key_ += file.native();
  if (Entry* entry = Find(key_)) return entry->texture.texture;
  std::filesystem::path chosen = file;
  if (dense && file.extension() == ".png") {
    std::filesystem::path sharper = file;
    sharper.replace_filename(file.stem().string() + "@2x.png");
    std::error_code error;
    if (std::filesystem::is_regular_file(sharper, error)) chosen = sharper;
  }
  SDL_Surface* surface = IMG_Load(chosen.c_str());
  if (surface == nullptr) Log("Cannot draw the image " + chosen.string() + ": " + IMG_GetError());
  SizedTexture texture{MakeTexture(target_, surface), 0, 0};
  return Add(key_, texture).texture.texture;
}

SDL_Texture* TextureCache::Drawing(const std::filesystem::path& file, int width, int height,
                                   SvgArea area) {
  key_.assign("D");
  AppendBytes(key_, width);
  AppendBytes(key_, height);
  AppendBytes(key_, area);
  key_ += file.native();
  if (Entry* entry = Find(key_)) return entry->texture.texture;
  std::string key = key_;
  Result<RgbaPixels> pixels = RasteriseSvg(file, width, height, area);
  SDL_Surface* surface = nullptr;
  if (pixels)
    surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels->bytes.data(), width, height, 32, width * 4,
                                                 SDL_PIXELFORMAT_RGBA32);
  else
    Log("Cannot draw the image " + pixels.error());
  SizedTexture texture{MakeTexture(target_, surface), width, height};
  return Add(std::move(key), texture).texture.texture;
}

SDL_Texture* TextureCache::Mask(SpriteShape shape, int width, int height) {
  key_.assign("M");
  AppendBytes(key_, shape);
  AppendBytes(key_, width);
  AppendBytes(key_, height);
  if (Entry* entry = Find(key_)) return entry->texture.texture;
  SizedTexture texture{MakeTexture(target_, DrawMask(shape, width, height)), width, height};
  return Add(key_, texture).texture.texture;
}

SDL_Texture* TextureCache::WhitePixel() {
  key_.assign("W");
  if (Entry* entry = Find(key_)) return entry->texture.texture;
  SizedTexture texture{MakeTexture(target_, DrawMask(SpriteShape::Rectangle, 1, 1)), 1, 1};
  return Add(key_, texture).texture.texture;
}

SizedTexture TextureCache::Text(std::string_view text, int pixelSize, Rgb color,
                                TextAlignment alignment, int wrapWidth) {
  key_.assign("T");
  AppendBytes(key_, pixelSize);
  AppendBytes(key_, color);
  AppendBytes(key_, alignment);
  AppendBytes(key_, wrapWidth);
  key_ += text;
  if (Entry* entry = Find(key_)) return entry->texture;
  return Add(key_, Rasterise(text, pixelSize, color, alignment, wrapWidth)).texture;
}

SizedTexture TextureCache::Label(std::string_view text, int boxWidth, int boxHeight, int pixelSize,
                                 Rgb color) {
  key_.assign("L");
  AppendBytes(key_, boxWidth);
  AppendBytes(key_, boxHeight);
  AppendBytes(key_, pixelSize);
  AppendBytes(key_, color);
  key_ += text;
  if (Entry* entry = Find(key_)) return entry->texture;
  std::string key = key_;
  if (pixelSize > 0)
    return Add(std::move(key), Rasterise(text, pixelSize, color, TextAlignment::Center, 0)).texture;
  // The lines share the height; the widest of them must fit the width.
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  int size =
      std::max(kSmallestText,
               static_cast<int>(std::lround(static_cast<float>(boxHeight) * kLabelHeightShare /
                                            static_cast<float>(lines.size()))));
  if (TTF_Font* font = fonts_.AtSize(size)) {
    int widest = 0;
    for (const std::string& line : lines) {
      int width = 0, height = 0;
      if (TTF_SizeUTF8(font, line.c_str(), &width, &height) == 0) widest = std::max(widest, width);
    }
    if (static_cast<float>(widest) > kLabelWidthShare * static_cast<float>(boxWidth))
      size = std::max(kSmallestText,
                      static_cast<int>(static_cast<float>(size) * kLabelWidthShare *
                                       static_cast<float>(boxWidth) / static_cast<float>(widest)));
  }
  SizedTexture texture = Rasterise(text, size, color, TextAlignment::Center, 0);
  return Add(std::move(key), texture).texture;
}

SizedTexture TextureCache::Rasterise(std::string_view text, int pixelSize, Rgb color,
                                     TextAlignment alignment, int wrapWidth) {
  if (text.empty() || pixelSize < 1) return {};
  TTF_Font* font = fonts_.AtSize(pixelSize);
  if (font == nullptr) return {};
  TTF_SetFontWrappedAlign(font, alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
  std::string copy(text);
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, copy.c_str(), SDL_Color{color.r, color.g, color.b, 255},
                                     static_cast<Uint32>(std::max(wrapWidth, 0)));
  if (surface == nullptr) return {};
  SizedTexture texture{nullptr, surface->w, surface->h};
  texture.texture = MakeTexture(target_, surface);
  return texture;
}

void TextureCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepFrames != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed + kKeepFrames < frame_) {
      if (it->second.texture.texture != nullptr) SDL_DestroyTexture(it->second.texture.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tales::render
