#pragma once
// The textures a frame draws, made once and kept while they are in use: pictures of image
// sprites, masks of drawn shapes and rasterised texts. A texture not drawn for a while is let go.
// Masks and texts small enough share the pages of an atlas (see render/atlas.h).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets.h"
#include "engine/draw_list.h"
#include "render/atlas.h"
#include "render/drawing_queue.h"
#include "render/svg_picture.h"
#include "render/text_layout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tales::render {

class Fonts;

struct Rgb {
  std::uint8_t r = 255, g = 255, b = 255;
};

struct SizedTexture {
  SDL_Texture* texture = nullptr;  // nullptr: nothing to draw
  int x = 0, y = 0;                // where it lies on `texture`, a page of the atlas or its own
  int width = 0;
  int height = 0;
  int pixelSize = 0;  // of a text's letters
  bool fits = true;   // a text that does not fit its box even at its smallest size
};

class TextureCache {
 public:
  TextureCache(SDL_Renderer* target, Fonts& fonts);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // An image file; one that cannot be read logs one line and draws nothing. When `dense`, a
  // sibling "X@2x.png" of "X.png" is taken in its place if there is one. A file written over
  // since (a shared picture of the screen) is read again.
  SDL_Texture* Picture(const std::filesystem::path& file, bool dense);
  // An SVG drawing rasterised at width x height pixels (see RasteriseSvg) off the main thread;
  // nothing until it is done. The same logging.
  SDL_Texture* Drawing(const std::filesystem::path& file, int width, int height, SvgArea area);
  // Waits for the drawings asked for; false when none was under way.
  bool WaitForDrawings() { return drawings_.WaitForAll(); }
  // Changes when a drawing is done.
  std::uint64_t drawingsDone() const { return drawings_.done(); }
  // Changes when an image file written over is read again.
  std::uint64_t picturesReadAgain() const { return picturesReadAgain_; }
  // A white mask of a rounded rectangle or circle filling width x height pixels.
  SizedTexture Mask(SpriteShape shape, int width, int height);
  // The same mask alone in its texture, for triangles, which address it from 0 to 1.
  SDL_Texture* LoneMask(SpriteShape shape, int width, int height);
  // A plain white pixel, stretched for rotated rectangles.
  SizedTexture WhitePixel();
  // A text laid out to fit its box (see FitText), its lines aligned, in the colour. It may be
  // larger than the box only when it cannot fit at all.
  SizedTexture Text(std::string_view text, const TextRequest& request, Rgb color,
                    TextAlignment alignment);

  // Called once a frame; forgets what has not been drawn for a while.
  void EndFrame();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    SizedTexture texture;
    bool packed = false;  // on a page of the atlas
    std::uint64_t lastUsed = 0;
    // Of a picture: when its file was written, so a file written over is read again.
    std::filesystem::file_time_type written{};
  };
  Entry* Find(const std::string& key);
  Entry& Add(std::string key, SizedTexture texture);
  // Onto a page when it is small enough, or into a texture of its own; frees `surface`.
  Entry& Pack(std::string key, SDL_Surface* surface, SizedTexture texture);
  void Forget(Entry& entry);
  // nullptr when there is nothing to draw.
  SDL_Surface* Rasterise(const TextLayout& layout, Rgb color, TextAlignment alignment);

  SDL_Renderer* target_;
  Fonts& fonts_;
  Atlas atlas_;
  std::unordered_map<std::string, Entry> entries_;
  std::string key_;  // reused, so a hit allocates nothing
  std::uint64_t frame_ = 0;
  std::uint64_t picturesReadAgain_ = 0;
  DrawingQueue drawings_;
};

}  // namespace tales::render
