#pragma once
// Draws the open scenes through the main camera's view: the draw commands of the active
// drawables, sorted by their sorting layer (in the engine's order, which the settings give), then
// sorting order, then tree order; a drawable's own commands keep the order it gave them, and what
// lies over the screen (the on-screen log) comes last. The engine's screen is the design
// resolution; it is scaled to fit the target whole and centred, and the bars left over stay black.
// Texts are drawn in Andika (DejaVu Sans for what it lacks) at the target's own pixel size, so they
// stay sharp at every scale, aligned in their box and fitted to it (see render/text_layout.h).
//
// The same renderer draws into a window (the desktop) or into an off-screen picture (tools and
// tests), so a picture of any scene can be taken without a display.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/math.h"
#include "engine/screen_capture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace tales {

class Engine;

// Where the design resolution lands in a target of another size.
struct Letterbox {
  int designWidth = 1280;
  int designHeight = 720;
  float scale = 1;  // target pixels per design pixel
  float left = 0;   // target pixels left of the design area
  float top = 0;    // target pixels above it

  static Letterbox Fit(int designWidth, int designHeight, int targetWidth, int targetHeight);
  // A target pixel, counted from the top-left, as a screen point (design pixels from the
  // bottom-left, as the camera and the pointer count them); and back.
  Vec2 ToScreenPoint(Vec2 targetPixel) const;
  Vec2 ToTargetPixel(Vec2 screenPoint) const;
};

// What the last frame cost inside SDL's own drawing calls, when timing is on.
struct RenderStats {
  std::int64_t drawCalls = 0;
  double drawSeconds = 0;
};

// A text as the last frame laid it out, in target pixels: where its letters lie and their colour.
struct DrawnText {
  std::string text;
  float x = 0, y = 0, width = 0, height = 0;
  Color color;           // with its opacity
  float designSize = 0;  // of the letters as fitted, design pixels
  bool fits = true;      // false: cut at its box even at its smallest size
};

class Renderer {
 public:
  // Draws into `target`, which the caller keeps and ends after the renderer.
  explicit Renderer(SDL_Renderer* target);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the target and draws one frame of `engine`, which must be the current engine.
  void Draw(Engine& engine);
  // The first half of Draw: collects what the frame shows and returns its digest, equal for
  // frames that look the same (the target's size, the view, every command, light and text).
  std::uint64_t Prepare(Engine& engine);
  // The second half: draws what the last Prepare collected.
  void DrawPrepared();
  // The layout of the last frame drawn.
  const Letterbox& layout() const;
  // Waits for the SVG drawings the frames asked for, which are made off the main thread; false
  // when none was under way.
  bool WaitForDrawings();

  void SetTiming(bool on);
  // Off: one SDL call for each copy and fill instead of one for each run of a texture, to
  // measure what the runs save.
  void SetBatching(bool on);
  const RenderStats& stats() const;

  // Hidden texts are still laid out and listed, so what lies under them can be looked at.
  void ShowTexts(bool on);
  const std::vector<DrawnText>& drawnTexts() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// A renderer that draws into a picture in memory.
class OffscreenRenderer {
 public:
  // Throws std::runtime_error when SDL cannot make the picture.
  OffscreenRenderer(int width, int height);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // A picture shows the drawings it asked for: it waits for them, and draws again.
  void Draw(Engine& engine);
  Renderer& renderer() { return *renderer_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Writes the last frame as a PNG file; logs one line and returns false when it cannot.
  bool SavePng(const std::filesystem::path& file) const;
  // The last frame's pixels.
  Result<RgbPicture> ReadPixels() const;

 private:
  int width_;
  int height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* target_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace tales
