#pragma once
// Draws draw commands into an SDL target through the frame's camera and layout, each SDL call
// timed. Everything stays inside the design area; the bars around it are the renderer's. What it
// draws is gathered into runs of one texture (see render/sprite_batch.h); Flush draws them, and
// must come before anything else draws into the target.

#include <SDL.h>

#include <string_view>
#include <vector>

#include "engine/draw_list.h"
#include "render/renderer.h"
#include "render/sprite_batch.h"

namespace tales::render {

class DrawTimer;
class StreamedPictures;
class TextureCache;
struct SizedTexture;

// World units to target pixels for the frame's camera and layout.
struct View {
  Rect world;
  float left = 0, top = 0;
  float pixelsPerUnitX = 1, pixelsPerUnitY = 1;

  SDL_FRect ToTarget(Rect rect) const {
    return {left + (rect.min.x - world.min.x) * pixelsPerUnitX,
            top + (world.max.y - rect.max.y) * pixelsPerUnitY,
            (rect.max.x - rect.min.x) * pixelsPerUnitX, (rect.max.y - rect.min.y) * pixelsPerUnitY};
  }
  SDL_FPoint ToTarget(Vec2 point) const {
    return {left + (point.x - world.min.x) * pixelsPerUnitX,
            top + (world.max.y - point.y) * pixelsPerUnitY};
  }
};

class Painter {
 public:
  Painter(SDL_Renderer* target, TextureCache& textures, StreamedPictures& streamed,
          DrawTimer& timer)
      : target_(target),
        textures_(textures),
        streamed_(streamed),
        timer_(timer),
        batch_(target, timer) {}

  // Where the frame's commands land; `designArea` is in target pixels.
  void BeginFrame(const Letterbox& layout, const View& view, const SDL_Rect& designArea);
  void Draw(const DrawList& list, const DrawCommand& command);
  // Goes through a command as Draw does, keeping what it draws with in the texture cache and
  // listing its texts, but draws nothing: it is on the screen already.
  void Touch(const DrawList& list, const DrawCommand& command);
  // What the colours of the commands drawn next are multiplied by: the light of their layer.
  void SetLight(Color light) { light_ = {light.r, light.g, light.b, 1}; }

  // In target pixels.
  void Fill(const SDL_FRect& rect, Color color, double angle);
  void Copy(SDL_Texture* texture, Color tint, const SDL_FRect& dest, double angle,
            SDL_RendererFlip flip, const SDL_Rect* source = nullptr);
  // A picture made by the texture cache, wherever it lies.
  void Copy(const SizedTexture& part, Color tint, const SDL_FRect& dest, double angle,
            SDL_RendererFlip flip);
  void Clip(const SDL_Rect* rect);
  void Flush() { batch_.Flush(); }
  // Off: one SDL call for each copy and fill, to compare the runs with.
  void SetBatching(bool on) { batch_.SetLongestRun(on ? 0 : 1); }

  // Hidden texts are laid out and listed, but not drawn.
  void ShowTexts(bool on) { textsShown_ = on; }
  bool textsShown() const { return textsShown_; }
  // The texts of the frame so far.
  const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }

 private:
  void Draw(const SpriteCommand& command);
  void Draw(const ShapeCommand& command);
  void Draw(const TextCommand& command);
  void Draw(const GeometryCommand& command, const DrawList& list);
  void Draw(const PixelsCommand& command);
  template <class Drawing>
  void Cropped(const SDL_FRect& dest, Crop crop, Drawing&& drawing);
  // The texture of an image sprite drawn at width x height target pixels.
  SDL_Texture* PictureOf(const Sprite& sprite, float width, float height);
  void DrawShape(SpriteShape shape, Color color, const SDL_FRect& dest, double angle);
  void DrawLabel(const Sprite& sprite, Color tint, const SDL_FRect& dest, double angle);
  void PlaceText(std::string_view text, const SizedTexture& texture, const SDL_FRect& box,
                 TextAlignment alignment, Color color, double angle);
  Color Lit(Color color) const { return Tinted(color, light_); }

  SDL_Renderer* target_;
  TextureCache& textures_;
  StreamedPictures& streamed_;
  DrawTimer& timer_;
  Letterbox layout_;
  View view_;
  SDL_Rect designArea_{};
  Color light_;
  SpriteBatch batch_;
  std::vector<SDL_Vertex> vertices_;  // reused by every geometry command
  std::vector<DrawnText> drawnTexts_;
  bool textsShown_ = true;
  bool drawing_ = true;  // false while a command is touched
};

}  // namespace tales::render
