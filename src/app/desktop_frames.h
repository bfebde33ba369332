#pragma once
// The window's frames: each frame is prepared, but drawn and presented only when it looks
// different from the one on the screen (or the window needs drawing again), so a still scene
// costs no drawing at all.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace tales {
class Engine;
class Renderer;
}  // namespace tales

namespace tales::app {

class FramePresenter {
 public:
  // `present` puts the drawn frame on the screen.
  FramePresenter(Renderer& renderer, std::function<void()> present)
      : renderer_(renderer), present_(std::move(present)) {}

  // Prepares the engine's frame and presents it when it changed or `redraw` asks for it (the
  // window was exposed or resized); true when it presented.
  bool Show(Engine& engine, bool redraw);
  // Frames in a row that looked like the one on the screen.
  int unchangedFrames() const { return unchanged_; }
  std::int64_t presented() const { return presented_; }

 private:
  Renderer& renderer_;
  std::function<void()> present_;
  std::optional<std::uint64_t> shown_;  // the digest of the frame on the screen
  int unchanged_ = 0;
  std::int64_t presented_ = 0;
};

}  // namespace tales::app
