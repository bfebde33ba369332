/*
 * Turns pictures, SVG drawings, shape masks and texts into SDL textures on demand and serves them
 * again by key. A lookup builds its key in `key_` from a kind letter and its arguments and tries
 * Find; on a miss it makes a surface that goes through MakeTexture and Add, or through Pack where
 * an atlas page may be shared. Find and Add stamp the entry with the current frame, which EndFrame
 * advances and compares when it sweeps. The cache keeps ownership of the textures, so callers ask
 * again each frame instead of holding a pointer.
 */
#include "render/textures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/log.h"
#include "render/fonts.h"
#include "render/picture_file.h"
#include "render/shapes.h"

namespace tales::render {
namespace {

// Textures not drawn for this many frames are let go; the sweep runs every kSweepFrames.
constexpr std::uint64_t kKeepFrames = 120;
constexpr std::uint64_t kSweepFrames = 60;

// The bytes have a fixed length for each type, so a key needs no separators as long as its one
// part of varying length, a path or a text, comes last. `V` must have no padding, whose stray
// bytes could make equal values miss.
template <class V>
void AppendBytes(std::string& key, const V& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Takes `surface` over and frees it even when no texture could be made; a null surface gives a
// null texture.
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

TextureCache::TextureCache(SDL_Renderer* target, Fonts& fonts)
    : target_(target), fonts_(fonts), atlas_(target) {}

// Packed entries point at pages shared with others, so those are left to `atlas_`.
// SDL_DestroyRenderer frees its textures too, so the cache must go before its renderer.
TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_)
    if (!entry.packed && entry.texture.texture != nullptr)
      SDL_DestroyTexture(entry.texture.texture);
}

// Lets go of the texture but not of the map entry: the caller must erase that next, or it keeps a
// dangling pointer.
void TextureCache::Forget(Entry& entry) {
  if (entry.packed)
    atlas_.Release({entry.texture.texture, {}});
  else if (entry.texture.texture != nullptr)
    SDL_DestroyTexture(entry.texture.texture);
}

TextureCache::Entry* TextureCache::Find(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastUsed = frame_;
  return &it->second;
}

// Overwrites without freeing, so the key must be new or just forgotten. A null texture is stored
// as well: a failure is then a hit, neither tried nor logged again while the entry lives.
TextureCache::Entry& TextureCache::Add(std::string key, SizedTexture texture) {
  Entry& entry = entries_[std::move(key)];
  entry.texture = texture;
  entry.packed = false;
  entry.lastUsed = frame_;
  return entry;
}

// When the atlas gives no part, the surface gets its own texture and x and y stay 0. `packed` must
// be set with a page's texture, since it decides between Release and destroying.
TextureCache::Entry& TextureCache::Pack(std::string key, SDL_Surface* surface,
                                        SizedTexture texture) {
  if (surface != nullptr) {
    TexturePart part = atlas_.Add(*surface);
    if (part.texture != nullptr) {
      SDL_FreeSurface(surface);
      texture.texture = part.texture;
      texture.x = part.area.x;
      texture.y = part.area.y;
      Entry& entry = Add(std::move(key), texture);
      entry.packed = true;
      return entry;
    }
  }
  texture.texture = MakeTexture(target_, surface);
  return Add(std::move(key), texture);
}

SDL_Texture* TextureCache::Picture(const std::filesystem::path& file, bool dense) {
  key_.assign(dense ? "P2" : "P1");
  key_ += file.native();
  std::error_code unread;
  // Taken before the file is loaded: if it is written over during the load, the stored time is the
  // older one and the next call reads it again. A missing file gives the same minimum time at each
  // call, so it stays a hit until it appears.
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, unread);
  if (Entry* entry = Find(key_)) {
    if (entry->written == written) return entry->texture.texture;
    Forget(*entry);
    entries_.erase(key_);
    ++picturesReadAgain_;
  }
  std::filesystem::path chosen = file;
  if (dense && file.extension() == ".png") {
    std::filesystem::path sharper = file;
    sharper.replace_filename(file.stem().string() + "@2x.png");
    std::error_code error;
    if (std::filesystem::is_regular_file(sharper, error)) chosen = sharper;
  }
  std::string problem;
  SDL_Surface* surface = LoadPictureFile(chosen, problem);
  if (surface == nullptr) Log("Cannot draw the image " + chosen.string() + ": " + problem);
  SizedTexture texture{.texture = MakeTexture(target_, surface)};
  Entry& entry = Add(key_, texture);
  entry.written = written;
  return entry.texture.texture;
}

SDL_Texture* TextureCache::Drawing(const std::filesystem::path& file, int width, int height,
                                   SvgArea area) {
  key_.assign("D");
  AppendBytes(key_, width);
  AppendBytes(key_, height);
  AppendBytes(key_, area);
  key_ += file.native();
  if (Entry* entry = Find(key_)) return entry->texture.texture;
  // Two levels of answer: an empty optional means not done yet, a Result inside it holds the
  // surface or the error. Nothing is stored while waiting, so each later call comes back here
  // until the result can be taken.
  std::optional<Result<SDL_Surface*>> drawn = drawings_.Take(key_);
  if (!drawn) {
    drawings_.Ask(key_, file, {width, height}, area);
    return nullptr;
  }
  SDL_Surface* surface = nullptr;
  if (*drawn)
    surface = **drawn;
  else
    Log("Cannot draw the image " + drawn->error());
  SizedTexture texture{.texture = MakeTexture(target_, surface), .width = width, .height = height};
  return Add(key_, texture).texture.texture;
}

SizedTexture TextureCache::Mask(SpriteShape shape, int width, int height) {
  key_.assign("M");
  AppendBytes(key_, shape);
  AppendBytes(key_, width);
  AppendBytes(key_, height);
  if (Entry* entry = Find(key_)) return entry->texture;
  SizedTexture texture{.width = width, .height = height};
  return Pack(key_, DrawMask(shape, width, height), texture).texture;
}

SDL_Texture* TextureCache::LoneMask(SpriteShape shape, int width, int height) {
  key_.assign("L");
  AppendBytes(key_, shape);
  AppendBytes(key_, width);
  AppendBytes(key_, height);
  // The key's own letter keeps this entry apart from a Mask of the same shape and size, which may
  // lie on a page.
  if (Entry* entry = Find(key_)) return entry->texture.texture;
  SizedTexture texture{.texture = MakeTexture(target_, DrawMask(shape, width, height)),
                       .width = width,
                       .height = height};
  return Add(key_, texture).texture.texture;
}

SizedTexture TextureCache::WhitePixel() {
  key_.assign("W");
  if (Entry* entry = Find(key_)) return entry->texture;
  SizedTexture texture{.width = 1, .height = 1};
  return Pack(key_, DrawMask(SpriteShape::Rectangle, 1, 1), texture).texture;
}

SizedTexture TextureCache::Text(std::string_view text, const TextRequest& request, Rgb color,
                                TextAlignment alignment) {
  key_.assign("T");
  AppendBytes(key_, request.size);
  AppendBytes(key_, request.scale);
  AppendBytes(key_, request.boxWidth);
  AppendBytes(key_, request.boxHeight);
  AppendBytes(key_, request.wrap);
  AppendBytes(key_, color);
  AppendBytes(key_, alignment);
  key_ += text;
  if (Entry* entry = Find(key_)) return entry->texture;
  std::string key = key_;
  TextLayout layout = FitText(fonts_, text, request);
  SDL_Surface* surface = Rasterise(layout, color, alignment);
  // An empty entry, so a text with nothing to draw is not laid out again each frame.
  if (surface == nullptr) return Add(std::move(key), {}).texture;
  SizedTexture texture{.width = surface->w,
                       .height = surface->h,
                       .pixelSize = layout.pixelSize,
                       .fits = layout.fits};
  return Pack(std::move(key), surface, texture).texture;
}

// Each run is drawn in its own face on the line's baseline, then laid into one picture of the
// text's colour; runs side by side share no pixel but a glyph's overhang, which keeps the
// stronger coverage.
SDL_Surface* TextureCache::Rasterise(const TextLayout& layout, Rgb color, TextAlignment alignment) {
  // A text of line breaks alone has a pixel size but no width.
  if (layout.pixelSize < 1 || layout.width < 1) return nullptr;
  const Faces* faces = fonts_.AtSize(layout.pixelSize);
  if (faces == nullptr) return nullptr;
  SDL_Surface* text =
      SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (text == nullptr) return nullptr;
  // Fully transparent, yet already in the text's colour: the loops below change alpha alone, and
  // linear scaling blends edges towards that colour, not black.
  SDL_FillRect(text, nullptr, SDL_MapRGBA(text->format, color.r, color.g, color.b, 0));
  std::vector<Run> runs;
  std::vector<SDL_Surface*> drawn;
  for (std::size_t index = 0; index < layout.lines.size(); ++index) {
    SplitRuns(*faces, layout.lines[index], runs);
    drawn.clear();
    int lineWidth = 0;
    // All runs are drawn before any is placed, since centring and right alignment need the whole
    // line's width. A failed run leaves a null in `drawn`, keeping its indices in step with
    // `runs`.
    for (const Run& run : runs) {
      SDL_Surface* glyphs =
          TTF_RenderUTF8_Blended(run.face, run.text.c_str(), {255, 255, 255, 255});
      SDL_Surface* argb = glyphs == nullptr
                              ? nullptr
                              : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(glyphs);
      drawn.push_back(argb);
      if (argb != nullptr) lineWidth += argb->w;
    }
    int x = (layout.width - lineWidth) / 2;
    if (alignment == TextAlignment::Left) x = 0;
    if (alignment == TextAlignment::Right) x = layout.width - lineWidth;
    const int top = static_cast<int>(index) * layout.lineSkip;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      SDL_Surface* glyphs = drawn[r];
      if (glyphs == nullptr) continue;
      // Puts both baselines on one row. With a layout ascent of 20 and a face ascent of 27, the
      // first line gets y = -7 and its top 7 rows are skipped; with a line skip of 26 the second
      // starts at 19, over the first line's last rows.
      const int y = top + layout.ascent - TTF_FontAscent(runs[r].face);
      for (int row = std::max(0, -y); row < glyphs->h && y + row < text->h; ++row) {
        const auto* from = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(glyphs->pixels) + row * glyphs->pitch);
        auto* to =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(text->pixels) + (y + row) * text->pitch);
        for (int column = std::max(0, -x); column < glyphs->w && x + column < text->w; ++column) {
          Uint32 coverage = from[column] >> 24;
          Uint32& pixel = to[x + column];
          // The maximum keeps blank rows of one line from wiping letters of another: 80 over 120
          // leaves 120, 200 replaces it.
          if (coverage > (pixel >> 24)) pixel = (pixel & 0x00ffffffu) | (coverage << 24);
        }
      }
      x += glyphs->w;
      SDL_FreeSurface(glyphs);
    }
  }
  return text;
}

void TextureCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepFrames != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used in frame 59 goes at the sweep of frame 180, as 179 < 180; one used in
    // frame 60 stays until 240.
    if (it->second.lastUsed + kKeepFrames < frame_) {
      Forget(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tales::render
