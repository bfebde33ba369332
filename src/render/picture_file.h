#pragma once
// A picture file read for the screen. Pictures are PNG, read by libpng and refused before they are
// decoded when the header gives more pixels a side than a drawing is made of; other kinds, whose
// readers would make room for whatever size a broken header gives, are refused.

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace tales::render {

// The pixels, or nullptr with the reason in `problem`.
SDL_Surface* LoadPictureFile(const std::filesystem::path& file, std::string& problem);

}  // namespace tales::render
