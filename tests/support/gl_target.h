#pragma once
// A hidden OpenGL window of SDL's off-screen video driver (Mesa's CPU driver where there is no
// GPU), to look at what the window's renderer draws.

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <filesystem>

#include "engine/engine.h"
#include "render/renderer.h"
#include "support/picture.h"

namespace tales::testing {

// The OpenGL driver keeps some of what it allocates while a window is open until the process
// ends; that is the driver's, not a leak of ours (the software renderer's tests count ours).
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocations() {
    __lsan_disable();
  }
  ~DriverAllocations() {
    __lsan_enable();
  }
#endif
};

class GlTarget {
 public:
  // target() is nullptr where no such window can be made.
  GlTarget(int width, int height);
  ~GlTarget();
  GlTarget(const GlTarget&) = delete;
  GlTarget& operator=(const GlTarget&) = delete;

  SDL_Renderer* target() const { return target_; }

  // Draws a frame with a renderer of its own and writes what it shows as a PNG file.
  Picture Draw(Engine& engine, bool batched, const std::filesystem::path& file);
  // Writes what the target shows now as a PNG file.
  Picture Read(const std::filesystem::path& file);

 private:
  DriverAllocations driver_;  // first made, last ended
  int width_, height_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* target_ = nullptr;
};

}  // namespace tales::testing
