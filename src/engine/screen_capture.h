#pragma once
// Pictures of the whole screen for components that send one away: the front end that draws the
// engine reads what it drew, and the picture is encoded as PNG. The engine itself draws nothing,
// so the front end gives both ways when it sets the service up.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"

namespace tales {

class Engine;

// 8-bit RGB pixels, no alpha, rows from the top, three bytes a pixel and no gaps between rows.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

class ScreenCapture {
 public:
  using Reader = std::function<Result<RgbPicture>(Engine&)>;
  using Encoder = std::function<Result<std::string>(const RgbPicture&)>;

  ScreenCapture(Reader reader, Encoder encoder)
      : reader_(std::move(reader)), encoder_(std::move(encoder)) {}

  // A window, once it is open, reads from itself in place of the off-screen target.
  void SetReader(Reader reader) { reader_ = std::move(reader); }

  // The screen as the engine's frame draws it now, screen width by height; asked for at the end
  // of a frame, it is the frame that is shown.
  Result<RgbPicture> ReadScreen(Engine& engine) const { return reader_(engine); }
  Result<std::string> EncodePng(const RgbPicture& picture) const { return encoder_(picture); }

 private:
  Reader reader_;
  Encoder encoder_;
};

}  // namespace tales
