#pragma once
// Quads and triangles that share a texture and a blend mode, drawn together in one
// SDL_RenderGeometry call. Each quad carries its tint in its vertices, so a change of colour or
// opacity does not end a run; a change of texture, blend mode or clip does (the painter flushes
// before it changes the clip). The buffers are kept from frame to frame, so once they have grown
// to a frame's longest run, drawing allocates nothing.
//
// On a device, a copy drawn pixel for pixel (upright, at the size of its source) is put on whole
// pixels and sampled without smoothing, which costs a CPU driver much less and looks as the
// software renderer draws it; so is a copy of a single pixel (a fill). Such copies make runs of
// their own.

#include <SDL.h>

#include <cstddef>
#include <span>
#include <vector>

namespace tales::render {

class DrawTimer;

class SpriteBatch {
 public:
  SpriteBatch(SDL_Renderer* target, DrawTimer& timer);

  // `source` of `texture` over `dest`, turned `angle` degrees clockwise about its centre and
  // mirrored by `flip`, multiplied by `color`.
  void Copy(SDL_Texture* texture, SDL_Color color, const SDL_FRect& dest, const SDL_Rect& source,
            double angle, SDL_RendererFlip flip);
  // Triangles over `vertices` (indices counted within them), through `texture` or without one.
  void Triangles(SDL_Texture* texture, std::span<const SDL_Vertex> vertices,
                 std::span<const int> indices);
  // Draws what has been gathered; called before anything else draws into the target.
  void Flush();

  // SDL's software renderer turns upright quads back into its own copies, pixel for pixel, but
  // samples other triangles without smoothing; there turned copies keep its own path, and fills
  // stay its own fills (rather than copies of a white pixel, which it would smooth at the edges).
  bool Software() const { return software_; }
  // At most this many quads or triangle sets a call; 1 gives one SDL call each, to compare with.
  void SetLongestRun(std::size_t parts) { longestRun_ = parts; }

 private:
  void Begin(SDL_Texture* texture, SDL_BlendMode blend, bool nearest);
  void Quad(const SDL_FPoint (&corners)[4], SDL_Color color, float u0, float v0, float u1,
            float v1);
  void Ended();
  void Sample(SDL_ScaleMode mode);

  SDL_Renderer* target_;
  DrawTimer& timer_;
  bool software_ = false;
  std::size_t longestRun_ = 0;  // 0: no limit
  std::size_t parts_ = 0;
  SDL_Texture* texture_ = nullptr;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  bool nearest_ = false;  // the run's copies are sampled without smoothing
  int textureWidth_ = 1, textureHeight_ = 1;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace tales::render
