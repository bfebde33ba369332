#pragma once
// A world for the video tests: the video types registered, a camera showing 10 units of height,
// scenes holding the test's video files, and pictures of the screen.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "render/renderer.h"
#include "support/picture.h"
#include "support/world.h"
#include "video/video_types.h"

namespace tales::testing {

inline const std::filesystem::path kVideoPictures =
    std::filesystem::path(TALES_BINARY).parent_path().parent_path() / "test-pictures" / "video";

class VideoWorld : public World {
 public:
  explicit VideoWorld(Services services = {}) : World(std::move(services)) { RegisterVideoTypes(); }

  // Steps `seconds` in frames of 1/60, giving the decoding thread a moment between them as a
  // real frame loop does.
  void Play(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
      engine.Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // The screen as the renderer draws it, kept as build/test-pictures/video/NAME.png.
  Picture Draw(const std::string& name, int width = 320, int height = 180) {
    OffscreenRenderer renderer(width, height);
    renderer.Draw(engine);
    std::filesystem::create_directories(kVideoPictures);
    const auto file = kVideoPictures / (name + ".png");
    renderer.SavePng(file);
    return LoadPicture(file);
  }
};

}  // namespace tales::testing
