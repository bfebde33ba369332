#pragma once
// A picture file read for the screen, told by its bytes: PNG, read by libpng, or JPEG, read by
// SDL_image. Either is refused before it is decoded when its header gives more pixels a side
// than a drawing is made of; other kinds (SVG among them, which SDL_image would draw on the spot
// and without bounds) are refused.

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace tales::render {

// The pixels, or nullptr with the reason in `problem`.
SDL_Surface* LoadPictureFile(const std::filesystem::path& file, std::string& problem);

}  // namespace tales::render
