#pragma once
// The screen-capture service of the front ends: a window reads back the frame it draws, a run
// without one draws the engine into a picture of the engine's screen size. Pictures are encoded
// with the PNG writer of render/png_file.h.

#include <memory>

#include "base/errors.h"
#include "engine/screen_capture.h"

struct SDL_Renderer;

namespace tales {

class Renderer;

// What `target` holds now, its whole output size.
Result<RgbPicture> ReadRgbPixels(SDL_Renderer* target);

Result<std::string> EncodeRgbPng(const RgbPicture& picture);

// Draws off-screen, at the engine's screen size.
std::shared_ptr<ScreenCapture> MakeOffscreenScreenCapture();

// Draws the engine into the window's target and reads it back before it is presented; both
// must outlive the reader.
ScreenCapture::Reader WindowScreenReader(Renderer& renderer, SDL_Renderer* target);

}  // namespace tales
