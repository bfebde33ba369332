#pragma once
// A picture file read for the screen: PNG by libpng, refused before it is decoded when its header
// gives it more pixels a side than a drawing is made of; any other kind by SDL_image.

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace tales::render {

// The pixels, or nullptr with the reason in `problem`.
SDL_Surface* LoadPictureFile(const std::filesystem::path& file, std::string& problem);

}  // namespace tales::render
